// The print dialog "Impressão" of the preview: which pages and how many copies.
#include "platform/gui/layout_units.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/radmenu.h"
#include "platform/gui/say.h"
#include "platform/os/sound.h"
#include "platform/print/printer_selection.h"
#include "preview/preview_print.h"

#include <QToolButton>

#include <algorithm>

namespace vz::preview {
namespace {

constexpr int kMaxCopies = 999;
constexpr int kPageListLength = 30;

int whole(const text::Decimal& value) { return static_cast<int>(value.rounded(0).units()); }

QWidget* placed(QWidget* widget, int row, int column, int width, int height)
{
    gui::placeInUnits(*widget, row, column, width, height);
    return widget;
}

void addLabel(QWidget& dialog, const QString& name, const QString& text, int row, int column, int width, int height)
{
    placed(new gui::TSay(&dialog, name, text), row, column, width, height);
}

// The spinner beside the copies field: one more or one less, within 1 to 999.
void addSpinner(QWidget& dialog, text::Decimal& copies, gui::TGet& field, int row, int column)
{
    const auto step = [&copies, &field](int by) {
        copies = text::Decimal(std::clamp(whole(copies) + by, 1, kMaxCopies));
        field.Refresh();
    };
    const auto button = [&dialog](const QString& name, Qt::ArrowType arrow) {
        auto* spin = new QToolButton(&dialog);
        spin->setObjectName(name);
        spin->setArrowType(arrow);
        spin->setFocusPolicy(Qt::NoFocus);
        spin->setAutoRepeat(true);
        return spin;
    };
    QToolButton* up = button(QStringLiteral("nCopiasMais"), Qt::UpArrow);
    QToolButton* down = button(QStringLiteral("nCopiasMenos"), Qt::DownArrow);
    placed(up, row, column, 7, 6);
    placed(down, row + 6, column, 7, 6);
    QObject::connect(up, &QToolButton::clicked, &field, [step] { step(1); });
    QObject::connect(down, &QToolButton::clicked, &field, [step] { step(-1); });
}

} // namespace

void Print(PrintSource& preview)
{
    const int pageCount = preview.pageCount();
    text::Decimal first(1);
    text::Decimal last(pageCount);
    QString list(kPageListLength, u' ');
    text::Decimal copies(1);
    int choice = static_cast<int>(PageChoice::All);

    gui::TDialog dialog(QStringLiteral("Impressão"), 635 - 178, 459 - 129, preview.window(), QStringLiteral("Print"));
    dialog.setFont(preview.font());

    // The form's sizes widened where the texts need it in today's fonts, the
    // controls beside them moved on as far.
    addLabel(dialog, QStringLiteral("Nome"), QStringLiteral("Nome :"), 15, 15, 25, 8);
    addLabel(dialog, QStringLiteral("Tipo"), QStringLiteral("Tipo :"), 24, 15, 25, 8);
    addLabel(dialog, QStringLiteral("Local"), QStringLiteral("Local :"), 33, 15, 25, 8);
    addLabel(dialog, QStringLiteral("cNome"), print::PRNGETNAME(), 15, 42, 170, 8);
    addLabel(dialog, QStringLiteral("cTipo"), print::PRNGETDRIVE(), 24, 42, 170, 8);
    addLabel(dialog, QStringLiteral("cLocal"), print::PRNGETPORT(), 33, 42, 170, 8);

    constexpr int kItemRows = 13; // the page fields stand beside items 5 and 6
    constexpr int kChoiceUnits = 60;
    auto* choices = new gui::TRadMenu(&dialog, QStringLiteral("nOpcao"), gui::bindVar(choice),
                                      {QStringLiteral("&Tudo"), QStringLiteral("&Página atual"),
                                       QStringLiteral("Páginas pa&res"), QStringLiteral("Páginas imp&ares"),
                                       QStringLiteral("&Da página"), QStringLiteral("Pág&inas")},
                                      kChoiceUnits * gui::kLayoutUnit, kItemRows * gui::kLayoutUnit);
    placed(choices, 60, 10, kChoiceUnits, 6 * kItemRows);
    // With one page only "&Tudo" applies.
    choices->setEnabled(pageCount > 1);
    choices->setOnChange([&dialog] { gui::evalWhenAll(dialog); });

    auto* firstField = new gui::TGet(&dialog, QStringLiteral("nPagIni"), gui::bindGet(first),
                                     QStringLiteral("@K 99999"), [&first, &last] {
                                         if (whole(first) >= 1 && first <= last)
                                             return true;
                                         os::sound::beep();
                                         return false;
                                     });
    placed(firstField, 113, 71, 24, 11);
    addLabel(dialog, QStringLiteral("a"), QStringLiteral("a"), 115, 97, 5, 8);
    auto* lastField = new gui::TGet(&dialog, QStringLiteral("nPagFim"), gui::bindGet(last), QStringLiteral("@K 99999"),
                                    [&first, &last, pageCount] {
                                        if (last >= first && whole(last) <= pageCount)
                                            return true;
                                        os::sound::beep();
                                        return false;
                                    });
    placed(lastField, 113, 104, 24, 11);
    auto* listField = new gui::TGet(&dialog, QStringLiteral("cPaginas"), gui::bindGet(list), QStringLiteral("@S!"));
    placed(listField, 126, 71, 57, 11);
    const auto rangeChosen = [&choice] { return choice == static_cast<int>(PageChoice::Range); };
    firstField->setWhen(rangeChosen);
    lastField->setWhen(rangeChosen);
    listField->setWhen([&choice] { return choice == static_cast<int>(PageChoice::List); });
    // Chosen by their Alt+letter, the range and the list take the keys that follow.
    choices->setFocusAfterKey(static_cast<int>(PageChoice::Range), firstField);
    choices->setFocusAfterKey(static_cast<int>(PageChoice::List), listField);

    addLabel(dialog, QStringLiteral("Copias"), QStringLiteral("Número de Cópias :"), 60, 135, 64, 18);
    auto* copiesField = new gui::TGet(&dialog, QStringLiteral("nCopias"), gui::bindGet(copies), QStringLiteral("999"),
                                      [&copies] { return whole(copies) > 0 && whole(copies) <= kMaxCopies; });
    placed(copiesField, 59, 200, 20, 11);
    addSpinner(dialog, copies, *copiesField, 59, 220);

    bool sending = false;
    auto* ok = new gui::TButton(&dialog, QStringLiteral("&Ok"), [&] {
        if (sending)
            return; // a second Ok while the pages go out
        sending = true;
        PrintPrv(preview, {choice, whole(first), whole(last), list, whole(copies)}, &dialog);
        sending = false;
    });
    placed(ok, 150, 115, 50, 11);
    auto* cancel = new gui::TButton(&dialog, QStringLiteral("&Cancelar"), [&dialog] { dialog.End(false); });
    cancel->setCancel(true);
    placed(cancel, 150, 170, 50, 11);

    gui::evalWhenAll(dialog);
    dialog.Activate();
}

} // namespace vz::preview
