/*
 * Tests printer selection through a PrintScript, which is built with the default printer (or none)
 * and a queue of dialog answers. Each GETPRINTDC call takes the next answer: a choice returns true
 * and makes that device current, while a cancel or an empty queue returns false and leaves the
 * current printer as it is. PRNGETNAME, PRNGETPORT, PRNGETDRIVE and horizontalResolution report on
 * whichever printer is current. A choice lasts only as long as the script that made it.
 */
#include "platform/print/printer_selection.h"

#include "platform/print/print_script.h"

#include <gtest/gtest.h>

namespace vz::print {
namespace {

// As reported() reads them back, the fields are queue name, driver, port, output file and
// resolution.
const PrinterDevice kLaser{QStringLiteral("laser"), QStringLiteral("Laser 600"), QStringLiteral("usb://laser"), {}, 600};
const PrinterDevice kDots{QStringLiteral("matricial"), QStringLiteral("Dots 9"), QStringLiteral("parallel:/dev/lp0"), {}, 180};
// The PDF choice has no queue name or driver; its port and output file are both the file path.
const PrinterDevice kPdf{{}, {}, QStringLiteral("/tmp/out.pdf"), QStringLiteral("/tmp/out.pdf"), 1200};

struct Reported {
    QString name, port, driver;
    int resolution;
    bool operator==(const Reported&) const = default;
};

// Gathers the four queries on the current printer into one value that can be compared whole.
Reported reported() { return {PRNGETNAME(), PRNGETPORT(), PRNGETDRIVE(), horizontalResolution()}; }

TEST(PrinterSelectionTest, TheDefaultPrinterIsCurrentUntilADialogChoosesAnother)
{
    PrintScript script(kLaser);
    script.choose(kDots).cancel();
    EXPECT_EQ(currentPrinter(), kLaser);
    EXPECT_EQ(reported(), (Reported{"laser", "usb://laser", "Laser 600", 600}));

    EXPECT_TRUE(GETPRINTDC());
    EXPECT_EQ(reported(), (Reported{"matricial", "parallel:/dev/lp0", "Dots 9", 180}));

    // The second queued answer is the cancel.
    EXPECT_FALSE(GETPRINTDC()); // cancelled: the choice stays
    EXPECT_EQ(currentPrinter(), kDots);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0], kLaser);
    EXPECT_EQ(script.shown()[1], kDots); // each dialog opens on the current printer
}

TEST(PrinterSelectionTest, WithoutAnyQueueTheDialogOpensOnThePdfChoice)
{
    PrintScript script(std::nullopt);
    EXPECT_EQ(currentPrinter(), std::nullopt);
    // With no current printer, every query gives an empty string and the resolution is 0.
    EXPECT_EQ(reported(), (Reported{"", "", "", 0}));
    script.choose(kPdf);
    EXPECT_TRUE(GETPRINTDC());
    EXPECT_EQ(script.shown().at(0), std::nullopt);
    EXPECT_EQ(currentPrinter(), kPdf);
    EXPECT_EQ(horizontalResolution(), 1200);
}

TEST(PrinterSelectionTest, AChoiceHoldsOnlyWhereItWasMade)
{
    {
        PrintScript first(kLaser);
        first.choose(kDots);
        ASSERT_TRUE(GETPRINTDC());
    }
    PrintScript second(kLaser);
    EXPECT_EQ(currentPrinter(), kLaser);
    EXPECT_FALSE(GETPRINTDC()); // an empty queue of answers cancels
    EXPECT_EQ(currentPrinter(), kLaser);
}

} // namespace
} // namespace vz::print
