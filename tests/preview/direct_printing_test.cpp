// The direct path: pages written through the raw text printer to a device
// file, here a pseudo terminal in raw mode that the test reads back.
#include "platform/print/print_script.h"
#include "preview/preview_print.h"
#include "support/fake_print_source.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace vz::preview {
namespace {

class Terminal {
public:
    Terminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        device_ = QString::fromLocal8Bit(::ptsname(master_));
        // Opened once in raw mode, so the bytes pass unchanged.
        slave_ = ::open(QFile::encodeName(device_).constData(), O_RDWR | O_NOCTTY);
        termios mode{};
        ::tcgetattr(slave_, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(slave_, TCSANOW, &mode);
    }
    ~Terminal()
    {
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
    }
    const QString& device() const { return device_; }
    QByteArray read()
    {
        QByteArray bytes;
        char buffer[4096];
        pollfd ready{master_, POLLIN, 0};
        while (::poll(&ready, 1, 200) > 0) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString device_;
};

TEST(DirectPrintingTest, PagesGoToTheDeviceThroughTheRawPrinter)
{
    Terminal terminal;
    ASSERT_FALSE(terminal.device().isEmpty());
    print::PrintScript printers(std::nullopt);
    test::FakePrintSource source;
    source.lSpool = false;
    source.cPort = QStringLiteral("  ") + terminal.device() + QStringLiteral("  ");
    source.pages = {"\x12 EMPRESA     \r\n\x0f a\x87o     \r\n\x12\x0c     \r\n", "  SEGUNDA     \r\n\x0c     \r\n"};
    PrintPrv(source, {static_cast<int>(PageChoice::All), 1, 2, {}, 1});

    EXPECT_EQ(terminal.read(), QByteArray("\r\n\x12 EMPRESA\r\n\x0f a\x87o\r\n\x12\x0c" "\r\n  SEGUNDA\r\n\x0c"));
    EXPECT_EQ(source.returnedToShown, 1);
}

TEST(DirectPrintingTest, PortThatIsNoDeviceGetsNothing)
{
    test::TempFolder folder;
    const QString file = QString::fromStdString(folder.file("porta").string());
    QFile(file).open(QIODevice::WriteOnly);
    print::PrintScript printers(std::nullopt);
    test::FakePrintSource source;
    source.lSpool = false;
    source.cPort = file;
    source.pages = {"TEXTO     \r\n\x0c     \r\n"};
    PrintPrv(source, {static_cast<int>(PageChoice::All), 1, 1, {}, 1});
    EXPECT_EQ(QFile(file).size(), 0);
    EXPECT_EQ(QDir(QString::fromStdString(folder.path().string())).entryList(QDir::Files),
              QStringList{QStringLiteral("porta")});
    EXPECT_EQ(source.read, std::vector<int>{1});
}

TEST(DirectPrintingTest, DeviceOfAPort)
{
    test::TempFolder folder;
    const QString file = QString::fromStdString(folder.file("porta").string());
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(deviceOfPort(QStringLiteral("/dev/null")), QStringLiteral("/dev/null"));
    EXPECT_EQ(deviceOfPort(QStringLiteral("file:///dev/null")), QStringLiteral("/dev/null"));
    EXPECT_EQ(deviceOfPort(QStringLiteral("file:/dev/null")), QStringLiteral("/dev/null"));
    EXPECT_EQ(deviceOfPort(QStringLiteral("usb://Maker/Model")), QString());
    EXPECT_EQ(deviceOfPort(QStringLiteral("LPT1:")), QString());
    EXPECT_EQ(deviceOfPort(QStringLiteral("null")), QString());
    EXPECT_EQ(deviceOfPort(file), QString());
}

TEST(PrintPortTest, OwnPortElseTheCurrentPrinters)
{
    print::PrintScript printers(print::PrinterDevice{QStringLiteral("fila"), {}, QStringLiteral(" usb://x "), {}, 180});
    test::FakePrintSource source;
    EXPECT_EQ(printPort(source), QStringLiteral("usb://x"));
    source.cPort = QStringLiteral(" /dev/usb/lp0 ");
    EXPECT_EQ(printPort(source), QStringLiteral("/dev/usb/lp0"));
}

TEST(SpoolFileNameTest, CapitalsAndTxtInTheSameFolder)
{
    EXPECT_EQ(spoolFileName(QStringLiteral("/tmp/Pasta/4529678.dbf")), QStringLiteral("/tmp/Pasta/4529678.TXT"));
    EXPECT_EQ(spoolFileName(QStringLiteral("/tmp/x/1.DBF")), QStringLiteral("/tmp/x/1.TXT"));
}

} // namespace
} // namespace vz::preview
