// The program's entry: a Qt application around the shell's start-up.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
