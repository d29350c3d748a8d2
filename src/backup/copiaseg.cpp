#include "backup/copiaseg.h"

#include "backup/comprime.h"
#include "backup/copia_dialog.h"
#include "backup/copia_texts.h"
#include "backup/table_holds.h"
#include "data/session_folders.h"
#include "data/table_defs.h"
#include "platform/gui/events.h"
#include "platform/gui/msgbox.h"
#include "platform/os/paths.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "session/texts.h"

#include <QDir>

#include <filesystem>
#include <vector>

namespace vz::backup {

namespace {

const QString kBackupPrompt = QStringLiteral("Indique o Local da Copia");
const QString kFolderLabel = QStringLiteral("Diretorio");

// The dialog, then the work on the chosen folder; all tables closed around both.
template <typename Work>
auto runBackupEntry(const QString& title, Work work) -> decltype(work(QString()))
{
    table::closeAll();
    const std::optional<QString> vdrive = askCopyPath({title, kBackupPrompt, kFolderLabel, pickBackupFolder});
    decltype(work(QString())) result{};
    if (vdrive)
        result = work(*vdrive);
    table::closeAll();
    return result;
}

// Stores the files (paths relative to the working folder) while holding each
// table shared, as the engine's shared open does, so that none is copied in
// the middle of another station's pack, rebuild or period close; when one is
// held exclusively, nothing is stored and the archive stays as it was.
bool storeHeld(const QString& archive, const QStringList& files)
{
    const QString folder = QString::fromStdString(std::filesystem::current_path().string()) + u'/';
    std::vector<std::filesystem::path> tables;
    for (const QString& file : files)
        tables.push_back(os::resolve(folder + file));
    TableHolds holds;
    if (!holds.take(tables, TableHolds::Mode::Shared)) {
        gui::MSGSTOP(kNotAvailableNow, kTryAgain);
        gui::SYSREFRESH();
        return false;
    }
    return COMPRIME(archive, files);
}

} // namespace

QStringList tablesOf(const std::filesystem::path& folder, const QString& prefix)
{
    QStringList files;
    const QDir dir(QString::fromStdString(folder.string()));
    for (const QString& name : dir.entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        files.append(prefix + name);
    return files;
}

bool backupAllCompanies(const QString& vdrive, const data::Folders& folders)
{
    const QString archive = vdrive.trimmed() + QStringLiteral("\\Dudud");
    gui::MSGALERT(kStationsWarning, session::kInformation);
    const std::filesystem::path dataFolder = os::resolve(QStringLiteral("\\") + QString::fromStdString(folders.tmae));
    QStringList files = tablesOf(dataFolder);

    // The only test that no other station is working.
    table::WorkArea* companies =
        table::use(data::tableFile(data::SEMPRE06(), folders, ".DBF"), "SEMPRE06", table::OpenMode::Exclusive);
    if (!companies) {
        gui::MSGSTOP(kNotAvailableNow, kTryAgain);
        table::closeAll();
        gui::SYSREFRESH();
        return false;
    }
    for (companies->goTop(); !companies->eof(); companies->skip()) {
        gui::SYSREFRESH();
        const QString folder = QStringLiteral("EMP") + text::fromWindows1252(companies->get("NUMREMP").bytes());
        files += tablesOf(os::resolve(QString::fromStdString(dataFolder.string()) + u'/' + folder), folder + u'\\');
        gui::SYSREFRESH();
    }
    table::closeArea("SEMPRE06");
    return storeHeld(archive, files);
}

bool backupCurrentCompany(const QString& vdrive, const data::Folders& folders)
{
    const QString company = QString::fromStdString(folders.temp);
    const QString archive = vdrive.trimmed() + u'\\' + company;
    const QString folder = QStringLiteral("\\") + QString::fromStdString(folders.tmae) + u'\\' + company;
    return storeHeld(archive, tablesOf(os::resolve(folder), company + u'\\'));
}

bool COPIASEG1()
{
    return runBackupEntry(QStringLiteral("Copiar Todas as Empresas"),
                          [](const QString& vdrive) { return backupAllCompanies(vdrive, data::sessionFolders()); });
}

void COPIASEG2()
{
    runBackupEntry(QStringLiteral("Copiar da Empresa Atual"),
                   [](const QString& vdrive) { return backupCurrentCompany(vdrive, data::sessionFolders()); });
}

} // namespace vz::backup
