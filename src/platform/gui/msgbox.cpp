/*
 * Shows the kit's message boxes as modal Qt boxes over the active window, with a default title for
 * each kind; while a box script is active the box is recorded instead of shown, and a yes/no
 * question takes its answer from the script.
 */
#include "platform/gui/msgbox.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/dialog.h"

#include <QMessageBox>

namespace vz::gui {

namespace {

QString titleOr(const QString& title, const char* fallback)
{
    return title.isEmpty() ? QString::fromLatin1(fallback) : title;
}

void showNotice(BoxKind kind, QMessageBox::Icon icon, const QString& text, const QString& title)
{
    // The script is checked before any box is built, so a scripted run opens no window for a
    // notice.
    if (BoxScript* script = BoxScript::active()) {
        script->record(kind, text, title, false);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText); // texts may carry table data: never read as markup
    box.exec();
    activateBelow(box);
}

} // namespace

void MSGINFO(const QString& text, const QString& title)
{
    showNotice(BoxKind::Info, QMessageBox::Information, text, titleOr(title, "Information"));
}

void MSGALERT(const QString& text, const QString& title)
{
    showNotice(BoxKind::Alert, QMessageBox::Warning, text, titleOr(title, "Alert"));
}

void MSGSTOP(const QString& text, const QString& title)
{
    showNotice(BoxKind::Stop, QMessageBox::Critical, text, titleOr(title, "Stop"));
}

bool MSGYESNO(const QString& text, const QString& title)
{
    const QString shownTitle = titleOr(title, "Select an option");
    if (BoxScript* script = BoxScript::active())
        return script->record(BoxKind::YesNo, text, shownTitle, true).ok;
    QMessageBox box(QMessageBox::Question, shownTitle, text, QMessageBox::Yes | QMessageBox::No,
                    activeWindow());
    box.setTextFormat(Qt::PlainText);
    // Yes is the default button, so Enter answers yes; any result other than Yes returns false.
    box.setDefaultButton(QMessageBox::Yes);
    const bool yes = box.exec() == QMessageBox::Yes;
    activateBelow(box);
    return yes;
}

} // namespace vz::gui
