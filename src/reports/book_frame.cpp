#include "reports/book_frame.h"

#include "data/session_folders.h"
#include "data/shared_table.h"
#include "data/table_defs.h"
#include "platform/print/dosprn.h"
#include "platform/print/page_text.h"
#include "platform/print/paginator.h"
#include "platform/table/engine.h"
#include "platform/table/engine_paths.h"
#include "platform/table/table_error.h"
#include "platform/text/date_text.h"
#include "report_job/report_job.h"
#include "session/sessao.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace vz::reports {
namespace {

using table::Value;
using table::WorkArea;

constexpr int kOrderDate = 1;     // livcai1 "datamov"
constexpr int kOrderDateType = 2; // livcai2 "dtos(datamov)+tipomov"

WorkArea& areaOf(const std::string& alias)
{
    WorkArea* area = table::area(alias);
    if (!area)
        throw table::TableError(table::TableError::Kind::Usage, "the report's table " + alias + " is not open");
    return *area;
}

// The names of the history codes met in one run, sought once each.
class HistoryNames {
public:
    HistoryNames() : his_(areaOf(data::HISTORIC().alias)) {}

    const QString& operator()(const std::string& code)
    {
        auto found = names_.find(code);
        if (found != names_.end())
            return found->second;
        his_.ordSetFocus(1);
        QString name;
        if (his_.seek(Value(code)) && !his_.eof())
            name = print::storedPageText(his_.get("NOMEHIS").bytes());
        else
            name = QString(his_.structure().at(*his_.fieldPos("NOMEHIS") - 1).length, u' ');
        return names_.emplace(code, name).first->second;
    }

private:
    WorkArea& his_;
    std::unordered_map<std::string, QString> names_;
};

// A text field as the page shows it; a blank one (most second rows) is shared, not decoded.
QString storedText(const std::string& bytes)
{
    if (bytes.find_first_not_of(' ') != std::string::npos)
        return print::storedPageText(bytes);
    static std::map<std::size_t, QString> blanks;
    auto found = blanks.find(bytes.size());
    if (found == blanks.end())
        found = blanks.emplace(bytes.size(), QString(static_cast<qsizetype>(bytes.size()), u' ')).first;
    return found->second;
}

// Field positions of cai, looked up once per scan.
struct BookFields {
    explicit BookFields(const WorkArea& cai)
        : datamov(*cai.fieldPos("DATAMOV")), tipomov(*cai.fieldPos("TIPOMOV")), valormo(*cai.fieldPos("VALORMO")),
          codihis(*cai.fieldPos("CODIHIS")), histor1(*cai.fieldPos("HISTOR1")), histor2(*cai.fieldPos("HISTOR2"))
    {
    }
    int datamov, tipomov, valormo, codihis, histor1, histor2;
};

} // namespace

ReportFolders sessionReportFolders()
{
    const data::Folders folders = data::sessionFolders();
    return {data::tableFolder(data::SEMPRE06(), folders), data::tableFolder(data::LIVCAIXA(), folders)};
}

bool openReportTable(int number, const std::filesystem::path& folder, const data::TableDef& def)
{
    return data::openSharedInArea(table::resolveTablePath(folder / def.name), def.alias, number) != nullptr;
}

bool openReportTables(const ReportFolders& folders, SecondTable second)
{
    table::setExclusive(false);
    const data::TableDef& secondDef = second == SecondTable::History ? data::HISTORIC() : data::CONTAS();
    const bool opened = openReportTable(1, folders.company, data::LIVCAIXA()) &&
                        openReportTable(2, folders.data, secondDef) &&
                        openReportTable(3, folders.data, data::SEMPRE06());
    if (!opened) {
        table::closeAll();
        return false;
    }
    table::select(data::LIVCAIXA().alias);
    return true;
}

bool periodHasEntries(const text::Date& DATA1, const text::Date& DATA2)
{
    bool found = false;
    WorkArea& cai = areaOf(data::LIVCAIXA().alias);
    cai.ordSetFocus(kOrderDateType);
    // Order 2 runs by date: the first entry from DATA1 on tells.
    cai.seek(Value(DATA1.dtos()), true);
    if (!cai.eof()) {
        const text::Date date = cai.get("DATAMOV").date();
        found = DATA1 <= date && date <= DATA2;
    }
    return found;
}

