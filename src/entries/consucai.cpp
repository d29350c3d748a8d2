#include "entries/consucai.h"

#include "entries/book.h"
#include "entries/date_search.h"
#include "entries/entry_form.h"
#include "entries/filter.h"
#include "entries/form_rows.h"
#include "registers/code_field.h"
#include "entries/history_text.h"
#include "entries/totals.h"
#include "reports/book_reports.h"
#include "platform/gui/browse.h"
#include "platform/gui/layout_units.h"
#include "platform/gui/dialog.h"
#include "platform/gui/get.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/msgget.h"
#include "platform/gui/radmenu.h"
#include "platform/gui/rbtn.h"
#include "platform/os/paths.h"
#include "platform/rows/table_rows.h"
#include "platform/table/engine.h"
#include "platform/table/workarea.h"
#include "platform/text/date_text.h"
#include "platform/text/picture.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <QFont>

#include <memory>

namespace vz::entries {

namespace {

using session::Sessao;

// Dialog units of the screen's layout (Tahoma 8) in pixels.
int dluX(int units) { return units * 3 / 2; }
int dluY(int units) { return units * 13 / 8; }
QRect dluRect(int x, int y, int width, int height) { return {dluX(x), dluY(y), dluX(width), dluY(height)}; }

using session::kInformation;

QFont fixedFont(int pixelHeight)
{
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelHeight);
    return font;
}

// An amount column: the amount of entries of one type, 0 for the others.
QString amountOf(const char* type)
{
    static const text::Picture picture(u"@E 99,999,999.99");
    const table::WorkArea& cai = selectBook();
    const bool ofType = cai.get("TIPOMOV").bytes() == type;
    return picture.formatNumber(ofType ? cai.get("VALORMO").decimal() : text::Decimal());
}

void addColumns(gui::TXBrowse& browse)
{
    browse.AddColumn(QStringLiteral("Data"), 90, Qt::AlignLeft,
                     [] { return text::formatDate(selectBook().get("DATAMOV").date()); });
    browse.AddColumn(QStringLiteral("Cod"), 30, Qt::AlignLeft, [] { return fieldText(selectBook(), "CODIHIS"); });
    browse.AddColumn(QStringLiteral("Histórico e Complemento"), 520, Qt::AlignLeft, MOSTHIST);
    browse.AddColumn(QStringLiteral("Entradas"), 110, Qt::AlignRight, [] { return amountOf("E"); });
    browse.AddColumn(QStringLiteral("Saidas"), 110, Qt::AlignRight, [] { return amountOf("S"); });
}

// The box that shows the totals ("Saldo Final").
void showTotals(const Totals& totals)
{
    static const text::Picture picture(u"@E 999,999,999.99");
    registers::RegisterForm form(QStringLiteral("Saldo Final"), 269, 149, 3, 2, 48, 130, 8, 70);
    form.addShown(QStringLiteral("Entradas"), 10, 55, picture.formatNumber(totals.entra), true);
    form.addShown(QStringLiteral("Saídas"), 22, 55, picture.formatNumber(totals.saida), true);
    form.addShown(QStringLiteral("Saldo em ") + text::formatDate(totals.vdatamov), 34, 55,
                  picture.formatNumber(totals.saldo), true);
    form.runExit(52, 40);
}

// The check copy (1) or the official book (2).
void runReport(int choice)
{
    if (choice == 1)
        reports::CAIXARCO1();
    else if (choice == 2)
        reports::CAIXAROF1();
}

// The dialog DLG_MOVICAIXA.
class MovementScreen : public gui::TDialog {
public:
    MovementScreen() : gui::TDialog(QString(), dluX(618), dluY(400), nullptr, QStringLiteral("DLG_MOVICAIXA"))
    {
        setFixedSize(dluX(618), dluY(400));
        setFont(QFont(QStringLiteral("Tahoma"), 8));
        QPalette tile = palette();
        tile.setBrush(QPalette::Window, QBrush(QColor(236, 233, 216), Qt::Dense6Pattern));
        setPalette(tile);
        setAutoFillBackground(true);

        auto* caption = new gui::TRBtn(this, QStringLiteral("Movimento do Livro Dudud"), QString());
        caption->setObjectName(QStringLiteral("4002"));
        caption->setBorder(gui::NRGB(40, 4, 90), gui::NRGB(202, 228, 255), true);
        caption->setFont(fixedFont(25));
        caption->setFocusPolicy(Qt::NoFocus);
        caption->setGeometry(dluRect(0, 0, 616, 32));

        browse_ = new gui::TXBrowse(this, QStringLiteral("4001"), std::make_unique<rows::TableRows>("cai"));
        browse_->setFont(fixedFont(12));
        browse_->SetColor(gui::kBlack, gui::NRGB(202, 228, 255));
        browse_->setHighlight(gui::kBlack, gui::kWhite);
        browse_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        browse_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        addColumns(*browse_);
        browse_->setGeometry(dluRect(0, 36, 616, 308));

        addButton(10, 4, QStringLiteral("&1.Incluir"), ".\\incluir.bmp", CONSUCAI1INC);
        addButton(11, 56, QStringLiteral("&2.Alterar"), ".\\Alterar.bmp", CONSUCAI1ALT);
        addButton(12, 108, QStringLiteral("&3.Excluir"), ".\\Excluir.bmp", CONSUCAI1EXC);
        addButton(13, 160, QStringLiteral("&4.Totalizar"), ".\\receita.bmp", CONSUCAI1TOT);
        addButton(14, 212, QStringLiteral("&5.Visualizar"), ".\\visualiz.bmp", CONSUCAI1VIS);
        addButton(15, 264, QStringLiteral("&6.Relátorios"), ".\\imprimir.bmp", CONSUCAI1REL);
        addButton(16, 316, QStringLiteral("&7.Selecionar Periodo"), ".\\filtro.bmp", CONSUCAI1FIL);
        addButton(18, 368, QStringLiteral("&8.Pesquisar"), ".\\pesquisa.bmp", CONSUCAI1PES);
        auto* exit = new gui::TRBtn(this, QStringLiteral("&9.Sair"), bitmap(".\\saida.bmp"), [this] { End(true); });
        placeButton(*exit, 17, 420);
    }

