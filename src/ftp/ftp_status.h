#pragma once
// The FTP client's statuses: each command sets its "DO" status before it
// sends, and the server's reply moves it to the command's OK or BAD status.
#include <span>

namespace vz::ftp {

enum FtpStatus : int {
    ST_CLOSED = 0,
    ST_CONNECTING = 1,
    ST_CONNECTED = 2,
    ST_CONNECTERR = 3,
    ST_DOCWD = 4,
    ST_DONECWD = 5,
    ST_CWDERROR = 6,
    ST_DOTYPE = 7,
    ST_TYPEOK = 8,
    ST_TYPEBAD = 9,
    ST_DOPORT = 10,
    ST_PORTOK = 11,
    ST_PORTBAD = 12,
    ST_DOSTOR = 13,
    ST_STOROK = 14,
    ST_STORBAD = 15,
    ST_STORDONE = 16,
    ST_DOPASV = 17,
    ST_PASVOK = 18,
    ST_PASVBAD = 19,
    ST_DOQUIT = 20,
    ST_QUITOK = 21,
    ST_QUITBAD = 22,
    ST_DODIR = 23,
    ST_DIROK = 24,
    ST_DIRBAD = 25,
    ST_DIRDONE = 26,
    ST_DIRREADY = 126,
    ST_DOPWD = 27,
    ST_DONEPWD = 28,
    ST_PWDERROR = 29,
    ST_DORENFROM = 30,
    ST_RENFROMOK = 31,
    ST_RENFROMBAD = 32,
    ST_DORENTO = 33,
    ST_RENTOOK = 34,
    ST_RENTOBAD = 35,
    ST_DODELETE = 36,
    ST_DELETEOK = 37,
    ST_DELETEBAD = 38,
    ST_DOMKDIR = 39,
    ST_MKDIROK = 40,
    ST_MKDIRBAD = 41,
    ST_DORETR = 42,
    ST_RETROK = 43,
    ST_RETRBAD = 44,
    ST_RETRDONE = 45,
    ST_DOABOR = 46,
    ST_ABOROK = 47,
    ST_ABORBAD = 48,
    ST_DORMDIR = 49,
    ST_RMDIROK = 50,
    ST_RMDIRBAD = 51,
};

struct FtpStatusName {
    int status;
    const char* name;
};

// Every status with its name, ST_DIRREADY right after ST_DIRDONE.
std::span<const FtpStatusName> ftpStatusNames();

} // namespace vz::ftp
