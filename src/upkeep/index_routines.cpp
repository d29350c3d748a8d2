/*
 * Wraps the index routines of data/indexa.h for the session's folders: a check that a table is
 * free, the erase of its index file, and the rebuild inside the progress box. The exclusive-use
 * check always comes before the erase, so a table in use elsewhere keeps its index. In that case
 * the operator is alerted and endProgram runs; false is returned only where that ending returns.
 * The company's variants differ from the shared ones in their data calls and in the "01" appended
 * to the busy text.
 */
#include "upkeep/index_routines.h"

#include "data/indexa.h"
#include "data/session_folders.h"
#include "platform/gui/msgbox.h"
#include "platform/table/engine.h"
#include "upkeep/program_end.h"
#include "upkeep/progress_box.h"

namespace vz::upkeep {

namespace {

const QString busyText = QStringLiteral("Arquivos sendo organizados,Aguarde sistema será finalizado !!! ");

// A table that must be reorganised is in use elsewhere: the operator is told
// and the program ends.
void endWhileInUse(const QString& text)
{
    gui::MSGALERT(text, QStringLiteral("Atenção "));
    endProgram();
}

bool rebuildInMeter(bool (*work)(data::Progress&, const data::Folders&), const QString& busy)
{
    const data::Folders folders = data::sessionFolders();
    bool done = true;
    runInMeter(QStringLiteral("Preparando..."), QStringLiteral("Reorganizar Indices"),
               [&](data::Progress& progress) { done = work(progress, folders); });
    // The alert comes after runInMeter has returned, so it is shown once the progress box is gone.
    if (!done)
        endWhileInUse(busy);
    return done;
}

} // namespace

bool SEL_EXCL()
{
    if (data::sharedTablesFree(data::sessionFolders()))
        return true;
    endWhileInUse(busyText);
    return false;
}

bool SEL_EXCLEMP()
{
    if (data::companyTableFree(data::sessionFolders()))
        return true;
    endWhileInUse(busyText + QStringLiteral("01"));
    return false;
}

bool APAGACDX()
{
    data::eraseSharedIndexes(data::sessionFolders());
    return true;
}

bool APAGACDXEMP()
{
    data::eraseCompanyIndex(data::sessionFolders());
    return true;
}

bool INDEXAR() { return rebuildInMeter(&data::REORGANIZA, busyText); }

bool INDEXAREMP() { return rebuildInMeter(&data::REORGANIZ2, busyText + QStringLiteral("01")); }

bool CRIACDX()
{
    // When no rebuild is needed this returns true without testing exclusive use or touching the
    // index.
    if (!data::sharedIndexNeedsRebuild(data::sessionFolders()))
        return true;
    if (!SEL_EXCL())
        return false;
    APAGACDX();
    return INDEXAR();
}

bool CRIACDXEMP()
{
    if (!data::companyIndexNeedsRebuild(data::sessionFolders()))
        return true;
    if (!SEL_EXCLEMP())
        return false;
    APAGACDXEMP();
    return INDEXAREMP();
}

void INDEXAR2()
{
    table::closeAll();
    if (SEL_EXCLEMP()) {
        APAGACDXEMP();
        INDEXAREMP();
    }
    table::closeAll();
}

} // namespace vz::upkeep
