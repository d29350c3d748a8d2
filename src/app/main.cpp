// The program's entry: a Qt application around the shell's start-up.
#include "shell/main_routine.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vz::shell::MAIN();
    return 0;
}
