#include "preview/gtf.h"

namespace vz::preview {
namespace {

constexpr char kE = 5;  // ends a value
constexpr char kG = 7;  // ends the header, the font table and the text
constexpr char kO = 15; // font switch
constexpr char kP = 16; // colour switch
constexpr char kQ = 17; // alignment

const QByteArray kHeader = QByteArray("GTF") + kE + '1' + kG;

struct FontEntry {
    int height;
    int width;
};
// Normal and condensed pitch of the small pair, then of the large pair.
constexpr FontEntry kFonts[] = {{17, 9}, {15, 5}, {15, 10}, {15, 6}};
const QByteArray kFace = QByteArrayLiteral("Courier New");

// The colour as the system writes it: red + 256 * green + 65536 * blue.
QByteArray colourNumber(QColor colour)
{
    return QByteArray::number(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}

QByteArray fontSwitch(int font, const QByteArray& colour)
{
    return kO + QByteArray::number(font) + kE + kP + colour + kE;
}

// Reads the number that runs from `at` to the next end mark; `at` moves past it.
int readNumber(const QByteArray& gtf, qsizetype& at)
{
    const qsizetype end = gtf.indexOf(kE, at);
    const qsizetype stop = end < 0 ? gtf.size() : end;
    const int value = gtf.mid(at, stop - at).toInt();
    at = stop + 1;
    return value;
}

} // namespace

QByteArray Command(const QStringList& values)
{
    QByteArray bytes;
    for (const QString& item : values.join(u',').split(u',')) {
        if (item.isEmpty())
            break;
        if (item.front().isLetter())
            bytes += item.toLatin1();
        else
            bytes += static_cast<char>(item.trimmed().toInt());
    }
    return bytes;
}

GtfPage toGtf(const QByteArray& page, const PageCodes& codes, QColor textColour, bool zoomBefore)
{
    if (page.startsWith(kHeader))
        return {page, zoomBefore};
    const QByteArray colour = colourNumber(textColour);
    const bool zoom = !codes.compress.isEmpty() && page.contains(codes.compress);

    QByteArray gtf = kHeader;
    for (const FontEntry& font : kFonts)
        gtf += kFace + kE + QByteArray::number(font.height) + kE + QByteArray::number(font.width) + kE + "0" + kE +
               "0" + kE + "0" + kE + "0" + kE;
    gtf += kG;
    gtf += kQ + QByteArray("0") + kE;
    gtf += fontSwitch(zoom ? 3 : 1, colour);

    QByteArray body = page;
    // Condensed first: the switches put in begin with the same byte 15.
    if (!codes.compress.isEmpty())
        body.replace(codes.compress, fontSwitch(zoom ? 4 : 2, colour));
    if (!codes.normal.isEmpty())
        body.replace(codes.normal, fontSwitch(zoom ? 3 : 1, colour));
    if (!codes.formFeed.isEmpty())
        body.replace(codes.formFeed, QByteArray());
    gtf += body;
    gtf += kG;
    return {gtf, zoom};
}

QByteArray zoomGtf(QByteArray gtf, bool zoomOn)
{
    const char from[2] = {zoomOn ? '1' : '3', zoomOn ? '2' : '4'};
    for (qsizetype at = gtf.indexOf(kO); at >= 0 && at + 1 < gtf.size(); at = gtf.indexOf(kO, at + 1)) {
        char& font = gtf[at + 1];
        if (font == from[0])
            font = zoomOn ? '3' : '1';
        else if (font == from[1])
            font = zoomOn ? '4' : '2';
    }
    return gtf;
}

GtfDocument parseGtf(const QByteArray& gtf)
{
    GtfDocument document;
    if (!gtf.startsWith(kHeader))
        return document;
    qsizetype at = kHeader.size();
    const qsizetype tableEnd = gtf.indexOf(kG, at);
    if (tableEnd < 0)
        return document;
    const QList<QByteArray> fields = gtf.mid(at, tableEnd - at).split(kE);
    for (qsizetype i = 0; i + 6 < fields.size(); i += 7)
        document.fonts.push_back({fields[i], fields[i + 1].toInt(), fields[i + 2].toInt()});
    at = tableEnd + 1;

    GtfRun run;
    const auto close = [&document, &run] {
        if (!run.text.isEmpty())
            document.runs.push_back(run);
        run.text.clear();
    };
    while (at < gtf.size()) {
        const char c = gtf[at];
        if (c == kG)
            break;
        if (c == kO || c == kP || c == kQ) {
            ++at;
            const int value = readNumber(gtf, at);
            if (c == kQ)
                continue;
            close();
            if (c == kO)
                run.font = value;
            else
                run.colour = QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
            continue;
        }
        run.text += c;
        ++at;
    }
    close();
    return document;
}

} // namespace vz::preview
