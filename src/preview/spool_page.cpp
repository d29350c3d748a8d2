#include "preview/spool_page.h"

namespace vz::preview {
namespace {

constexpr char kFormFeed = 12;
constexpr char kEndOfFile = 26;

QByteArray withoutTrailingBlanks(QByteArray line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == ' ')
        --end;
    line.truncate(end);
    return line;
}

// Cuts a line into pieces of at most kPrintedLineLength: at the last blank
// that fits (the blank itself is dropped), or hard at the length when there is
// none. The blanks the page table added to the line never start a piece of their own.
void appendWrapped(QList<QByteArray>& lines, QByteArray line)
{
    line = withoutTrailingBlanks(line);
    while (line.size() > kPrintedLineLength) {
        const qsizetype blank = line.lastIndexOf(' ', kPrintedLineLength);
        const qsizetype cut = blank > 0 ? blank : kPrintedLineLength;
        lines.append(withoutTrailingBlanks(line.left(cut)));
        line = line.mid(blank > 0 ? cut + 1 : cut);
    }
    lines.append(withoutTrailingBlanks(line));
}

} // namespace

QList<QByteArray> printedLines(const QByteArray& pageText)
{
    QList<QByteArray> lines;
    QList<QByteArray> parts = pageText.split('\n');
    // The line end is CR LF: a part ends a line only when it ends with CR.
    QByteArray line;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        line += parts[i];
        if (i + 1 == parts.size())
            break;
        if (line.endsWith('\r')) {
            line.chop(1);
            appendWrapped(lines, line);
            line.clear();
        } else {
            line += '\n';
        }
    }
    if (!line.isEmpty())
        appendWrapped(lines, line);
    return lines;
}

QByteArray spoolBytes(const QByteArray& pageText)
{
    QByteArray text(" ");
    for (const QByteArray& line : printedLines(pageText))
        text += line + "\r\n";
    qsizetype start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\r'
                                   || text[start] == '\n'))
        ++start;
    text = withoutTrailingBlanks(text.mid(start));
    text.removeIf([](char c) { return c == kFormFeed; });
    text += kFormFeed;
    text += kEndOfFile;
    return text;
}

} // namespace vz::preview
