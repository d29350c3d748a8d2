// report_dump REPORT DATAFOLDER COMPANYFOLDER [key=value ...]
//
// Runs the text path of one report with no screen, on SEMPRE06 and HISTORIC
// (or CONTAS) of DATAFOLDER and LIVCAIXA of COMPANYFOLDER, with the dialog's
// values given as keys, and writes the bytes of its report text file to
// standard output. A message the report would show, and the official book's
// new PAGINAS, go to standard error. Exit code 1 when the report produces no
// file, 2 for a wrong command line.
//
// Keys: company=01; name= (VRASOEMP, default RASOEMP as stored); d1= and d2=
// (dd/mm/yyyy or yyyymmdd, empty for the empty date, default today);
// last=N (the last page issued, default PAGINAS); order_no=N (termos);
// code=NNN (razao, blank for the blank code; d1 and d2 default to the empty
// date there); alpha=yes|no (lista-contas, lista-historicos); order=1|2
// (lista-empresas: number or name); firm=TEXT (SRASOEMP) and today=dd/mm/yyyy
// (lista-empresas). Each report reads the keys it needs; add a report to kReports.
#include "data/table_defs.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "platform/text/date_text.h"
#include "reports/book_frame.h"
#include "reports/caixarte_pages.h"
#include "reports/check_copy.h"
#include "reports/ledger.h"
#include "reports/official_book.h"
#include "reports/page_counter.h"
#include "reports/summary_pages.h"
#include "platform/os/clock.h"
#include "platform/print/dosprn.h"
#include "registers/list_reports.h"
#include "registers/lookup.h"
#include "report_job/report_job.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vz::session::Sessao;

// The command line of one run.
struct Run {
    vz::reports::ReportFolders folders;
    std::map<std::string, std::string> keys;

    std::string key(const std::string& name, const std::string& fallback = {}) const
    {
        const auto found = keys.find(name);
        return found == keys.end() ? fallback : found->second;
    }
    bool has(const std::string& name) const { return keys.count(name) != 0; }
};

// A report's outcome: the report text file, or the message it showed instead.
struct Outcome {
    std::optional<QString> file;
    QString message;
};

// Copies a file's bytes to standard output: inside the kernel where it can
// (the book's file runs to tens of MB), else through a buffer of 1 MB.
bool copyToStandardOutput(const fs::path& file)
{
    std::cout.flush();
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(in, &info) == 0;
    off_t offset = 0;
    while (ok && offset < info.st_size) {
        const ssize_t sent = ::sendfile(STDOUT_FILENO, in, &offset, static_cast<std::size_t>(info.st_size - offset));
        if (sent > 0)
            continue;
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EINVAL || errno == ENOSYS) && offset == 0)
            break; // an output sendfile does not take: copy through the buffer
        ok = false;
    }
    if (ok && offset < info.st_size) {
        std::string buffer(1 << 20, '\0');
        for (;;) {
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            for (ssize_t done = 0; ok && done < got;) {
                const ssize_t put = ::write(STDOUT_FILENO, buffer.data() + done, static_cast<std::size_t>(got - done));
                if (put < 0 && errno == EINTR)
                    continue;
                ok = put > 0;
                done += put > 0 ? put : 0;
            }
            if (!ok)
                break;
        }
    }
    ::close(in);
    return ok;
}

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A date key: dd/mm/yyyy or yyyymmdd, empty for the empty date; today when absent.
vz::text::Date dateKey(const Run& run, const std::string& name)
{
    if (!run.has(name))
        return vz::reports::today();
    const std::string text = run.key(name);
    if (text.empty())
        return {};
    std::optional<vz::text::Date> date = text.find('/') != std::string::npos
                                              ? vz::text::parseDateText(QString::fromStdString(text))
                                              : vz::text::Date::fromDtos(text);
    if (!date)
        throw UsageError("not a date: " + name + "=" + text);
    return *date;
}

int numberKey(const Run& run, const std::string& name, int fallback)
{
    if (!run.has(name))
        return fallback;
    try {
        return std::stoi(run.key(name));
    } catch (const std::exception&) {
        throw UsageError("not a number: " + name + "=" + run.key(name));
    }
}

// Opens the report's tables and sets the session the report reads: the
// company (VNUMREMP) and its name (VRASOEMP). Positions emp on the company.
bool openFor(const Run& run, vz::reports::SecondTable second = vz::reports::SecondTable::History)
{
    if (!vz::reports::openReportTables(run.folders, second))
        return false;
    const QString company = QString::fromStdString(run.key("company", "01"));
    Sessao::VNUMREMP.set(company);
    vz::reports::seekPageCounter(company);
    QString name = QString::fromStdString(run.key("name"));
    if (!run.has("name")) {
        vz::table::WorkArea* emp = vz::table::area("emp");
        if (!emp->eof())
            name = vz::text::fromWindows1252(emp->get("RASOEMP").bytes());
    }
    Sessao::VRASOEMP.set(name);
    vz::table::select("cai");
    return true;
}

