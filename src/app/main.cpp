// The program's entry: a Qt application around the shell's start-up, with the
// crash handler installed before it.
#include "crash/crash_handler.h"
#include "platform/gui/qt_translations.h"
#include "platform/gui/window_images.h"
#include "shell/main_routine.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

namespace {

// The exit code of a start without a graphical session.
constexpr int kNoGraphicalSession = 2;

// Qt's window system plug-in aborts the process when it finds no display: the
// program tells the operator first. A platform chosen by its variable or on
// the command line is left to Qt.
bool graphicalSessionFound(int argc, char** argv)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (!graphicalSessionFound(argc, argv)) {
        std::fputs("Vazezar Edura Duvav precisa de uma sessão gráfica: nem DISPLAY nem WAYLAND_DISPLAY estão "
                   "definidas. Inicie o programa dentro da área de trabalho.\n",
                   stderr);
        return kNoGraphicalSession;
    }
    vz::gui::keepWindowImagesInProcess();
    QApplication app(argc, argv);
    vz::gui::loadQtTranslations();
    vz::crash::ERRORSYS();
    try {
        vz::shell::MAIN();
    } catch (...) {
        vz::crash::ERRORDIALOG(std::current_exception());
    }
    return 0;
}