text::Decimal openingBalance(const text::Date& DATA1)
{
    WorkArea& cai = areaOf(data::LIVCAIXA().alias);
    table::select(data::LIVCAIXA().alias);
    cai.ordSetFocus(kOrderDate);
    text::Decimal entra;
    text::Decimal saida;
    for (cai.goTop(); !cai.eof(); cai.skip()) {
        if (cai.get("DATAMOV").date() >= DATA1)
            break;
        const std::string& type = cai.get("TIPOMOV").bytes();
        if (type == "S")
            saida += cai.get("VALORMO").decimal().rounded(2);
        else if (type == "E")
            entra += cai.get("VALORMO").decimal().rounded(2);
    }
    return entra.rounded(2) - saida.rounded(2);
}

BookFonts bookFonts(int NTAM)
{
    return {{QStringLiteral("Britannic Bold"), 12, NTAM + 3},
            {QStringLiteral("Times New Roman"), 12, NTAM + 1},
            {QStringLiteral("Arial"), 12, NTAM},
            {QStringLiteral("Courier New"), 12, NTAM}};
}

void drawEntryRows(print::TPrinter& prn, BookState& state, const BookEntry& entry, const ObjectEntryColumns& at)
{
    static const QString picture = QStringLiteral("@E 999,999,999.99");
    const auto place = [&](int column, const QString& text) {
        if (column > 0)
            prn.CharSay(state.TLIN, column, text);
    };
    place(at.date, text::formatDate(entry.DATAMOV));
    place(at.sequence, sequenceNumber(state.TLANC));
    place(at.name, entry.VNOMEHIS);
    if (entry.hasHistor1())
        place(at.histor1, entry.HISTOR1);
    if (entry.hasHistor2()) {
        ++state.TLIN;
        place(at.histor2, entry.HISTOR2);
    }
    if (entry.TIPOMOV == "E")
        place(at.entries, amount(picture, entry.VALORMO));
    else if (entry.TIPOMOV == "S")
        place(at.exits, amount(picture, entry.VALORMO));
    applySigns(state, entry);
    place(at.balance, amount(picture, state.SALDO));
}

int sessionFontWidth(int nLogPixelX)
{
    report_job::RESOLUCAO_IMPRESSORA(nLogPixelX);
    return static_cast<int>(session::Sessao::NTAM.integer());
}

void forEachEntryOfPeriod(int order, const text::Date& DATA1, const text::Date& DATA2,
                          const std::function<void(const BookEntry&)>& each)
{
    WorkArea& cai = areaOf(data::LIVCAIXA().alias);
    table::select(data::LIVCAIXA().alias);
    cai.ordSetFocus(order);
    const bool byDate = order == kOrderDateType;
    if (byDate)
        cai.seek(Value(DATA1.dtos()), true); // nothing before it is of the period
    else
        cai.goTop();
    const BookFields fields(cai);
    HistoryNames names;
    BookEntry entry;
    for (; !cai.eof(); cai.skip()) {
        entry.DATAMOV = cai.get(fields.datamov).date();
        if (entry.DATAMOV < DATA1)
            continue;
        if (entry.DATAMOV > DATA2) {
            if (byDate)
                break;
            continue;
        }
        entry.TIPOMOV = cai.get(fields.tipomov).bytes();
        entry.VALORMO = cai.get(fields.valormo).decimal();
        entry.HISTOR1 = storedText(cai.get(fields.histor1).bytes());
        entry.HISTOR2 = storedText(cai.get(fields.histor2).bytes());
        entry.VNOMEHIS = names(cai.get(fields.codihis).bytes());
        each(entry);
    }
}

void textPageTop(print::TDosPrn& prn, BookState& state, const std::function<void()>& row4)
{
    ++state.TPAG;
    prn.Command(prn.cNormal);
    report_job::CABE_MAT(prn, state.TPAG);
    prn.Command(prn.cCompress);
    if (row4)
        row4();
    prn.Say(4, 40, QStringLiteral("Periodo de:"));
    prn.Say(4, 51, text::formatDate(state.DATA1));
    prn.Say(4, 62, QStringLiteral("Ate"));
    prn.Say(4, 66, text::formatDate(state.DATA2));
}

