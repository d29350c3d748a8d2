#include "shell/features.h"

#include "backup/copiares.h"
#include "backup/copiaseg.h"
#include "entries/consucai.h"
#include "platform/invariant.h"
#include "registers/company_register.h"
#include "shell/abertura.h"
#include "reports/book_extras.h"
#include "reports/book_reports.h"
#include "reports/page_counter.h"
#include "registers/account_register.h"
#include "registers/history_register.h"
#include "site/suporte.h"
#include "crash/table_error_report.h"
#include "upkeep/character_converter.h"
#include "upkeep/index_routines.h"
#include "upkeep/period_screens.h"

#include <map>
#include <string>

namespace vz::shell {
namespace {

using Registry = std::map<std::string, RoutineWithText, std::less<>>;

RoutineWithText ignoringText(Routine routine)
{
    return [routine = std::move(routine)](const QString&) { routine(); };
}

// The routines behind the ribbon's and the menus' items.
Registry builtRoutines()
{
    Registry routines;
    routines["INDEXAREMP"] = ignoringText(upkeep::INDEXAREMP);
    routines["CRIACDX"] = ignoringText([] { upkeep::CRIACDX(); });
    routines["CAIXAEMP1"] = ignoringText(registers::CAIXAEMP1);
    routines["CONSUCON1"] = ignoringText(registers::CONSUCON1);
    routines["CONSUHIS1"] = ignoringText(registers::CONSUHIS1);
    routines["CONSUCAI1"] = ignoringText(entries::CONSUCAI1);
    routines["CAIXAROF1"] = ignoringText(reports::CAIXAROF1);
    routines["CAIXARCO1"] = ignoringText(reports::CAIXARCO1);
    routines["CAIXARAZ1"] = ignoringText(reports::CAIXARAZ1);
    routines["CAIXARTE1"] = ignoringText(reports::CAIXARTE1);
    routines["CAIXARES1"] = ignoringText(reports::CAIXARES1);
    routines["RESUCON1"] = ignoringText(reports::RESUCON1);
    routines["CAIXAPAG1"] = ignoringText(reports::CAIXAPAG1);
    routines["GERAPER1"] = ignoringText(upkeep::GERAPER1);
    routines["RESTPER1"] = ignoringText(upkeep::RESTPER1);
    routines["CONVCARA1"] = ignoringText([] { upkeep::CONVCARA1(); });
    routines["COPIASEG1"] = ignoringText([] { backup::COPIASEG1(); });
    routines["COPIASEG2"] = ignoringText(backup::COPIASEG2);
    routines["COPIARES1"] = ignoringText(backup::COPIARES1);
    routines["COPIARES2"] = ignoringText(backup::COPIARES2);
    routines["RUNEXPL"] = site::RUNEXPL;
    routines["CHATMSN"] = ignoringText(site::CHATMSN);
    routines["ABERTURA2"] = ignoringText(ABERTURA2);
    return routines;
}

Registry& registry()
{
    static Registry routines = builtRoutines();
    return routines;
}

} // namespace

void registerFeature(std::string_view name, Routine routine)
{
    registerFeature(name, ignoringText(std::move(routine)));
}

void registerFeature(std::string_view name, RoutineWithText routine)
{
    registry()[std::string(name)] = std::move(routine);
}

void runFeature(std::string_view name, const QString& argument)
{
    const auto found = registry().find(name);
    VZ_ASSERT(found != registry().end() && found->second); // every item names a routine of the table above
    // A copy: the routine may register others while it runs.
    const RoutineWithText routine = found->second;
    crash::runGuarded([&] { routine(argument); });
}

Routine featureAction(std::string_view name)
{
    return [name = std::string(name)] { runFeature(name); };
}

bool hasFeature(std::string_view name)
{
    const auto found = registry().find(name);
    return found != registry().end() && found->second;
}

void resetFeatures() { registry() = builtRoutines(); }

} // namespace vz::shell
