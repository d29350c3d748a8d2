#include "platform/print/dosprn.h"

#include "platform/os/paths.h"
#include "platform/print/page_text.h"
#include "platform/text/codepage.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::print {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kFormFeed = 12;

QString printerFileName(const QString& name)
{
    if (isDeviceFile(name))
        return name;
    QString upper = name.toUpper();
    if (!upper.contains(u'.') && !upper.contains(QStringLiteral("\\\\")))
        upper += QStringLiteral(".PRN");
    return upper;
}

// The value of a code item as the system reads a number from text: leading
// blanks skipped, then the digits up to the first other character.
char codeByte(const QString& item)
{
    int value = 0;
    for (QChar c : item.trimmed()) {
        if (!c.isDigit())
            break;
        value = (value * 10 + c.digitValue()) & 0xFF;
    }
    return static_cast<char>(value);
}

} // namespace

bool isDeviceFile(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

TDosPrn::TDosPrn(const QString& fileName) : fileName_(printerFileName(fileName))
{
    const std::filesystem::path path = os::resolve(fileName_);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        fd_ = -1;
        lastError_ = errno;
    }
}

TDosPrn::~TDosPrn()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TDosPrn::Command(const QString& codes)
{
    for (const QString& item : codes.split(u',')) {
        if (item.isEmpty())
            break;
        buffer_.push_back(codeByte(item));
    }
}

void TDosPrn::Say(int row, int column, const QString& text)
{
    if (row < row_)
        EndPage();
    if (row == row_ && column < column_)
        buffer_.push_back(kCr); // back to the start of the row; the column stays counted
    for (; row_ < row; ++row_) {
        buffer_.push_back(kCr);
        buffer_.push_back(kLf);
        column_ = 0;
    }
    if (column > column_) {
        buffer_.append(static_cast<std::size_t>(column - column_), ' ');
        column_ = column;
    }
    // Plain ASCII is the same byte in every code page: most report texts go
    // straight into the page without the code page round trip.
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    const std::size_t at = buffer_.size();
    buffer_.resize(at + static_cast<std::size_t>(size));
    char* out = buffer_.data() + at;
    char16_t any = 0;
    for (qsizetype i = 0; i < size; ++i) {
        any |= chars[i];
        out[i] = static_cast<char>(pageChar(chars[i]));
    }
    if (any < 0x80) {
        column_ += static_cast<int>(size);
        return;
    }
    buffer_.resize(at);
    const std::string bytes = text::windows1252ToCp850(text::toWindows1252(pageText(text)));
    buffer_ += bytes;
    column_ += static_cast<int>(bytes.size());
}

void TDosPrn::EndPage()
{
    buffer_.push_back(kFormFeed);
    writeBuffer();
    buffer_.clear();
    row_ = 0;
    column_ = 0;
}

bool TDosPrn::End()
{
    if (row_ + column_ != 0)
        EndPage();
    if (fd_ >= 0 && ::close(fd_) != 0)
        lastError_ = errno;
    fd_ = -1;
    return lastError_ == 0;
}

void TDosPrn::writeBuffer()
{
    if (fd_ < 0)
        return;
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            lastError_ = n < 0 ? errno : EIO;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace vz::print
