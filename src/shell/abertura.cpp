#include "shell/abertura.h"

#include "data/company_password.h"
#include "data/session_folders.h"
#include "data/shared_table.h"
#include "data/table_defs.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/btnbmp.h"
#include "registers/lookup_dialog.h"
#include "platform/gui/button.h"
#include "platform/gui/dialog.h"
#include "platform/gui/group.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/say.h"
#include "platform/gui/window.h"
#include "platform/net/name_lookup.h"
#include "platform/net/socket_layer.h"
#include "platform/os/paths.h"
#include "platform/os/sound.h"
#include "platform/table/engine.h"
#include "platform/text/codepage.h"
#include "platform/web/web_panel.h"
#include "registers/company_lookup.h"
#include "session/corget.h"
#include "shell/icone.h"
#include "site/isconnected.h"
#include "shell/likebox.h"
#include "upkeep/index_routines.h"
#include "upkeep/program_end.h"
#include "upkeep/structure_routines.h"
#include "shell/menu1.h"
#include "session/sessao.h"
#include "session/texts.h"

#include <QFont>
#include <QHostInfo>

#include <chrono>

namespace vz::shell {

namespace {

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

QString dialogTitle()
{
    return QStringLiteral("Vazezar Edura Duvav - Quarmivente Informatica - Versão:") + session::Sessao::TVER.get();
}

gui::Binding<gui::GetValue> companyNumberBinding()
{
    return {[] { return gui::GetValue(session::Sessao::VNUMREMP.get()); },
            [](const gui::GetValue& value) { session::Sessao::VNUMREMP.set(std::get<QString>(value)); }};
}

// The number field, the magnifier, the name and Ok, laid out from `origin`
// inside `parent`; all in Courier New.
void addCompanyControls(gui::TDialog& dialog, QWidget& parent, QPoint origin, bool& confirma)
{
    const QFont courier(QStringLiteral("Courier New"));
    auto* number = new session::CorGet(&parent, QStringLiteral("ONUMREMP"), companyNumberBinding(), QStringLiteral("99"));
    auto* name = new gui::TSay(&parent, QStringLiteral("ORASOEMP"), [] { return session::Sessao::VRASOEMP.get(); });
    const registers::LookupCaller caller = companyCaller(number, name);
    number->setValid([caller] {
        if (!blank(session::Sessao::VNUMREMP.get()))
            registers::CHECKEMP(caller);
        else
            registers::PESQEMP(true, caller);
        return true;
    });
    auto* magnifier = registers::magnifierButton(&parent, QStringLiteral("lupa2"),
                                                 [caller] { registers::PESQEMP(true, caller); });
    auto* ok = new gui::TButton(&parent, QStringLiteral("&Ok"), [&dialog, &confirma] {
        confirma = true;
        dialog.End(true);
    });
    ok->setWhen([] { return !blank(session::Sessao::USUARIO.get()); });

    for (QWidget* control : {static_cast<QWidget*>(number), static_cast<QWidget*>(name),
                             static_cast<QWidget*>(ok)})
        control->setFont(courier);
    number->setGeometry(origin.x(), origin.y(), 30, 20);
    magnifier->setGeometry(origin.x() + 33, origin.y() + 2, 20, 18);
    name->setGeometry(origin.x() + 58, origin.y(), 180, 20);
    ok->setGeometry(origin.x() + 242, origin.y(), 30, 20);
}

// The picture's width, and the web panel's place beside it.
constexpr int kPictureWidth = 281;
constexpr QRect kWebPanel{kPictureWidth, 0, 151, 210};
constexpr int kNarrowWidth = kPictureWidth + 4;

// The web panel is shown when the maker's web server resolves and its page
// has loaded; otherwise (or when its page cannot be loaded or run) it is
// hidden and the dialog is as wide as the picture again, centred anew. The
// look-up's waits go on handling events, so the dialog can be used, and even
// closed, meanwhile.
void showWebPanelWhenOnline(gui::TDialog& dialog, QWidget& place)
{
    const auto hidePanel = [&dialog, &place] {
        place.hide();
        dialog.resize(kNarrowWidth, dialog.height());
        dialog.centre();
    };
    if (site::ISCONNECTED() && dialog.isVisible() && web::openWebPanel(place, likeboxUrl(), hidePanel))
        return;
    hidePanel();
}

bool runOpeningDialog()
{
    bool confirma = false;
    // Where the web engine cannot run there is no panel: the dialog is as wide as the picture.
    const bool withPanel = web::webPanelAvailable();
    gui::TDialog dialog(dialogTitle(), withPanel ? kWebPanel.right() + 1 : kNarrowWidth, 265, nullptr,
                        QStringLiteral("ABERTURA"));
    dialog.setWindowIcon(programIcon());
    auto* picture = new gui::TBitmap(&dialog, registers::dataFolderFile(QStringLiteral("Abertura.bmp")),
                                     QStringLiteral("Abertura"), true);
    picture->setGeometry(0, 0, kPictureWidth, 200);
    auto* group = new gui::TGroup(&dialog,
                                  QStringLiteral("Digite o Nº da Empresa") + QString(36, QLatin1Char(' ')) +
                                      QStringLiteral("Nº Ip da Maquina:") + TCPIP(),
                                  QStringLiteral("grupo"));
    group->setFont(QFont(QStringLiteral("Courier New")));
    group->setGeometry(4, 204, 276, 56);
    addCompanyControls(dialog, *group, QPoint(4, 26), confirma);
    QWidget* place = nullptr;
    if (withPanel) {
        place = new QWidget(&dialog);
        place->setObjectName(QStringLiteral("webPanel"));
        place->setGeometry(kWebPanel);
    }
    dialog.Activate([&dialog, place] {
        if (place)
            showWebPanelWhenOnline(dialog, *place);
    });
    return confirma;
}

bool runChangeDialog()
{
    bool confirma = false;
    gui::TDialog dialog(dialogTitle(), 590, 390, nullptr, QStringLiteral("MUDAEMPRESA"));
    dialog.setWindowIcon(programIcon());
    gui::setBackgroundBrush(dialog, gui::tiledBrush(registers::dataFolderFile(QStringLiteral("Abertura.bmp"))));
    auto* caption = new gui::TSay(&dialog, QStringLiteral("ip"), [] {
        return QStringLiteral("Digite o Nº da Empresa") + QString(6, QLatin1Char(' ')) +
               QStringLiteral("Nº Ip da Maquina:") + TCPIP();
    });
    caption->setFont(QFont(QStringLiteral("Courier New")));
    caption->setGeometry(5, 155, 440, 20);
    auto* group = new gui::TGroup(&dialog, QString(), QStringLiteral("grupo"));
    group->setGeometry(5, 175, 285, 40);
    addCompanyControls(dialog, *group, QPoint(4, 12), confirma);
    dialog.Activate();
    return confirma;
}

// The password dialog; the flag that its way of closing leaves: false only for " &Sair ".
bool askPassword(QString& typed)
{
    bool goOn = true;
    gui::TDialog dialog(QStringLiteral("Empresa com Senha na Abertura"), 260, 130, nullptr,
                        QStringLiteral("SENHA"));
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    dialog.setFont(arial);
    auto* group = new gui::TGroup(&dialog, QString(), QStringLiteral("grupo"));
    group->setGeometry(5, 5, 250, 80);
    auto* prompt = new gui::TSay(group, QStringLiteral("prompt"), QStringLiteral("Digite a Senha"));
    prompt->setGeometry(10, 12, 120, 20);
    auto* field = new session::CorGet(group, QStringLiteral("VSENHA"), gui::bindGet(typed), QStringLiteral("@!"));
    field->setPassword(true);
    field->setGeometry(10, 40, 120, 22);
    auto* ok = new gui::TButton(&dialog, QStringLiteral(" &Ok "), [&] {
        goOn = true;
        dialog.End(true);
    });
    auto* sair = new gui::TButton(&dialog, QStringLiteral(" &Sair "), [&] {
        goOn = false;
        dialog.End(false);
    });
    sair->setCancel(true);
    ok->setGeometry(60, 95, 60, 26);
    sair->setGeometry(140, 95, 60, 26);
    dialog.Activate();
    return goOn;
}

bool passwordMatches(const QString& number, const QString& typed)
{
    const registers::LookupDef& def = registers::companyLookup();
    std::string stored;
    if (registers::seekCode(def, number))
        stored = registers::selectRegister(def).get(def.passwordField).bytes();
    return data::matches(stored, text::toWindows1252(typed.leftJustified(data::passwordWidth, QLatin1Char(' '))));
}

} // namespace

registers::LookupCaller companyCaller(QWidget* numberControl, QWidget* nameControl)
{
    return {
        .code = {[] { return session::Sessao::VNUMREMP.get(); }, [](const QString& v) { session::Sessao::VNUMREMP.set(v); }},
        .name = {[] { return session::Sessao::VRASOEMP.get(); }, [](const QString& v) { session::Sessao::VRASOEMP.set(v); }},
        .codeControl = numberControl,
        .nameControl = nameControl,
        .hasPassword = [](bool has) { session::Sessao::TEMSENHA.set(has); },
    };
}

bool openCompanyRegister()
{
    if (!data::openSharedWithIndex(data::SEMPRE06(), data::sessionFolders())) {
        gui::MSGINFO(session::kExclusiveInUse, session::kInformation);
        return false;
    }
    return true;
}

bool runCompanyDialog(CompanyDialog kind)
{
    return kind == CompanyDialog::Opening ? runOpeningDialog() : runChangeDialog();
}

bool confirmChosenCompany()
{
    if (!blank(session::Sessao::VNUMREMP.get()))
        registers::CHECKEMP(companyCaller());
    if (blank(session::Sessao::VNUMREMP.get())) {
        gui::MSGINFO(QStringLiteral("Numero está em branco, selecione uma empresa para acessar !!!"), session::kInformation);
        return false;
    }
    return true;
}

bool ENTRADA()
{
    if (!session::Sessao::TEMSENHA.get())
        return true;
    for (;;) {
        QString typed(data::passwordWidth, QLatin1Char(' '));
        const bool goOn = askPassword(typed);
        session::Sessao::TEMSENHA.set(goOn);
        if (!goOn) {
            upkeep::endProgram();
            return false;
        }
        if (passwordMatches(session::Sessao::VNUMREMP.get(), typed))
            return true;
        os::sound::confirmTones();
        gui::MSGINFO(QStringLiteral("Senha digitada não confere !!! "), QStringLiteral("informação"));
    }
}

bool openChosenCompany()
{
    if (!ENTRADA())
        return false;
    session::Sessao::TEMP.set(QStringLiteral("EMP") + session::Sessao::VNUMREMP.get());
    session::Sessao::TMAE.set(QString::fromUtf8(os::kDataFolderName));
    upkeep::CRIADBFF();
    return upkeep::CRIACDXEMP();
}

void ABERTURA1()
{
    session::Sessao::SIS.set(session::kSystemName);
    session::Sessao::TSIS.set(session::kSystemName);
    session::Sessao::USUARIO.set(QStringLiteral("Operador"));

    upkeep::CRIADBFE();
    if (!upkeep::CRIACDX())
        return;
    table::closeAll();
    gui::setConfirm(false);
    if (!openCompanyRegister())
        return;

    session::Sessao::TEMSENHA.set(false);
    session::Sessao::VNUMREMP.set(QStringLiteral("  "));
    session::Sessao::VRASOEMP.set(QString());
    if (runCompanyDialog(CompanyDialog::Opening)) {
        if (!confirmChosenCompany() || !openChosenCompany())
            return;
        MENU1();
    }
    table::closeAll();
}

void ABERTURA2()
{
    table::closeAll();
    gui::setConfirm(false);
    if (!openCompanyRegister())
        return;

    session::Sessao::TEMSENHA.set(false);
    const QString keptNumber = session::Sessao::VNUMREMP.get();
    const QString keptName = session::Sessao::VRASOEMP.get();
    const QString keptFolder = session::Sessao::TEMP.get();
    const auto putBack = [&] {
        session::Sessao::VNUMREMP.set(keptNumber);
        session::Sessao::VRASOEMP.set(keptName);
        session::Sessao::TEMP.set(keptFolder);
    };
    session::Sessao::VNUMREMP.set(QStringLiteral("  "));
    session::Sessao::VRASOEMP.set(QString());

    if (!runCompanyDialog(CompanyDialog::Change)) {
        putBack();
        table::closeAll();
        return;
    }
    if (!confirmChosenCompany()) {
        putBack();
        return;
    }
    // A company whose book cannot be used is not half opened: the current
    // company stays whole while the error is shown.
    try {
        if (!openChosenCompany())
            return;
    } catch (const table::TableError&) {
        putBack();
        throw;
    }
    if (gui::TWindow* window = OWND())
        window->setWindowTitle(mainWindowTitle());
    table::closeAll();
}

QString TCPIP()
{
    using namespace std::chrono_literals;
    if (!net::socketLayerAvailable()) {
        gui::MSGINFO(QStringLiteral("Erro na Autenticação de TCP/IP"), session::kInformation);
        return QStringLiteral("#Error");
    }
    QString address = QStringLiteral("0.0.0.0");
    for (const QHostAddress& candidate : net::lookupHost(QHostInfo::localHostName(), 2s)) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
            address = candidate.toString();
            break;
        }
    }
    return address.leftJustified(15, QLatin1Char(' '));
}

} // namespace vz::shell
