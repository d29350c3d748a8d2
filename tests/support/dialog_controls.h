#pragma once
// A dialog's controls found by object name and worked as the operator does,
// for the Qt Tests that drive the program's own dialogs.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace vz::test {

// The control of that object name inside `dialog`; a missing one ends the
// test program, since every later step would act on nothing.
template <class T = QWidget>
T& child(QWidget& dialog, const QString& name)
{
    T* widget = dialog.findChild<T*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return *widget;
}

// Clicks the button of that object name (the buttons are named by caption).
inline void press(QWidget& dialog, const QString& caption) { child<QAbstractButton>(dialog, caption).click(); }

// Presses a button by its Alt+letter from the widget that has the focus, as
// the keyboard does: the button is pressed before the key returns.
inline void pressByMnemonic(QAbstractButton& button, Qt::Key letter)
{
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    const QPointer<QAbstractButton> pressed(&button);
    QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
    QCOMPARE(clicked.count(), 1); // the mnemonic reached the button
    QVERIFY(!pressed || !pressed->isDown());
}
inline void pressByMnemonic(QWidget& dialog, const QString& caption, Qt::Key letter)
{
    pressByMnemonic(child<QAbstractButton>(dialog, caption), letter);
}

// Types into a field and leaves it with `leaveKey`, which runs its validation.
inline void typeAndLeave(QWidget& dialog, const QString& field, const QString& text,
                         Qt::Key leaveKey = Qt::Key_Return)
{
    auto& edit = child<QLineEdit>(dialog, field);
    edit.setFocus();
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, leaveKey);
}

} // namespace vz::test
