/*
 * Builds the date dialog shared by the period close and restore: a frame, two labelled date fields
 * bound to the caller's dates, and Ok and Cancela from session::addOkCancela. The fields write
 * through their bindings, so the caller reads the dates back from its own variables after
 * askPeriod returns true.
 */
#include "upkeep/period_dialog.h"

#include "data/period_tables.h"
#include "platform/gui/layout_units.h"
#include "platform/gui/btnbmp.h"
#include "platform/gui/dialog.h"
#include "platform/gui/group.h"
#include "platform/gui/say.h"
#include "session/corget.h"

#include <QFont>

#include <algorithm>

namespace vz::upkeep {

namespace {

// The buttons end at unit 150 (300 pixels): the dialogs are at least as wide,
// and a frame ends inside its dialog, which the restore's would overrun.
constexpr int kButtonsRight = 2 * 150 + 10;

session::CorGet* addDateRow(gui::TDialog& dialog, const QString& label, const QString& name, int row,
                          text::Date& date)
{
    auto* say = new gui::TSay(&dialog, label, label);
    say->setFont(QFont(QStringLiteral("Times New Roman")));
    gui::placeInUnits(*say, row, 10, 40, 9);
    auto* get = new session::CorGet(&dialog, name, gui::bindGet(date));
    get->setFont(QFont(QStringLiteral("Arial")));
    // The validator captures the caller's date by reference, so it judges the value the field has
    // bound into it and passes only while that date is filled.
    get->setValid([&date] { return !date.isEmpty(); });
    gui::placeInUnits(*get, row, 55, gui::kDateFieldUnits, 9);
    return get;
}

} // namespace

bool askPeriod(PeriodDialog kind, text::Date& data1, text::Date& data2)
{
    const bool close = kind == PeriodDialog::Close;
    // For example, a close gives max(249, 310) = 310 and a restore gives max(339, 310) = 339, so
    // the buttons always fit.
    const int width = std::max(close ? 249 : 339, kButtonsRight);
    gui::TDialog dialog(close ? data::kCloseTitle : data::kRestoreTitle, width, 119);
    auto* frame = new gui::TGroup(&dialog, QString(), QStringLiteral("grupo"));
    // The frame's right edge is in layout units and is held two units inside the dialog's width,
    // whichever of the fixed edges is smaller.
    const int frameRight = std::min(close ? 115 : 315, width / gui::kLayoutUnit - 2);
    // The width is the right edge minus the left column 2, so the frame ends exactly at
    // frameRight.
    gui::placeInUnits(*frame, 3, 2, frameRight - 2, 35 - 3);
    session::CorGet* first = addDateRow(dialog, QStringLiteral("Período de"), QStringLiteral("DATA1"), 10, data1);
    session::CorGet* last = addDateRow(dialog, QStringLiteral("Até"), QStringLiteral("DATA2"), 20, data2);

    bool saved = false;
    const auto [ok, cancel] = session::addOkCancela(dialog, {first, last}, saved);
    gui::placeInUnits(*ok, 40, 40, 50, 17);
    gui::placeInUnits(*cancel, 40, 100, 50, 17);
    dialog.Activate();
    return saved;
}

} // namespace vz::upkeep
