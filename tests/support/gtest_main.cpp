// GoogleTest entry for our test programs: a QApplication exists for the whole
// run (offscreen under ctest) so that code using Qt objects can be tested.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
