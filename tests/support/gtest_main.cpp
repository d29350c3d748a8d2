// GoogleTest entry for our test programs: a QApplication exists for the whole
// run (offscreen under ctest) so that code using Qt objects can be tested, and
// every index write is followed by the index's structural check.
#include "platform/table/cdx_file.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs the program outside ctest's test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vz::table::checkIndexAfterWrites(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