Outcome oficial(const Run& run)
{
    if (!openFor(run))
        return {std::nullopt, vz::session::kExclusiveInUse};
    const int lastPage = numberKey(run, "last", vz::reports::seekPageCounter(Sessao::VNUMREMP.get()));
    const vz::text::Date d1 = dateKey(run, "d1");
    const vz::text::Date d2 = dateKey(run, "d2");
    if (!vz::reports::periodHasEntries(d1, d2))
        return {std::nullopt, vz::reports::kNoEntriesInPeriod};
    vz::reports::BookState state = vz::reports::startOfficialBook(d1, d2, lastPage);
    Outcome outcome{vz::reports::writeOfficialBook(state), {}};
    if (!outcome.file)
        outcome.message = vz::session::kPrinterNotReady;
    std::cerr << "PAGINAS " << vz::reports::seekPageCounter(Sessao::VNUMREMP.get()) << '\n';
    return outcome;
}

Outcome conferencia(const Run& run)
{
    if (!openFor(run))
        return {std::nullopt, vz::session::kExclusiveInUse};
    const vz::text::Date d1 = dateKey(run, "d1");
    const vz::text::Date d2 = dateKey(run, "d2");
    if (!vz::reports::periodHasEntries(d1, d2))
        return {std::nullopt, vz::reports::kNoEntriesInPeriod};
    vz::reports::BookState state = vz::reports::startCheckCopy(d1, d2);
    Outcome outcome{vz::reports::writeCheckCopy(state), {}};
    if (!outcome.file)
        outcome.message = vz::session::kPrinterNotReady;
    return outcome;
}

// The text path of a report whose pages are written by `pages`.
Outcome textFile(const std::function<void(vz::print::TDosPrn&)>& pages,
                 vz::report_job::ReportEnd end = vz::report_job::ReportEnd::NormalPitch)
{
    if (!vz::report_job::writeReportFile(pages, end))
        return {std::nullopt, vz::session::kPrinterNotReady};
    return {Sessao::CFILE.get(), {}};
}

Outcome termos(const Run& run)
{
    if (!openFor(run))
        return {std::nullopt, vz::session::kExclusiveInUse};
    const QString company = Sessao::VNUMREMP.get();
    const vz::reports::TermValues values{numberKey(run, "order_no", 0),
                                         numberKey(run, "last", vz::reports::seekPageCounter(company)),
                                         dateKey(run, "d1"), dateKey(run, "d2")};
    Sessao::CTITULO.set(QStringLiteral(" "));
    vz::table::WorkArea& emp = *vz::table::select("emp");
    return textFile([&](vz::print::TDosPrn& prn) { vz::reports::writeTerms(prn, emp, company, values); });
}

Outcome razao(const Run& run)
{
    if (!openFor(run))
        return {std::nullopt, vz::session::kExclusiveInUse};
    const vz::text::Date d1 = run.has("d1") ? dateKey(run, "d1") : vz::text::Date();
    const vz::text::Date d2 = run.has("d2") ? dateKey(run, "d2") : vz::text::Date();
    QString code = QString::fromStdString(run.key("code"));
    code = code.trimmed().isEmpty() ? QString(3, QLatin1Char(' ')) : vz::registers::zeroFilled(code, 3);
    if (!vz::reports::periodHasEntries(d1, d2))
        return {std::nullopt, vz::reports::kNoEntriesInPeriod};
    vz::reports::BookState state = vz::reports::startLedger(d1, d2);
    Outcome outcome{vz::reports::writeLedger(state, code), {}};
    if (!outcome.file)
        outcome.message = vz::session::kPrinterNotReady;
    return outcome;
}

Outcome summary(const Run& run, vz::reports::SummaryKind kind)
{
    const bool history = kind == vz::reports::SummaryKind::History;
    if (!openFor(run, history ? vz::reports::SecondTable::History : vz::reports::SecondTable::Accounts))
        return {std::nullopt, vz::session::kExclusiveInUse};
    const vz::text::Date d1 = dateKey(run, "d1");
    const vz::text::Date d2 = dateKey(run, "d2");
    if (!vz::reports::periodHasEntries(d1, d2))
        return {std::nullopt, vz::reports::kNoEntriesInPeriod};
    Sessao::CTITULO.set(history ? vz::reports::kHistorySummaryTitle : vz::reports::kAccountSummaryTitle);
    const vz::reports::SummaryTables tables{*vz::table::area("cai"), *vz::table::area(history ? "his" : "con")};
    QString message;
    Outcome outcome = textFile([&](vz::print::TDosPrn& prn) {
        vz::reports::writeSummary(prn, kind, tables, d1, d2, [&message](const QString& code) {
            message = QStringLiteral("Código Historico não encontrado:") + code;
        });
    });
    if (outcome.message.isEmpty())
        outcome.message = message;
    return outcome;
}

