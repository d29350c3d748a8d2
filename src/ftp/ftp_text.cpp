/*
 * String handling for the FTP client's control and listing text; no function here touches a
 * socket, so each result depends only on its arguments.
 */
#include "ftp/ftp_text.h"

#include <QRegularExpression>

namespace vz::ftp {

bool isSafeFtpArgument(const QString& text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}

QString portCommand(const QHostAddress& address, quint16 port)
{
    QString host = address.toString();
    host.replace(u'.', u',');
    // Port 4660 gives the two numbers 18 and 52, since 4660 / 256 is 18 and 4660 % 256 is 52;
    // remove(' ') then strips any blank from the whole text.
    return QStringLiteral("PORT ") + QStringLiteral("%1,%2,%3").arg(host).arg(port / 256).arg(port % 256).remove(u' ');
}

PasvAddress parsePasvReply(const QString& reply)
{
    PasvAddress result;
    const qsizetype open = reply.indexOf(u'(');
    if (open < 0)
        return result;
    const qsizetype close = reply.indexOf(u')', open + 1);
    // Without a closing parenthesis the rest of the line is taken; fewer than six comma-separated
    // items leave both ip and port empty.
    const QStringList numbers = reply.mid(open + 1, close < 0 ? -1 : close - open - 1).split(u',');
    if (numbers.size() < 6)
        return result;
    result.ip = numbers.mid(0, 4).join(u'.').remove(u' ');
    bool highOk = false;
    bool lowOk = false;
    const int high = numbers[4].trimmed().toInt(&highOk);
    const int low = numbers[5].trimmed().toInt(&lowOk);
    // Each of the two port bytes must parse and lie from 0 to 255, else ip is kept and port stays
    // 0; for 18 and 52 the port is 256 * 18 + 52 = 4660.
    if (highOk && lowOk && high >= 0 && high < 256 && low >= 0 && low < 256)
        result.port = 256 * high + low;
    return result;
}

QString quotedText(const QString& reply)
{
    const qsizetype first = reply.indexOf(u'"');
    if (first < 0)
        return {};
    const qsizetype second = reply.indexOf(u'"', first + 1);
    if (second < 0)
        return {};
    return reply.mid(first + 1, second - first - 1);
}

QStringList splitListing(const QByteArray& listing)
{
    // One CR LF anywhere makes CR LF the separator for the whole listing, and any lone LF then
    // stays inside its line.
    const QByteArray end = listing.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype at = listing.indexOf(end, from); at >= 0; at = listing.indexOf(end, from)) {
        QByteArray line = listing.mid(from, at - from);
        line.replace('\0', QByteArray());
        lines.append(QString::fromUtf8(line).trimmed());
        from = at + end.size();
    }
    return lines;
}

qint64 listingSize(const QString& line)
{
    static const QRegularExpression dosLine(QStringLiteral(R"(^\d\d-\d\d-\d\d)"));
    if (dosLine.match(line).hasMatch()) {
        static const QRegularExpression leadingDigits(QStringLiteral(R"(^\d+)"));
        // mid(18, 20) is columns 19 to 38; only their leading digits are read, so a column without
        // digits gives 0.
        return leadingDigits.match(line.mid(18, 20).trimmed()).captured().toLongLong();
    }
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    // A Unix line is split on runs of blanks; the fifth field is the size, and a non-number there
    // gives 0.
    return fields.size() > 4 ? fields[4].toLongLong() : 0;
}

} // namespace vz::ftp

namespace vz::ftp {

QString NTRIM(qint64 number) { return QString::number(number); }

} // namespace vz::ftp
