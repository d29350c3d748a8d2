// The program's entry: a Qt application around the shell's start-up, with the
// crash handler installed before it.
#include "crash/crash_handler.h"
#include "platform/gui/qt_translations.h"
#include "shell/main_routine.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vz::gui::loadQtTranslations();
    vz::shell::ERRORSYS();
    try {
        vz::shell::MAIN();
    } catch (...) {
        vz::shell::ERRORDIALOG(std::current_exception());
    }
    return 0;
}
