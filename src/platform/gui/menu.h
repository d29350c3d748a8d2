#pragma once
// A popup menu (TMenu) whose items show their message in the main window's
// message bar while highlighted.
#include <QMenu>
#include <functional>

namespace vz::gui {

class TMenu : public QMenu {
    Q_OBJECT
public:
    explicit TMenu(QWidget* parent);

    QAction* AddItem(const QString& caption, const QString& message, std::function<void()> action);
    void AddSeparator() { addSeparator(); }
};

} // namespace vz::gui
