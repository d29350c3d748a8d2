#pragma once
// Reads a report text file line by line, as the preview splits it: a line
// ends at CR LF only (a lone CR or LF stays inside it), at most 1024 bytes of
// a line are kept (the rest is skipped), a last line without CR LF is a line,
// and an empty file gives one empty line. The file is read in blocks, so a
// large report never sits in memory whole.
#include <QByteArray>
#include <QFile>

namespace vz::preview {

class LineReader {
public:
    static constexpr qsizetype kMaxLine = 1024;

    // Opens the file for reading and writing, creating it empty when it does
    // not exist. False when it cannot be opened.
    bool open(const QString& fileName);

    // The next line, without its CR LF; false once every line has been read.
    bool readLine(QByteArray& line);

private:
    bool fill();

    QFile file_;
    QByteArray block_;
    qsizetype at_ = 0;
    bool done_ = false;
};

} // namespace vz::preview
