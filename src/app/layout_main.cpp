// Lays out the data folder as an installer would, then exits; files already
// there are left alone. Draws off screen, so it runs without a display.
#include "app/layout/data_layout.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const vz::app::LayoutResult result = vz::app::layDataFolder();
    for (const auto& file : result.failed)
        std::fprintf(stderr, "vazezar_layout: could not write %s\n", file.string().c_str());
    return result.failed.empty() ? 0 : 1;
}
