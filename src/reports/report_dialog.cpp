#include "reports/report_dialog.h"

#include "platform/gui/binding.h"
#include "platform/gui/btnbmp.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/group.h"
#include "platform/gui/say.h"
#include "shell/corget.h"

#include <QFont>

namespace vz::reports {

bool askReport(const ReportDialog& spec)
{
    gui::TDialog dialog(spec.title, 230, spec.height);
    auto* group = new gui::TGroup(&dialog, QString(), QStringLiteral("grupo"));
    group->setGeometry(3, 2, 110 - 3, spec.groupBottom - 2);

    std::vector<shell::CorGet*> gets;
    int row = 10;
    for (const ReportField& field : spec.fields) {
        auto* say = new gui::TSay(&dialog, field.label, field.label);
        say->setFont(QFont(QStringLiteral("Times New Roman")));
        say->setGeometry(10, row, 70, 10);
        shell::CorGet* get = nullptr;
        if (text::Date* const* date = std::get_if<text::Date*>(&field.value)) {
            text::Date* bound = *date;
            get = new shell::CorGet(&dialog, field.label, gui::bindGet(*bound));
            get->setValid([bound] { return !bound->isEmpty(); });
            get->setGeometry(spec.fieldColumn, row, 33, 10);
        } else {
            get = new shell::CorGet(&dialog, field.label, gui::bindGet(*std::get<text::Decimal*>(field.value)),
                                    QStringLiteral("999"));
            get->setGeometry(spec.fieldColumn, row, 15, 9);
        }
        get->setFont(QFont(QStringLiteral("Arial")));
        gets.push_back(get);
        row += 10;
    }

    bool saved = false;
    const QFont arial(QStringLiteral("Arial"));
    const auto [ok, cancel] = shell::addOkCancela(dialog, gets, saved);
    ok->setFont(arial);
    cancel->setFont(arial);
    const int buttonRow = spec.groupBottom + 5;
    ok->setGeometry(5, buttonRow, 50, 17);
    cancel->setGeometry(60, buttonRow, 50, 17);
    dialog.Activate();
    return saved;
}

} // namespace vz::reports