Outcome resumoHistorico(const Run& run) { return summary(run, vz::reports::SummaryKind::History); }
Outcome resumoContas(const Run& run) { return summary(run, vz::reports::SummaryKind::Account); }

// A register list on the register of the data folder, in `order`.
Outcome registerList(const Run& run, vz::registers::RegisterList list, const vz::data::TableDef& def, int order)
{
    if (!vz::reports::openReportTable(1, run.folders.data, def))
        return {std::nullopt, vz::session::kExclusiveInUse};
    vz::table::select(def.alias)->ordSetFocus(order);
    if (list != vz::registers::RegisterList::Companies) {
        // The accounts' and history texts' header names the current company.
        const QString company = QString::fromStdString(run.key("company", "01"));
        QString name = QString::fromStdString(run.key("name"));
        if (!run.has("name") && vz::reports::openReportTable(2, run.folders.data, vz::data::SEMPRE06())) {
            vz::table::WorkArea* emp = vz::table::area("emp");
            if (emp->seek(vz::table::Value(vz::text::toWindows1252(company))))
                name = vz::text::fromWindows1252(emp->get("RASOEMP").bytes());
        }
        Sessao::VRASOEMP.set(name);
    }
    if (!vz::registers::writeListText(list))
        return {std::nullopt, vz::session::kPrinterNotReady};
    return {Sessao::CFILE.get(), {}};
}

int alphaOrder(const Run& run)
{
    const std::string alpha = run.key("alpha", "no");
    if (alpha != "yes" && alpha != "no")
        throw UsageError("alpha=yes or alpha=no");
    return alpha == "yes" ? 2 : 1;
}

Outcome listaEmpresas(const Run& run)
{
    const int order = numberKey(run, "order", 1);
    if (order != 1 && order != 2)
        throw UsageError("order=1 or order=2");
    Sessao::SRASOEMP.set(QString::fromStdString(run.key("firm")));
    if (run.has("today")) {
        const std::optional<vz::text::Date> day = vz::text::parseDateText(QString::fromStdString(run.key("today")));
        if (!day || day->isEmpty())
            throw UsageError("not a date: today=" + run.key("today"));
        vz::os::clock::setFixed(QDateTime(QDate(day->year(), day->month(), day->day()), QTime(12, 0)));
    }
    return registerList(run, vz::registers::RegisterList::Companies, vz::data::SEMPRE06(), order);
}

Outcome listaContas(const Run& run)
{
    return registerList(run, vz::registers::RegisterList::Accounts, vz::data::CONTAS(), alphaOrder(run));
}

Outcome listaHistoricos(const Run& run)
{
    return registerList(run, vz::registers::RegisterList::Histories, vz::data::HISTORIC(), alphaOrder(run));
}

// The reports by the name of the command line.
const std::map<std::string, Outcome (*)(const Run&)> kReports{
    {"oficial", oficial},
    {"conferencia", conferencia},
    {"termos", termos},
    {"razao", razao},
    {"resumo-historico", resumoHistorico},
    {"resumo-contas", resumoContas},
    {"lista-empresas", listaEmpresas},
    {"lista-contas", listaContas},
    {"lista-historicos", listaHistoricos},
};

int usage()
{
    std::cerr << "usage: report_dump REPORT DATAFOLDER COMPANYFOLDER [key=value ...]\nreports:";
    for (const auto& [name, report] : kReports)
        std::cerr << ' ' << name;
    std::cerr << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return usage();
    const auto report = kReports.find(argv[1]);
    if (report == kReports.end())
        return usage();
    Run run{{fs::absolute(argv[2]), fs::absolute(argv[3])}, {}};
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto equals = arg.find('=');
        if (equals == std::string::npos)
            return usage();
        run.keys[arg.substr(0, equals)] = arg.substr(equals + 1);
    }

    // The report text file is written in the working folder: a folder of its own.
    std::string pattern = (fs::temp_directory_path() / "report_dump_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("report_dump");
        return 1;
    }
    const fs::path work = pattern;
    const fs::path before = fs::current_path();
    fs::current_path(work);

    Sessao::reset();
    vz::table::setDeletedHidden(true);
    vz::table::setExclusive(false);
    int status = 1;
    try {
        const Outcome outcome = report->second(run);
        if (!outcome.message.isEmpty())
            std::cerr << outcome.message.toStdString() << '\n';
        if (outcome.file) {
            if (!copyToStandardOutput(work / outcome.file->toStdString()))
                throw std::runtime_error("the report file could not be copied to standard output");
            status = 0;
        }
    } catch (const UsageError& e) {
        std::cerr << e.what() << '\n';
        status = 2;
    } catch (const std::exception& e) {
        std::cerr << "report_dump: " << e.what() << '\n';
    }
    vz::table::closeAll();
    fs::current_path(before);
    fs::remove_all(work);
    return status;
}
