#include "shell/menu1.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbar.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/rbtn.h"
#include "platform/gui/ribbon.h"
#include "platform/gui/window.h"
#include "platform/os/paths.h"
#include "platform/os/settings.h"
#include "shell/features.h"
#include "shell/icone.h"
#include "shell/menu_items.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <map>
#include <optional>

namespace vz::shell {
namespace {

gui::TWindow* mainWindow = nullptr;

struct GroupDef {
    const char* caption;
    int width;
    int tab;
};

constexpr GroupDef kGroups[] = {
    {"Manutenção", 300, 1}, {"Processamento", 230, 1}, {"Sair", 100, 1},
    {"Relatorios", 600, 2}, {"Apoio", 600, 3},
};

// A button runs its routine, opens its popup, or (neither) closes the window.
struct ButtonDef {
    const char* group;
    int left;
    const char* caption;
    const char* bitmap;
    const char* routine;
    std::optional<RibbonPopup> popup;
};

const ButtonDef kButtons[] = {
    {"Manutenção", 5, "Livro Dudud", "livrocaixa.bmp", "CONSUCAI1", {}},
    {"Manutenção", 95, "Historico", "historico.bmp", "CONSUHIS1", {}},
    {"Manutenção", 190, "Contas", "contas.bmp", "CONSUCON1", {}},
    {"Processamento", 5, "Copia de Segurança", "copiasegu.bmp", nullptr, RibbonPopup::Copies},
    {"Processamento", 105, "Backup do Periodo", "BackupPer.bmp", nullptr, RibbonPopup::PeriodBackup},
    {"Sair", 5, "Sair", "Desligar.bmp", nullptr, {}},
    {"Relatorios", 5, " Livro Dudud ", "livcai.bmp", nullptr, RibbonPopup::Book},
    {"Relatorios", 100, " Razão Pelo Histórico ", "razaohis.bmp", "CAIXARAZ1", {}},
    {"Relatorios", 195, " Termos ", "termos.bmp", "CAIXARTE1", {}},
    {"Relatorios", 290, " R&esumo Dudud Histórico ", "ResuCaiHis.bmp", "CAIXARES1", {}},
    {"Relatorios", 380, " Resu&mo Dudud Contas ", "ResuCaiCon.bmp", "RESUCON1", {}},
    {"Apoio", 5, "Reorganizar", "Reorganizar.bmp", "INDEXAREMP", {}},
    {"Apoio", 125, "Mudar Empresa", "trocaemp.bmp", "ABERTURA2", {}},
    {"Apoio", 215, "Páginas", "Paginas.bmp", "CAIXAPAG1", {}},
    {"Apoio", 305, "Cadastro Empresa ", "cademp.bmp", "CAIXAEMP1", {}},
    {"Apoio", 415, "Conversor Caracteres", "Conversor.bmp", "CONVCARA1", {}},
};

constexpr int kButtonRow = 16;

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

bool confirmExit()
{
    return gui::MSGYESNO(QStringLiteral("Deseja Sair do Sistema?"), session::kQuestion);
}

void addMessageBar(gui::TWindow& window)
{
    auto* bar = window.setMsgBar(new gui::TMsgBar(&window, os::setting(os::Setting::MsgBarText), true, true));
    const QString version = session::Sessao::TVER.get();
    bar->AddItem(version, bar->fontMetrics().horizontalAdvance(version) + kVersionItemPadding,
                 gui::NRGB(128, 0, 0));
}

void warnLowResolution(QSize screen)
{
    if (screen == QSize(640, 480))
        gui::MSGINFO(QStringLiteral("Resolução da Tela Atual é de 640x480, o sistema requer no mínimo 800x600, "
                                    "o sistema não funcionara adequadamente !!!"),
                     session::kProblems);
}

// The selector picture over the background, stretched to the screen's size.
void addSelectorPicture(gui::TWindow& window, QSize screen)
{
    const QString file = pathText(os::resolve(QLatin1Char('\\') + session::Sessao::TMAE.get() + QStringLiteral("\\seletor.bmp")));
    if (!QFileInfo::exists(file))
        return;
    auto* picture = new gui::TBitmap(window.client(), file, QStringLiteral("seletor"), true);
    picture->setGeometry(QRect(QPoint(0, 0), screen));
}

} // namespace

QString mainWindowTitle()
{
    return session::Sessao::SIS.get() + QStringLiteral(" - ") + session::Sessao::VNUMREMP.get() + QLatin1Char(' ') +
           session::Sessao::VRASOEMP.get();
}

gui::TWindow* OWND() { return mainWindow; }

void MENURIBBON(gui::TWindow& window)
{
    auto* ribbon = window.setRibbon(new gui::TRibbonBar(
        &window, {QStringLiteral("Administrativo"), QStringLiteral("Relatorios"), QStringLiteral("Apoio")}, 160,
        25, 1));
    std::map<QString, gui::TRibbonGroup*> groups;
    gui::TRBtn* first = nullptr;
    for (const GroupDef& def : kGroups) {
        const QString caption = QString::fromUtf8(def.caption);
        groups[caption] = ribbon->AddGroup(def.tab, caption, def.width);
    }
    for (const ButtonDef& def : kButtons) {
        Routine action;
        if (def.routine)
            action = featureAction(def.routine);
        else if (!def.popup)
            action = [&window] { window.End(); };
        const QString bitmap = pathText(os::resolve(QStringLiteral(".\\") + QString::fromUtf8(def.bitmap)));
        gui::TRBtn* button = groups.at(QString::fromUtf8(def.group))
                                 ->AddButton(kButtonRow, def.left, QString::fromUtf8(def.caption), bitmap, action);
        if (def.popup) {
            auto* popup = new gui::TMenu(button);
            addPopupItems(*popup, *def.popup);
            button->setPopup(popup);
        }
        if (!first)
            first = button;
    }
    // The window opens with the first button in the focus: Enter starts it at once.
    first->setFocus(Qt::OtherFocusReason);
}

bool MENU1() { return MENU1(QGuiApplication::primaryScreen()->size()); }

bool MENU1(QSize screen)
{
    gui::TWindow window(mainWindowTitle(), gui::brickBrush());
    window.setWindowIcon(programIcon());
    mainWindow = &window;
    MENURIBBON(window);
    addMessageBar(window);
    warnLowResolution(screen);
    addSelectorPicture(window, screen);
    window.Activate(true, confirmExit);
    mainWindow = nullptr;
    return true;
}

} // namespace vz::shell