    gui::TXBrowse& browse() { return *browse_; }

private:
    static QString bitmap(const char* file) { return QString::fromStdString(os::resolve(file).string()); }

    void placeButton(gui::TRBtn& button, int id, int left)
    {
        button.setObjectName(QString::number(id));
        button.setBorder(gui::NRGB(40, 4, 90), gui::kWhite, true);
        button.setGeometry(dluRect(left, 352, 50, 40));
    }

    // Every operation runs with the browse, then the browse is drawn again.
    void addButton(int id, int left, const QString& caption, const char* file, void (*operation)(gui::TXBrowse&))
    {
        auto* button = new gui::TRBtn(this, caption, bitmap(file), [this, operation] {
            operation(*browse_);
            browse_->Refresh();
        });
        placeButton(*button, id, left);
    }

    gui::TXBrowse* browse_ = nullptr;
};

} // namespace

void CONSUCAI1()
{
    if (!openBookTables()) {
        gui::MSGINFO(session::kExclusiveInUse, kInformation);
        return;
    }
    {
        MovementScreen screen;
        screen.Activate([&screen] { screen.browse().setFocus(); });
    }
    table::closeAll();
}

void CONSUCAI1TOT(gui::TXBrowse& browse)
{
    const Totals totals = totalize();
    showTotals(totals);
    selectBook().goTop();
    browse.Refresh();
}

void CONSUCAI1FIL(gui::TXBrowse& browse)
{
    gui::setConfirm(false);
    Sessao::LSAVE.set(false);
    Sessao::NREC.set(text::Decimal(selectBook().recNo()));
    PeriodFilter filter{today(), today(), QString(3, QLatin1Char(' ')), QString(3, QLatin1Char(' '))};
    QString vnomehis;
    QString vnomecon;

    registers::RegisterForm form(QStringLiteral("Selecionar Periodo dos Lançamentos"), 349, 164, 0, 0, 0, 0, 5, 55);
    addDateRow(form, QStringLiteral("Data Inicial"), QStringLiteral("VDATAINI"), 10, 55, gui::kDateFieldUnits, filter.first)
        ->setValid([&filter] { return !filter.first.isEmpty(); });
    addDateRow(form, QStringLiteral("Data Final"), QStringLiteral("VDATAFIM"), 20, 55, gui::kDateFieldUnits, filter.last)
        ->setValid([&filter] { return !filter.last.isEmpty(); });
    registers::addCodeRow(form, {QStringLiteral("Historico"), QStringLiteral("OCODIHIS"), QStringLiteral("ONOMEHIS"), 30, 85, false},
               registers::historyLookups(), filter.codihis, vnomehis);
    registers::addCodeRow(form, {QStringLiteral("Conta"), QStringLiteral("OCODICON"), QStringLiteral("ONOMECON"), 40, 85, false},
               registers::accountLookups(), filter.codicon, vnomecon);
    const bool ok = form.runOkCancel(52, 5, 55);
    Sessao::LSAVE.set(ok);

    table::WorkArea& cai = selectBook();
    if (ok)
        installFilter(cai, filter);
    else
        removeFilter(cai);
    browse.Refresh();
}

void CONSUCAI1PES(gui::TXBrowse& browse)
{
    const std::uint32_t first = startDateSearch();
    text::Date day;
    if (gui::MSGGET(session::kSearchTitle, QStringLiteral("Digite a Data"), day,
                    registers::dataFolderFile(QStringLiteral("LUPA.BMP"))))
        searchDate(day, first);
    browse.setFocus();
    browse.Refresh();
}

void CONSUCAI1REL(gui::TXBrowse& browse)
{
    int norden = 1;
    Sessao::LSAVE.set(false);
    Sessao::NREC.set(text::Decimal(selectBook().recNo()));
    registers::RegisterForm form(QStringLiteral("Relatorios"), 250, 100, 0, 0, 0, 0, 5, 30);
    auto* choice = new gui::TRadMenu(&form.dialog(), QStringLiteral("NORDEN"), gui::bindVar(norden),
                                     {QStringLiteral("1. Listagem Confêrencia"), QStringLiteral("2. Listagem Oficial")},
                                     84 * registers::kUnit, 9 * registers::kUnit);
    registers::place(*choice, 5, 30, 84, 18); // 80 in the form: the first item's text shows whole
    if (form.runOkCancel(30, 10, 70)) {
        Sessao::LSAVE.set(true);
        runReport(norden);
    }
    table::WorkArea& cai = selectBook();
    cai.ordSetFocus(kOrderHistoryCode);
    cai.goTop();
    browse.Refresh();
}

} // namespace vz::entries
