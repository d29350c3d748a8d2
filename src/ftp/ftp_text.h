#pragma once
// The FTP client's text work that needs no connection: what may be sent on
// the control connection, the PORT line, the PASV and PWD replies, the split
// of a listing and the size in a listing line.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace vz::ftp {

// False when the text holds a carriage return, a line feed or a NUL: sent on
// the control connection it would end the command and start another.
bool isSafeFtpArgument(const QString& text);

// "PORT h1,h2,h3,h4,p1,p2" for an IPv4 address and a port.
QString portCommand(const QHostAddress& address, quint16 port);

struct PasvAddress {
    QString ip; // h1.h2.h3.h4 as written
    int port = 0; // 256 * h5 + h6; 0 when the reply gives no port
};
// The address of a "227 Entering Passive Mode (h1,h2,h3,h4,h5,h6)" reply line.
PasvAddress parsePasvReply(const QString& reply);

// The text between the first two double quotes of a reply line (PWD); empty
// when the line has no such pair.
QString quotedText(const QString& reply);

// Lines of a listing: split at CR LF when the text holds one, else at LF;
// each trimmed, NULs removed; text after the last line end is dropped.
QStringList splitListing(const QByteArray& listing);

// The size of the one file a listing line describes: columns 19 to 38 of an
// MS-DOS style line ("12-14-26  06:00PM      3145728 name"), the fifth field of
// a Unix style line ("-rw-r--r-- 1 user group 3145728 Dec 14 18:00 name");
// 0 when it has none.
qint64 listingSize(const QString& line);

} // namespace vz::ftp

namespace vz::ftp {

// The number as text without blanks (4660 gives "4660").
QString NTRIM(qint64 number);

} // namespace vz::ftp
