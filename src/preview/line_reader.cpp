#include "preview/line_reader.h"

namespace vz::preview {
namespace {

constexpr qint64 kBlock = 1 << 20;

} // namespace

bool LineReader::open(const QString& fileName)
{
    file_.setFileName(fileName);
    block_.clear();
    at_ = 0;
    done_ = false;
    return file_.open(QIODevice::ReadWrite);
}

bool LineReader::fill()
{
    block_ = file_.read(kBlock);
    at_ = 0;
    return !block_.isEmpty();
}

bool LineReader::readLine(QByteArray& line)
{
    if (done_)
        return false;
    line.clear();
    bool lastCr = false; // the byte before is a CR, which with an LF ends the line
    bool crKept = false; // that CR is the line's last byte (not cut off)
    for (;;) {
        if (at_ >= block_.size() && !fill()) {
            done_ = true; // a last line without CR LF, or the empty file's one line
            return true;
        }
        const char c = block_[at_++];
        if (c == '\n' && lastCr) {
            if (crKept)
                line.chop(1);
            done_ = at_ >= block_.size() && !fill();
            return true;
        }
        lastCr = c == '\r';
        crKept = false;
        if (line.size() < kMaxLine) {
            line += c;
            crKept = lastCr;
        }
    }
}

} // namespace vz::preview
