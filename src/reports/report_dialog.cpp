#include "reports/report_dialog.h"

#include "platform/gui/binding.h"
#include "platform/gui/btnbmp.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/group.h"
#include "platform/gui/layout_units.h"
#include "platform/gui/say.h"
#include "platform/os/sound.h"
#include "registers/code_field.h"
#include "session/corget.h"

#include <QFont>

namespace vz::reports {
namespace {

constexpr int kUnitsPerDigit = 4;

// The field of one row, placed at `column` on `row`.
session::CorGet* addField(gui::TDialog& dialog, const ReportField& field, int row, int column, bool beeps)
{
    if (const ReportDate* date = std::get_if<ReportDate>(&field.value)) {
        text::Date* bound = date->date;
        auto* get = new session::CorGet(&dialog, field.label, gui::bindGet(*bound));
        if (!date->emptyAllowed)
            get->setValid([bound, beeps] {
                if (!bound->isEmpty())
                    return true;
                if (beeps)
                    os::sound::beep();
                return false;
            });
        gui::placeInUnits(*get, row, column, gui::kDateFieldUnits, 10);
        return get;
    }
    if (const ReportHistoryCode* history = std::get_if<ReportHistoryCode>(&field.value)) {
        auto* get = new session::CorGet(&dialog, QStringLiteral("OCODIHIS"), gui::bindGet(*history->code),
                                      QStringLiteral("999"));
        gui::placeInUnits(*get, row, column, 17, 9);
        const registers::CodeLookupControls controls = registers::addCodeLookup(
            *get, QStringLiteral("ONOMEHIS"), registers::historyLookups(), true, *history->code, *history->name);
        gui::placeInUnits(*controls.magnifier, row, column + 17, 10, 9);
        gui::placeInUnits(*controls.name, row, column + 30, 130, 9);
        controls.name->setFitsText(true);
        return get;
    }
    const ReportNumber& number = std::get<ReportNumber>(field.value);
    auto* get = new session::CorGet(&dialog, field.label, gui::bindGet(*number.number),
                                  QString(number.digits, QLatin1Char('9')));
    // Three digits take the 15 units of the form; each further digit widens the field.
    gui::placeInUnits(*get, row, column, 15 + kUnitsPerDigit * (number.digits - 3), 9);
    return get;
}

} // namespace

bool askReport(const ReportDialog& form)
{
    gui::TDialog dialog(form.title, form.width, form.height);
    auto* group = new gui::TGroup(&dialog, QString(), QStringLiteral("grupo"));
    gui::placeInUnits(*group, 2, 3, form.groupRight - 3, form.groupBottom - 2);

    std::vector<session::CorGet*> gets;
    int row = 10;
    for (const ReportField& field : form.fields) {
        auto* say = new gui::TSay(&dialog, field.label, field.label);
        say->setFont(QFont(QStringLiteral("Times New Roman")));
        gui::placeInUnits(*say, row, 10, 70, field.labelHeight);
        session::CorGet* get = addField(dialog, field, row, field.column > 0 ? field.column : form.fieldColumn,
                                      form.emptyDateBeeps);
        get->setFont(QFont(QStringLiteral("Arial")));
        gets.push_back(get);
        row += 10;
    }

    bool saved = false;
    const QFont arial(QStringLiteral("Arial"));
    const auto [ok, cancel] = session::addOkCancela(dialog, gets, saved, session::OkChecks::FocusedField);
    ok->setFont(arial);
    cancel->setFont(arial);
    if (form.cancelChecksField)
        cancel->setCancel(false);
    const int buttonRow = form.groupBottom + 5;
    gui::placeInUnits(*ok, buttonRow, form.okColumn, 50, 17);
    gui::placeInUnits(*cancel, buttonRow, form.cancelColumn, 50, 17);
    dialog.Activate();
    return saved;
}

} // namespace vz::reports
