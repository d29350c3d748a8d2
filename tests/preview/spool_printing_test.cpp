// Spooled printing against a real print scheduler started by the test.
#include "platform/gui/boxscript.h"
#include "platform/print/cups_queue.h"
#include "platform/print/print_script.h"
#include "platform/print/printer_selection.h"
#include "platform/print/queue_job.h"
#include "preview/preview_print.h"
#include "preview/spool_page.h"
#include "support/fake_print_source.h"
#include "support/private_cups.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vz::preview {
namespace {

class SpoolPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cups_.skipReason().isEmpty())
            GTEST_SKIP() << "cannot run a private print scheduler: " << cups_.skipReason().toStdString();
        source_.pages = {"\x12\x12     \r\n EMPRESA UM     \r\n\x0f linha 1     \r\n\x12\x0c     \r\n",
                         " EMPRESA DOIS     \r\n\x0f linha \x87     \r\n\x12\x0c     \r\n",
                         QByteArray(40, ' ') + "TERMO     \r\n\x0c     \r\n"};
        source_.folder = QString::fromStdString(folder_.path().string()) + u'/';
    }

    QStringList leftInFolder() const { return QDir(source_.folder).entryList(QDir::Files); }

    test::PrivateCups cups_;
    test::TempFolder folder_;
    test::FakePrintSource source_;
    gui::BoxScript boxes_;
};

TEST_F(SpoolPrintingTest, EachPageGoesToTheQueueAsItsSpoolBytes)
{
    print::PrintScript printers(print::PrinterDevice{QString::fromLatin1(test::PrivateCups::kQueue), {}, {}, {}, 180});
    PrintPrv(source_, {static_cast<int>(PageChoice::List), 1, 1, QStringLiteral("3,1,9").leftJustified(30), 1});

    QByteArray received;
    ASSERT_TRUE(cups_.waitForJobs(received));
    EXPECT_EQ(received, spoolBytes(source_.pages[2]) + spoolBytes(source_.pages[0]) + QByteArray("\x0c\x1a"));
    EXPECT_TRUE(received.startsWith("TERMO\r\n"));
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_TRUE(leftInFolder().isEmpty()) << leftInFolder().join(u' ').toStdString();
    EXPECT_EQ(source_.returnedToShown, 1);
}

TEST_F(SpoolPrintingTest, TwoCopiesOfEveryPageInTurn)
{
    print::PrintScript printers(print::PrinterDevice{QString::fromLatin1(test::PrivateCups::kQueue), {}, {}, {}, 180});
    PrintPrv(source_, {static_cast<int>(PageChoice::Even), 1, 3, {}, 2});

    QByteArray received;
    ASSERT_TRUE(cups_.waitForJobs(received));
    EXPECT_EQ(received, spoolBytes(source_.pages[1]) + spoolBytes(source_.pages[1]));
}

// An lpoptions instance is its queue with the instance's options: two copies
// asked (the scheduler writes a file device once).
TEST_F(SpoolPrintingTest, AnInstancePrintsOnItsQueueWithItsOptions)
{
    const QString instance =
        QString::fromLatin1(test::PrivateCups::kQueue) + u'/' + QString::fromLatin1(test::PrivateCups::kTwoCopies);
    print::PrintScript printers(print::PrinterDevice{instance, {}, {}, {}, 180});
    PrintPrv(source_, {static_cast<int>(PageChoice::Shown), 1, 3, {}, 1});

    QByteArray received;
    ASSERT_TRUE(cups_.waitForJobs(received));
    EXPECT_EQ(received, spoolBytes(source_.pages[0]));
    const test::PrivateCups::Job job = test::PrivateCups::lastJob();
    EXPECT_EQ(job.queue, QString::fromLatin1(test::PrivateCups::kQueue));
    EXPECT_EQ(job.copies, 2);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(SpoolPrintingTest, RefusedJobIsToldAndEndsTheSending)
{
    print::PrintScript printers(
        print::PrinterDevice{QString::fromLatin1(test::PrivateCups::kRefusing), {}, {}, {}, 180});
    PrintPrv(source_, {static_cast<int>(PageChoice::All), 1, 3, {}, 1});

    ASSERT_EQ(boxes_.shown().size(), 1u);
    const gui::ShownBox& box = boxes_.shown().front();
    EXPECT_EQ(box.kind, gui::BoxKind::Stop);
    EXPECT_EQ(box.title, QStringLiteral("Erro de Impressão"));
    EXPECT_EQ(box.text, print::kPrintRefused); // the scheduler's reason, in English, goes to the log
    EXPECT_EQ(source_.read, std::vector<int>{1});
    EXPECT_TRUE(leftInFolder().isEmpty()) << leftInFolder().join(u' ').toStdString();
    EXPECT_EQ(source_.returnedToShown, 1);
    QByteArray received;
    ASSERT_TRUE(cups_.waitForJobs(received));
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(SpoolPrintingTest, NoQueueAtAllIsTold)
{
    print::PrintScript printers(std::nullopt);
    PrintPrv(source_, {static_cast<int>(PageChoice::Shown), 1, 3, {}, 1});
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown().front().kind, gui::BoxKind::Stop);
    EXPECT_TRUE(leftInFolder().isEmpty());
}

TEST_F(SpoolPrintingTest, CurrentPrinterNamesItsQueueDriverAndPort)
{
    EXPECT_EQ(print::PRNGETNAME(), QString::fromLatin1(test::PrivateCups::kQueue));
    EXPECT_EQ(print::PRNGETDRIVE(), QString::fromLatin1(test::PrivateCups::kMakeAndModel));
    EXPECT_EQ(print::PRNGETPORT(), cups_.deviceUri());
    EXPECT_FALSE(print::queueInfo(QStringLiteral("nao-existe")).has_value());
}

TEST_F(SpoolPrintingTest, EachQueueStatesItsDriversResolution)
{
    const struct {
        const char* queue;
        const char* driver;
        QString port;
        int dpi;
    } cases[] = {
        {test::PrivateCups::kQueue, test::PrivateCups::kMakeAndModel, cups_.deviceUri(), 180},
        {test::PrivateCups::kLaserQueue, "Impressora Laser", cups_.deviceUri(), 600},
        {test::PrivateCups::kLaser300Queue, "Impressora Laser 300", cups_.deviceUri(), 300},
        // An instance is its queue.
        {"vzlaser/copia2", "Impressora Laser", cups_.deviceUri(), 600},
        {"vztexto/copia2", test::PrivateCups::kMakeAndModel, cups_.deviceUri(), 180},
        // No driver: the bytes go as they are.
        {test::PrivateCups::kRawQueue, "Local Raw Printer", QStringLiteral("file:///dev/null"), 0},
    };
    for (const auto& c : cases) {
        const std::optional<print::QueueInfo> info = print::queueInfo(QString::fromLatin1(c.queue));
        ASSERT_TRUE(info.has_value()) << c.queue;
        EXPECT_EQ(info->makeAndModel, QString::fromLatin1(c.driver)) << c.queue;
        EXPECT_EQ(info->deviceUri, c.port) << c.queue;
        EXPECT_EQ(info->resolution, c.dpi) << c.queue;
    }
}

} // namespace
} // namespace vz::preview
