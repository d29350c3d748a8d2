#include "reports/balance_columns.h"

namespace vz::reports {
namespace {

const QString k14 = QStringLiteral("@E 999,999,999.99");

} // namespace

std::vector<EntryCell> balanceBookLastRow(const text::Picture& amount, int balanceColumn, const text::Picture& balance)
{
    return {{EntryWhen::Entry, 83, EntryText::Amount, amount},
            {EntryWhen::Entry, 97, EntryText::Bar},
            {EntryWhen::Entry, 114, EntryText::Bar},
            {EntryWhen::Exit, 97, EntryText::Bar},
            {EntryWhen::Exit, 100, EntryText::Amount, amount},
            {EntryWhen::Exit, 114, EntryText::Bar},
            {EntryWhen::Always, balanceColumn, EntryText::Balance, balance},
            {EntryWhen::Always, 131, EntryText::Bar}};
}

Block balanceBookSums(int row)
{
    return {sum(row, 87, BlockText::Entries, k14), sum(row, 103, BlockText::Exits, k14),
            sum(row, 119, BlockText::Balance, k14)};
}

Block balanceBookTotal(int row, const QString& title, const BlockCell& entries, const BlockCell& exits)
{
    return {label(row, 72, title), entries, exits, label(row, 119, QStringLiteral("#############"))};
}

} // namespace vz::reports
