/*
 * Builds the crash log's text section by section, every line passing through line() so it ends in
 * CR LF. reportText joins the head, the time line, the error line, any arguments, the stack
 * heading, the stack lines and the tail in that fixed order. ReportDepth decides whether the tail
 * reads live state: AtError lists the user's running programs, walks the open work areas and
 * measures memory, while FixedOnly leaves the program list empty, the tables heading bare and the
 * memory figures zero, so that text depends only on what stays fixed for the run.
 */
#include "crash/crash_report.h"

#include "platform/table/engine.h"
#include "crash/crash_text.h"
#include "crash/machine_facts.h"

#include <algorithm>

namespace vz::crash {

namespace {

constexpr const char* kEnd = kCrashLineEnd;

std::string line(const std::string& text) { return text + kEnd; }

// Pads on the right to at least width; a longer text is kept whole, not cut.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string logical(bool value) { return value ? ".T." : ".F."; }

std::string systemSection(ReportDepth depth)
{
    const MachineFacts& machine = machineFacts();
    const long long memory = machine.physicalMemory + 768;
    std::string text = line("") + line("Sistema") + line("=======");
    text += line("   CPU : " + machine.processorName);
    text += line("   Memoria: " + number(memory) + " (" + number(memory / 1024) + " megas)") + line("");
    for (const char* label : {"   Recursos do  sistema: % ", "        GDI            : % ", "        Utilizador     : % "})
        text += line(label + number(90));
    text += line("");
    const KernelVersion& kernel = machine.kernel;
    text += line("   Versao de Windows e MSDOS: " + number(kernel.major, 2) + "." + number(kernel.minor, 2) + ", " +
                 number(kernel.patch, 2) + "." + number(0, 2));
    // Listing programs reads /proc, so only the AtError depth does it; FixedOnly reports a count
    // of 0.
    const std::vector<std::string> programs = depth == ReportDepth::AtError ? runningPrograms()
                                                                            : std::vector<std::string>{};
    text += line("   Aplicacoes em Execucao : " + number(static_cast<long long>(programs.size()), 3));
    for (std::size_t i = 0; i < programs.size(); ++i)
        text += line("    " + number(static_cast<long long>(i + 1), 3) + " " + programs[i]);
    return text;
}

std::string variablesSection()
{
    // The program keeps no record of its routines' parameters and locals.
    return line("") + line("Variaveis em uso") + line("================") + line("   Funcao        Tipo   Valor") +
           line("   ==========================");
}

constexpr const char* kDriverName = "DBF/CDX";

std::string driversSection() { return line("") + line("RDDs") + line("====") + line(std::string("   ") + kDriverName); }

std::string areaText(table::WorkArea& area, bool selected)
{
    std::string text = line("");
    text += line(number(area.number(), 3) + ": " + (selected ? "=> " : "   ") + padded(area.alias(), 15) +
                 std::string(20, ' ') + "RddName: " + kDriverName);
    text += line("     " + std::string(30, '='));
    text += line("     RecNo    RecCount    BOF   EOF");
    text += line("    " + number(area.recNo(), 5) + std::string(6, ' ') + number(area.lastRec(), 5) + std::string(6, ' ') +
                 logical(area.bof()) + "   " + logical(area.eof()));
    text += line("");
    text += line("     Indices em uso " + std::string(23, ' ') + "TagName");
    const std::vector<table::TagInfo> orders = area.orders();
    constexpr std::size_t kOrdersShown = 15;
    // At most 15 orders are listed; the marker goes to the one whose position, counted from 1,
    // equals the area's current order number.
    for (std::size_t i = 0; i < orders.size() && i < kOrdersShown; ++i) {
        const bool active = area.ordNumber() == static_cast<int>(i + 1);
        text += line(std::string(8, ' ') + (active ? "=> " : "   ") + padded(orders[i].keyExpression, 35) +
                     orders[i].name);
    }
    // The engine keeps no relations between areas.
    text += line("") + line("     Relacoes");
    return text;
}

std::string tablesSection(ReportDepth depth)
{
    std::string text = line("") + line("Bases em uso") + line("=============");
    // FixedOnly stops at the heading, so no work area is touched.
    if (depth == ReportDepth::FixedOnly)
        return text;
    table::WorkArea* const selected = table::current();
    constexpr int kAreasShown = 255;
    // Selecting each area number in turn changes the current area, so the one selected before the
    // walk is selected again afterwards; numbers with no open area give null and are skipped.
    for (int n = 1; n <= kAreasShown; ++n) {
        table::WorkArea* area = table::select(n);
        if (!area)
            continue;
        // An area's text is appended only once areaText has finished, so a failing area leaves no
        // half-written block behind.
        try {
            text += areaText(*area, area == selected);
        } catch (const std::exception&) {
            // A table the error left unreadable: the areas around it are still told.
        }
    }
    if (selected)
        table::select(selected->number());
    return text;
}

std::string classesSection() { return line("") + line("Classes em uso:") + line("==============="); }

std::string memorySection(ReportDepth depth)
{
    // FixedOnly takes a zeroed MemoryUse, so both figures print as 0 without reading /proc.
    const MemoryUse use = depth == ReportDepth::AtError ? memoryUse() : MemoryUse{};
    // The program has no module-level variables of the kind the figure counts.
    constexpr long long kStatics = 0;
    std::string text = line("") + line("Analises de Memoria") + line("===================");
    text += line("   Memoria estatica:") + line("      segmentos de: 64k");
    text += line("      Inicial     :       0 bytes  (SYMP=0, Stack=0, Heap=0)");
    // With kStatics at 0 the nominal stack prints 65535 and the static line prints 0 bytes.
    text += line("      Pilha nominal:      " + number(65535 - 14 * kStatics) + " bytes");
    text += line("      " + number(kStatics) + " Variables Static:" + number(14 * kStatics) + " bytes");
    text += line("") + line("   Consumo de memoria dinamica:");
    text += line("      Valor Actual: " + number(use.current, 10) + " bytes");
    text += line("      Valor Maximo: " + number(use.highest, 10) + " bytes");
    return text;
}

} // namespace

std::string ERRORMESSAGE(const CrashError& error)
{
    std::string text;
    if (error.osCode != 0)
        text = "(Erro do DOS " + number(error.osCode) + ") ";
    else
        text = error.severity > 1 ? "Erro " : "Aviso ";
    text += error.subsystem.empty() ? "???" : error.subsystem;
    text += error.subCode ? "/" + number(*error.subCode) : "/???";
    if (!error.description.empty())
        text += "  " + error.description;
    // The file name wins over the operation; only one of the two is shown.
    if (!error.filename.empty())
        text += ": " + error.filename;
    else if (!error.operation.empty())
        text += ": " + error.operation;
    return text;
}

std::string reportHead()
{
    const MachineFacts& machine = machineFacts();
    return line("Aplicacao") + line("==========") + line("   Nome e Caminho: " + machine.programPath) +
           line("   Tamanho: " + sizePicture(machine.programSize) + " bytes") +
           line("   Maximo de arquivos abertos: ( SetHandleCount() ) " + number(openFileLimit(), 3));
}

std::size_t formatWhenLine(char* out, std::time_t localSeconds)
{
    // Civil date of a day count (days since 1970-01-01), by the proleptic Gregorian rules.
    const long long days = localSeconds >= 0 ? localSeconds / 86400 : (localSeconds - 86399) / 86400;
    // days is rounded toward minus infinity, so localSeconds -1 gives day -1 and secondOfDay
    // 86399, that is 23:59:59 on 31/12/1969.
    const long long secondOfDay = localSeconds - days * 86400;
    // Traced for localSeconds 0: days 0, z 719468, era 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306, shifted 10, day 1, month 1, year 1970. Years are counted from March, so
    // January and February belong to the next civil year, hence the +1 when month <= 2.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long long month = shifted < 10 ? shifted + 3 : shifted - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    constexpr char kLabel[] = "   Ocorreu erro em: ";
    std::size_t at = 0;
    for (const char* c = kLabel; *c; ++c)
        out[at++] = *c;
    const auto twoDigits = [&](long long value) {
        out[at++] = static_cast<char>('0' + value / 10 % 10);
        out[at++] = static_cast<char>('0' + value % 10);
    };
    twoDigits(day);
    out[at++] = '/';
    twoDigits(month);
    out[at++] = '/';
    // The year goes out as two pairs of digits, so years 0 to 9999 print as four digits.
    twoDigits(year / 100);
    twoDigits(year % 100);
    out[at++] = ',';
    out[at++] = ' ';
    twoDigits(secondOfDay / 3600);
    out[at++] = ':';
    twoDigits(secondOfDay / 60 % 60);
    out[at++] = ':';
    twoDigits(secondOfDay % 60);
    // The line end is written as raw bytes instead of through line(), since this path allocates
    // nothing; the whole line is 42 bytes, within the 64 the caller must give.
    out[at++] = '\r';
    out[at++] = '\n';
    return at;
}

std::string descriptionLine(const CrashError& error) { return line("   Descricao: " + ERRORMESSAGE(error)); }

std::string argsSection(const CrashError& error)
{
    if (!error.args)
        return {};
    std::string text = line("   Args:");
    for (std::size_t i = 0; i < error.args->size(); ++i) {
        const os::ErrorArgument& argument = (*error.args)[i];
        // Arguments are numbered from 1 in four places, so the first reads "     [   1] = "
        // followed by its type and text.
        text += line("     [" + number(static_cast<long long>(i + 1), 4) + "] = " + argument.type + "   " + argument.text);
    }
    return text;
}

std::string stackHeading() { return line("") + line("Chamadas ao Stack ") + line("================= "); }

std::string reportTail(ReportDepth depth)
{
    return systemSection(depth) + variablesSection() + driversSection() + tablesSection(depth) + classesSection() +
           memorySection(depth);
}

std::string reportText(const CrashError& error, const std::vector<std::string>& stack)
{
    char when[64];
    // formatWhenLine fills the stack buffer and its returned length bounds the string, so no
    // terminating zero is needed.
    std::string text = reportHead() + std::string(when, formatWhenLine(when, localNow())) + descriptionLine(error) +
                       argsSection(error);
    text += stackHeading();
    for (const std::string& level : stack)
        text += line(level);
    // The exception path builds the tail at AtError depth, reading live state at the moment of the
    // error.
    return text + reportTail(ReportDepth::AtError);
}

std::time_t localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the zone offset turns the UTC count into a local clock count, which formatWhenLine's
    // plain day arithmetic then splits without any time-zone lookup.
    return now + local.tm_gmtoff;
}

} // namespace vz::crash
