#include "platform/gui/pickers.h"

#include "platform/gui/boxscript.h"
#include "platform/gui/dialog.h"

#include <QDir>
#include <QFileDialog>

namespace vz::gui {

namespace {
QString scripted(BoxKind kind, const QString& text, const QString& title)
{
    const BoxAnswer answer = BoxScript::active()->record(kind, text, title, true);
    return answer.ok ? answer.text : QString();
}
} // namespace

QString CGETFILE(const QString& mask, const QString& title)
{
    if (BoxScript::active())
        return scripted(BoxKind::OpenFile, mask, title);
    return QFileDialog::getOpenFileName(activeWindow(), title, QDir::currentPath(), mask);
}

QString CGETDIR32(const QString& title, const QString& startFolder)
{
    if (BoxScript::active())
        return scripted(BoxKind::Folder, startFolder, title);
    return QFileDialog::getExistingDirectory(activeWindow(), title,
                                             startFolder.isEmpty() ? QDir::currentPath() : startFolder);
}

} // namespace vz::gui
