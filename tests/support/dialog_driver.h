#pragma once
// Drives the program's own modal dialogs and windows from a Qt Test: each step
// waits until a window of that object name is shown (one it has not acted on
// yet), then acts on it from a fresh event, so an action may itself run a
// modal loop while later steps go on being watched. Every window it acts on
// must show its texts whole (text_fit.h): a cut text fails the test.
#include "support/text_fit.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace vz::test {

class DialogDriver {
public:
    using Action = std::function<void(QWidget&)>;

    DialogDriver()
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { tick(); });
        poll_.start();
    }

    // Adds a step: when a window named `name` shows, run `action` on it.
    DialogDriver& when(const QString& name, Action action)
    {
        steps_.push_back({name, std::move(action)});
        return *this;
    }

    // Steps not reached yet (a test that ends with some left has gone wrong).
    std::size_t pending() const { return steps_.size(); }

private:
    struct Step {
        QString name;
        Action action;
    };

    void tick()
    {
        if (steps_.empty())
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->objectName() != steps_.front().name || acted_.contains(window))
                continue;
            acted_.append(QPointer<QWidget>(window));
            window->activateWindow();
            QPointer<QWidget> target(window);
            Action action = std::move(steps_.front().action);
            steps_.pop_front();
            QTimer::singleShot(0, [target, action] {
                if (!target)
                    return;
                for (const QString& cut : cutTexts(*target))
                    failCut(cut);
                action(*target);
            });
            return;
        }
    }

    // A Qt Test fails its test function; a GoogleTest program ends.
    static void failCut(const QString& cut)
    {
        if (QTest::currentTestFunction())
            QTest::qFail(qPrintable(QStringLiteral("a text is cut: ") + cut), __FILE__, __LINE__);
        else
            qFatal("a text is cut: %s", qPrintable(cut));
    }

    QTimer poll_;
    std::deque<Step> steps_;
    QList<QPointer<QWidget>> acted_;
};

} // namespace vz::test
