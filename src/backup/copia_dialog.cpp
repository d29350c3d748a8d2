/*
 * Builds and runs the path dialog that the backup and restore entries share, plus the two pickers
 * they pass in. askCopyPath binds the field to a blank-padded string and lets the picker button
 * overwrite it. It uses the session flag LSAVE as the dialog's outcome: Ok sets it only after the
 * field's check passes, and Cancela clears it.
 */
#include "backup/copia_dialog.h"

#include "platform/gui/btnbmp.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/pickers.h"
#include "platform/gui/say.h"
#include "platform/os/paths.h"
#include "registers/lookup.h"
#include "session/sessao.h"

#include <QFont>
#include <QStyle>

namespace vz::backup {

namespace {

// Room for a long path: the field is as wide as its variable.
constexpr int kPathWidth = 250;

QFont font(const QString& family, bool bold = false)
{
    QFont chosen(family);
    chosen.setBold(bold);
    return chosen;
}

} // namespace

std::optional<QString> askCopyPath(const CopyDialogTexts& texts)
{
    using session::Sessao;
    // LSAVE starts false, so a dialog closed without pressing Ok counts as cancelled.
    Sessao::LSAVE.set(false);
    // The variable starts as 250 blanks, and the picker's result is padded back to that width so
    // the field keeps its length.
    QString vdrive(kPathWidth, QLatin1Char(' '));

    gui::TDialog dialog(texts.title, 500, 120, nullptr, QStringLiteral("ODLGREL"));
    auto* prompt = new gui::TSay(&dialog, QStringLiteral("prompt"), texts.prompt);
    prompt->setFont(font(QStringLiteral("Arial"), true));
    prompt->setGeometry(10, 10, 340, 20);
    prompt->setFitsText(true);
    auto* label = new gui::TSay(&dialog, QStringLiteral("label"), texts.label);
    label->setFont(font(QStringLiteral("Times New Roman")));
    label->setGeometry(10, 40, 70, 20);
    // The field must be filled: an empty folder would put the archive at the drive's root.
    auto* field = new gui::TGet(&dialog, QStringLiteral("ODRIVE"), gui::bindGet(vdrive), {},
                                [&vdrive] { return !vdrive.trimmed().isEmpty(); });
    field->setFont(font(QStringLiteral("Times New Roman")));
    field->setGeometry(80, 40, 400, 24);
    field->addButton(dialog.style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("picker"), [&] {
        vdrive = texts.picker().leftJustified(kPathWidth, QLatin1Char(' '));
        // Refresh makes the field show the value the picker just put into vdrive.
        field->Refresh();
    });

    auto* ok = new gui::TSButton(&dialog, QStringLiteral("&Ok"), registers::dataFolderFile(QStringLiteral("ok.bmp")), [&] {
        // Pressed from the picker, the field's check has not run on the way.
        if (!field->checkLeaving()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
        Sessao::LSAVE.set(true);
        dialog.End(true);
    });
    ok->setGeometry(240, 80, 80, 34);
    auto* cancel = new gui::TSButton(&dialog, QStringLiteral("&Cancela"),
                                     registers::dataFolderFile(QStringLiteral("cancela.bmp")), [&] {
                                         Sessao::LSAVE.set(false);
                                         dialog.End(false);
                                     });
    cancel->setCancel(true);
    cancel->setGeometry(360, 80, 80, 34);
    dialog.Activate();
    if (!Sessao::LSAVE.get())
        return std::nullopt;
    // Only trailing blanks are chopped, so a leading blank typed by the operator stays in the
    // returned path.
    while (vdrive.endsWith(QLatin1Char(' ')))
        vdrive.chop(1);
    return vdrive;
}

QString pickBackupFolder()
{
    return gui::CGETDIR32(QStringLiteral("Indique a Pasta"), QString::fromStdString(os::driveRoot().string()));
}

QString pickArchive() { return gui::CGETFILE(QStringLiteral("*.zip"), QStringLiteral("Arquivo Zipado *.zip")); }

} // namespace vz::backup
