#pragma once
// The books' rows as data: the cells of an entry's rows and the blocks of
// rows (column box, carried-in and carried-forward lines, end block), each
// cell a text at its column. Cells are written in the order listed: on the
// report text file a cell left of the previous one on its row overprints the
// row, so the order is part of the file's bytes.
#include "platform/text/picture.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace vz::print {
class TDosPrn;
class TPrinter;
} // namespace vz::print

namespace vz::reports {

struct BookState;
struct BookEntry;

// What an entry cell writes.
enum class EntryText {
    Bar,         // "|"
    Date,        // DATAMOV
    Sequence,    // TLANC (sequenceNumber)
    HistoryName, // VNOMEHIS
    Histor1,
    Histor2,
    Amount,      // VALORMO in the cell's picture
    Balance,     // SALDO after the sign rules, in the cell's picture
};

// When an entry cell is written.
enum class EntryWhen {
    Always,
    Histor1,     // HISTOR1 is not blank
    TwoRows,     // HISTOR2 is not blank
    Entry,       // type "E"
    Exit,        // type "S"
};

struct EntryCell {
    EntryCell(EntryWhen when, int column, EntryText text, int width = 0)
        : when(when), column(column), text(text), width(width)
    {
    }
    EntryCell(EntryWhen when, int column, EntryText text, const text::Picture& picture)
        : when(when), column(column), text(text), picture(picture)
    {
    }

    EntryWhen when;
    int column;
    EntryText text;
    int width = 0;         // Histor1, Histor2: their first `width` characters; 0 all
    text::Picture picture; // Amount, Balance
};

// The rows of an entry: `first` on its first row, `second` on the next row
// when it has a second one, `last` on its last row after the sign rules.
struct EntryColumns {
    std::vector<EntryCell> first;
    std::vector<EntryCell> second;
    std::vector<EntryCell> last;
};

// What a block cell writes.
enum class BlockText {
    Label,             // its text
    Dated,             // its text followed by today's date
    Rule,              // the object path's rule (drawRule) from its column
    Entries,           // ENTRA, in the cell's text as picture
    Exits,             // SAIDA
    Balance,           // SALDO
    Opening,           // TSANT
    EntriesAndOpening, // ENTRA + TSANT
    ExitsAndBalance,   // SAIDA + SALDO
};

struct BlockCell {
    int row; // from the block's first row
    int column;
    BlockText what;
    QString text; // a label, or the picture of a sum
};
using Block = std::vector<BlockCell>;

// A label, a sum and a rule of a block.
BlockCell label(int row, int column, const QString& text);
BlockCell sum(int row, int column, BlockText what, const QString& picture);
BlockCell rule(int row, int column);
// The blocks one after the other.
Block joined(std::initializer_list<Block> parts);

// When a page's carried-in line stands: once ENTRA or SAIDA is not 0, or
// also when only SALDO (which starts at the opening balance) is not 0.
enum class CarryIn { Sums, SumsOrBalance };

// The carried-in line of a page from its first body row, when it stands.
struct CarriedIn {
    CarryIn when;
    Block block;
    Block firstPage; // instead on the first page (TLANC 1) when not empty
};

// The entry's rows from row TLIN, leaving TLIN on its last row; the sign rules applied.
void writeEntryRows(print::TDosPrn& prn, BookState& state, const BookEntry& entry, const EntryColumns& columns);
// A block from `row`.
void writeBlock(print::TDosPrn& prn, int row, const Block& block, const BookState& state);
void drawBlock(print::TPrinter& prn, int row, const Block& block, const BookState& state);
// Whether the carried-in line stands on the page begun; its block.
const Block* carriedInBlock(const CarriedIn& carried, const BookState& state);

} // namespace vz::reports
