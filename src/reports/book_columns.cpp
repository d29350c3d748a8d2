#include "reports/book_columns.h"

#include "platform/invariant.h"
#include "platform/print/dosprn.h"
#include "platform/print/printer_object.h"
#include "platform/text/date_text.h"
#include "reports/book_values.h"

namespace vz::reports {
namespace {

const QString kBar = QStringLiteral("|");

// What an entry is, tested once for all its cells.
struct EntryFacts {
    explicit EntryFacts(const BookEntry& entry)
        : histor1(entry.hasHistor1()), twoRows(entry.hasHistor2()), entry(entry.TIPOMOV == "E"),
          exit(entry.TIPOMOV == "S")
    {
    }

    bool holds(EntryWhen when) const
    {
        switch (when) {
        case EntryWhen::Always:
            return true;
        case EntryWhen::Histor1:
            return histor1;
        case EntryWhen::TwoRows:
            return twoRows;
        case EntryWhen::Entry:
            return entry;
        case EntryWhen::Exit:
            return exit;
        }
        return false;
    }

    bool histor1, twoRows, entry, exit;
};

QString shown(const QString& text, int width) { return width > 0 ? text.left(width) : text; }

// The entries of one day come together: each day's text is made once.
const QString& dateText(const text::Date& date)
{
    static text::Date last;
    static QString shown = text::formatDate(last);
    if (date != last) {
        last = date;
        shown = text::formatDate(date);
    }
    return shown;
}

QString entryText(const EntryCell& cell, const BookState& state, const BookEntry& entry)
{
    switch (cell.text) {
    case EntryText::Bar:
        return kBar;
    case EntryText::Date:
        return dateText(entry.DATAMOV);
    case EntryText::Sequence:
        return sequenceNumber(state.TLANC);
    case EntryText::HistoryName:
        return entry.VNOMEHIS;
    case EntryText::Histor1:
        return shown(entry.HISTOR1, cell.width);
    case EntryText::Histor2:
        return shown(entry.HISTOR2, cell.width);
    case EntryText::Amount:
        return cell.picture.formatNumber(entry.VALORMO);
    case EntryText::Balance:
        return cell.picture.formatNumber(state.SALDO);
    }
    return {};
}

void writeCells(print::TDosPrn& prn, const std::vector<EntryCell>& cells, const BookState& state,
                const BookEntry& entry, const EntryFacts& facts)
{
    for (const EntryCell& cell : cells) {
        if (facts.holds(cell.when))
            prn.Say(state.TLIN, cell.column, entryText(cell, state, entry));
    }
}

QString blockText(const BlockCell& cell, const BookState& state)
{
    VZ_ASSERT(cell.what != BlockText::Rule); // a rule is drawn on the printer object only
    switch (cell.what) {
    case BlockText::Label:
    case BlockText::Rule:
        return cell.text;
    case BlockText::Dated:
        return cell.text + text::formatDate(today());
    case BlockText::Entries:
        return amount(cell.text, state.ENTRA);
    case BlockText::Exits:
        return amount(cell.text, state.SAIDA);
    case BlockText::Balance:
        return amount(cell.text, state.SALDO);
    case BlockText::Opening:
        return amount(cell.text, state.TSANT);
    case BlockText::EntriesAndOpening:
        return amount(cell.text, state.ENTRA + state.TSANT);
    case BlockText::ExitsAndBalance:
        return amount(cell.text, state.SAIDA + state.SALDO);
    }
    return {};
}

} // namespace

BlockCell label(int row, int column, const QString& text) { return {row, column, BlockText::Label, text}; }
BlockCell sum(int row, int column, BlockText what, const QString& picture) { return {row, column, what, picture}; }
BlockCell rule(int row, int column) { return {row, column, BlockText::Rule, {}}; }

Block joined(std::initializer_list<Block> parts)
{
    Block out;
    for (const Block& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

void writeEntryRows(print::TDosPrn& prn, BookState& state, const BookEntry& entry, const EntryColumns& columns)
{
    const EntryFacts facts(entry);
    writeCells(prn, columns.first, state, entry, facts);
    if (facts.twoRows) {
        ++state.TLIN;
        writeCells(prn, columns.second, state, entry, facts);
    }
    applySigns(state, entry);
    writeCells(prn, columns.last, state, entry, facts);
}

void writeBlock(print::TDosPrn& prn, int row, const Block& block, const BookState& state)
{
    for (const BlockCell& cell : block)
        prn.Say(row + cell.row, cell.column, blockText(cell, state));
}

void drawBlock(print::TPrinter& prn, int row, const Block& block, const BookState& state)
{
    for (const BlockCell& cell : block) {
        if (cell.what == BlockText::Rule)
            drawRule(prn, row + cell.row, cell.column);
        else
            prn.CharSay(row + cell.row, cell.column, blockText(cell, state));
    }
}

const Block* carriedInBlock(const CarriedIn& carried, const BookState& state)
{
    const bool stands = !state.ENTRA.isZero() || !state.SAIDA.isZero() ||
                        (carried.when == CarryIn::SumsOrBalance && !state.SALDO.isZero());
    if (!stands)
        return nullptr;
    return state.TLANC == 1 && !carried.firstPage.empty() ? &carried.firstPage : &carried.block;
}

} // namespace vz::reports