void textPageBegin(print::TDosPrn& prn, const BookLayout& layout, BookState& state)
{
    textPageTop(prn, state, [&] { writeBlock(prn, 4, layout.text.row4, state); });
    writeBlock(prn, 5, layout.text.columnBox, state);
    state.TLIN = 8;
    if (const Block* carried = carriedInBlock(layout.text.carriedIn, state)) {
        writeBlock(prn, state.TLIN, *carried, state);
        state.TLIN = 10;
    }
}

std::optional<QString> writeBookText(const BookLayout& layout, BookState& state, int order)
{
    print::Paginator pages(state.TLIN, print::Paginator::kTextStart);
    const bool written = report_job::writeReportFile([&](print::TDosPrn& prn) {
        forEachEntryOfPeriod(order, state.DATA1, state.DATA2, [&](const BookEntry& entry) {
            pages.beforeLine([&] {
                textPageBegin(prn, layout, state);
                return state.TLIN;
            });
            writeEntryRows(prn, state, entry, layout.text.entry);
            ++state.TLANC;
            ++state.TLIN;
            if (pages.atFoot()) {
                writeBlock(prn, state.TLIN, layout.text.carriedForward, state);
                state.TLIN += 2 + 3;
            }
        });
        // On the same page, also right after a final carried-forward block.
        writeBlock(prn, state.TLIN, layout.text.endBlock, state);
    });
    if (!written)
        return std::nullopt;
    return session::Sessao::CFILE.get();
}

bool drawBookPages(print::TPrinter& prn, const BookLayout& layout, BookState& state, int order)
{
    const ObjectBook& book = layout.object;
    const int NTAM = book.fontWidth(prn.nLogPixelX());
    session::Sessao::NTAM.set(text::Decimal(NTAM));
    print::Paginator pages(state.TLIN, print::Paginator::kObjectStart, book.footRow);
    const BookFonts fonts = bookFonts(NTAM);
    if (!prn.hasDevice())
        return false;
    state.INICIO = 0;
    const int left = book.leftColumn;
    const auto pageBegin = [&] {
        ++state.TPAG;
        if (state.INICIO > 0)
            prn.PAGEEND();
        prn.PAGEBEGIN();
        prn.SetFont(fonts.title);
        prn.CharSay(1, left, session::Sessao::VRASOEMP.get());
        prn.SetFont(fonts.heading);
        prn.CharSay(1, 55, QStringLiteral("Página:") + amount(QStringLiteral("9999"), text::Decimal(state.TPAG)));
        drawBlock(prn, 0, book.header, state);
        prn.CharSay(3, left, session::Sessao::TSIS.get());
        prn.CharSay(4, left, session::Sessao::CTITULO.get());
        prn.SetFont(fonts.period);
        prn.CharSay(book.periodRow, 60, QStringLiteral("Periodo de:") + text::formatDate(state.DATA1) +
                                            QStringLiteral(" Até ") + text::formatDate(state.DATA2));
        prn.SetFont(fonts.body);
        drawRule(prn, book.headsRow - 1, left);
        prn.CharSay(book.headsRow, left, book.heads);
        drawRule(prn, book.headsRow, left);
        state.TLIN = book.headsRow + 1;
        if (const Block* carried = carriedInBlock(book.carriedIn, state)) {
            drawBlock(prn, state.TLIN, *carried, state);
            ++state.TLIN;
        }
        return state.TLIN;
    };
    forEachEntryOfPeriod(order, state.DATA1, state.DATA2, [&](const BookEntry& entry) {
        pages.beforeLine(pageBegin);
        prn.SetFont(fonts.body);
        drawEntryRows(prn, state, entry, book.entry);
        ++state.TLANC;
        ++state.TLIN;
        ++state.INICIO;
        if (pages.atFoot()) {
            drawBlock(prn, state.TLIN, book.carriedForward, state);
            state.TLIN += book.carryAdvance;
        }
    });
    state.TLIN = std::max(state.TLIN, 59) - book.endRowBack;
    prn.SetFont(fonts.body);
    drawBlock(prn, state.TLIN, book.endBlock, state);
    prn.PAGEEND();
    return true;
}

} // namespace vz::reports
