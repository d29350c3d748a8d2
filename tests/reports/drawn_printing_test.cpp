// The object path's books printed on the queues of a print scheduler of the
// test's own and to a PDF file: the character cell measured on what the
// queue's device received (pdftotext -bbox) is NTAM printer pixels of that
// printer's resolution; an instance prints with its options; a refusing
// queue's answer comes back.
#include "platform/print/cups_queue.h"
#include "platform/print/print_script.h"
#include "reports/check_copy.h"
#include "reports/official_book.h"
#include "report_book_helper.h"
#include "session/sessao.h"
#include "support/private_cups.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vz::reports::test {
namespace {

struct Word {
    double xMin, yMin, xMax;
    QString text;
};

// The words of the PDF's first page with their boxes, in points.
std::vector<Word> firstPageWords(const QString& pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("1"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(30000));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (const auto& m : word.globalMatch(QString::fromUtf8(tool.readAllStandardOutput())))
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    return words;
}

double pageWidth(const QString& pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(tool.waitForFinished(30000));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x)"))
                                          .match(QString::fromUtf8(tool.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

// The distance in points from the first entry's date to its sequence number,
// the next text on its row.
double dateToSequence(const std::vector<Word>& words)
{
    static const QRegularExpression date(QStringLiteral(R"(^\d\d/\d\d/\d{4}$)"));
    for (const Word& d : words) {
        if (!date.match(d.text).hasMatch())
            continue;
        for (const Word& s : words)
            if (s.text == QStringLiteral("000001") && std::abs(s.yMin - d.yMin) < 1)
                return s.xMin - d.xMin;
    }
    return 0;
}

class DrawnPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cups_.skipReason().isEmpty())
            GTEST_SKIP() << "cannot run a private print scheduler: " << cups_.skipReason().toStdString();
        ReportBook::addEntries({{"20160201", "E", 150025, "001", "001", "NOTA 12", ""},
                                {"20160202", "S", 5000, "002", "001", "", ""}});
        book_.open();
    }

    // The book drawn on the current printer and printed there: empty, or the refusal.
    static QString printBook(bool official)
    {
        BookState state = official ? startOfficialBook(entries::test::day("20160201"),
                                                       entries::test::day("20160229"), 0)
                                   : startCheckCopy(entries::test::day("20160201"), entries::test::day("20160229"));
        print::TPrinter prn(QStringLiteral("Livro"));
        if (!(official ? drawOfficialBook(prn, state) : drawCheckCopy(prn, state)))
            return QStringLiteral("not drawn");
        return prn.print();
    }

    static print::PrinterDevice queue(const QString& name)
    {
        const std::optional<print::QueueInfo> info = print::queueInfo(name);
        return info ? print::PrinterDevice{name, info->makeAndModel, info->deviceUri, {}, info->resolution}
                    : print::PrinterDevice{name, {}, {}, {}, 0};
    }

    QString file(const char* name) const { return QString::fromStdString((book_.root() / name).string()); }

    vz::test::PrivateCups cups_;
    ReportBook book_;
};

TEST_F(DrawnPrintingTest, CellIsNtamPixelsOfThePrintersResolution)
{
    const struct {
        const char* queue; // none: a PDF file
        bool official;
        int dpi;
        int ntam;
    } cases[] = {
        {vz::test::PrivateCups::kLaser300Queue, true, 300, 18}, {vz::test::PrivateCups::kLaserQueue, true, 600, 36},
        {nullptr, true, 600, 36},                           {vz::test::PrivateCups::kLaser300Queue, false, 300, 18},
        {vz::test::PrivateCups::kLaserQueue, false, 600, 35},   {nullptr, false, 600, 35},
    };
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 %2").arg(c.queue ? c.queue : "PDF", c.official ? "oficial" : "conferencia");
        SCOPED_TRACE(what.toStdString());
        const QString pdf = file("recebido.pdf");
        print::PrintScript printers(c.queue ? queue(QString::fromLatin1(c.queue))
                                            : print::PrinterDevice{{}, {}, pdf, pdf, print::kPdfResolution});
        ASSERT_EQ(printBook(c.official), QString());
        EXPECT_EQ(session::Sessao::NTAM.integer(), c.ntam);
        if (c.queue) {
            QByteArray received;
            ASSERT_TRUE(cups_.waitForJobs(received));
            ASSERT_TRUE(received.startsWith("%PDF")) << received.left(40).toStdString();
            QFile out(pdf);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(received);
        }
        const std::vector<Word> words = firstPageWords(pdf);
        // Official book: the date at column 4, the number at 15; check copy: 2 and 14.
        const int cells = c.official ? 11 : 12;
        EXPECT_NEAR(dateToSequence(words) / cells, c.ntam * 72.0 / c.dpi, 0.01);
        // The rules end on the paper.
        const double width = pageWidth(pdf);
        ASSERT_GT(width, 500);
        double right = 0;
        for (const Word& w : words)
            right = std::max(right, w.xMax);
        EXPECT_LE(right, width);
        EXPECT_GT(right, width - 72); // reaching the printable area's right edge
        QFile::remove(pdf);
    }
}

TEST_F(DrawnPrintingTest, AnInstancePrintsOnItsQueueWithItsOptions)
{
    print::PrintScript printers(queue(QString::fromLatin1(vz::test::PrivateCups::kLaserQueue) + u'/'
                                      + QString::fromLatin1(vz::test::PrivateCups::kTwoCopies)));
    ASSERT_EQ(printBook(true), QString());
    QByteArray received;
    ASSERT_TRUE(cups_.waitForJobs(received));
    EXPECT_TRUE(received.startsWith("%PDF"));
    const vz::test::PrivateCups::Job job = vz::test::PrivateCups::lastJob();
    EXPECT_EQ(job.queue, QString::fromLatin1(vz::test::PrivateCups::kLaserQueue));
    EXPECT_EQ(job.copies, 2);
}

TEST_F(DrawnPrintingTest, RefusingQueueAnswersWithItsReason)
{
    print::PrintScript printers(queue(QString::fromLatin1(vz::test::PrivateCups::kRefusing)));
    EXPECT_NE(printBook(true), QString());
    QByteArray received;
    ASSERT_TRUE(cups_.waitForJobs(received));
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
} // namespace vz::reports::test
