#include "shell/crash_dialog.h"

#include "platform/gui/button.h"
#include "platform/gui/colour.h"
#include "platform/gui/dialog.h"
#include "platform/gui/listbox.h"
#include "platform/gui/say.h"
#include "platform/os/settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace vz::shell {

namespace {

constexpr gui::Colour kMaroon = gui::NRGB(128, 0, 0);
constexpr gui::Colour kNavy = gui::NRGB(0, 0, 128);
constexpr gui::Colour kBackground = gui::NRGB(244, 244, 244);

gui::TSay* say(gui::TDialog& dialog, const QString& text, QRect place, gui::Colour colour)
{
    auto* label = new gui::TSay(&dialog, {}, text);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->SetColor(colour, kBackground);
    return label;
}

} // namespace

void showCrashDialog(const QString& errorLine, const QString& logName, const QStringList& stack)
{
    constexpr int kWidth = 302;
    gui::TDialog dialog(kCrashDialogTitle, kWidth, 290);
    QFont font(QStringLiteral("Ms Sans Serif"));
    font.setPixelSize(10);
    dialog.setFont(font);
    dialog.setStyleSheet(QStringLiteral("QDialog { background-color: rgb(244, 244, 244); }"));

    gui::TSay* description = say(dialog, QStringLiteral("   Descricao: ") + errorLine, {4, 6, kWidth - 8, 30}, gui::kBlack);
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description->setWordWrap(true);
    auto* open = new gui::TButton(&dialog, QStringLiteral("Open File "), [&] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(logName)));
    });
    open->setGeometry(6, 40, 70, 22);
    open->setEnabled(!logName.isEmpty());
    say(dialog, logName.isEmpty() ? kNoFreeCrashLog : QStringLiteral("Arquivo Gerado ") + logName,
        {82, 40, kWidth - 88, 22}, gui::kBlack)
        ->setWordWrap(true);

    QString chosen = stack.isEmpty() ? QString() : stack.front();
    auto* list = new gui::TListBox(&dialog, QStringLiteral("STACK"), gui::bindVar(chosen), stack);
    list->setGeometry(6, 68, kWidth - 12, 120);
    if (!stack.isEmpty())
        list->setCurrentRow(0);

    say(dialog, QStringLiteral("Favor contacte a Quarmivente e Informe o Erro !! "), {6, 194, kWidth - 12, 14}, kMaroon);
    say(dialog, QStringLiteral("Ou nos Envie por E-Mail o arquivo Gerado !! "), {6, 210, kWidth - 12, 14}, kMaroon);
    say(dialog, QStringLiteral("Email:   ") + os::setting(os::Setting::SupportEmail), {6, 228, kWidth - 12, 14}, kNavy);
    say(dialog, QStringLiteral("Telefone:") + os::setting(os::Setting::SupportPhone), {6, 244, kWidth - 12, 14}, kNavy);

    auto* leave = new gui::TButton(&dialog, QStringLiteral("&Sair"), [&] { dialog.End(); });
    leave->setGeometry((kWidth - 70) / 2, 262, 70, 22);
    dialog.Activate();
}

} // namespace vz::shell
