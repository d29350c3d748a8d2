#pragma once
// How much a server may send before the FTP client ends the session. Far
// above what real servers send (reply lines of a few hundred bytes, banners
// and FEAT replies of a few dozen lines, listing lines of one file name and
// its details), and low enough that a hostile or broken server cannot grow
// the client's memory.
#include <QtGlobal>

namespace vz::ftp {

// Bytes of one reply line without its CR LF.
inline constexpr qsizetype kMaxReplyLine = 8 * 1024;
// Lines and bytes of one reply, a multi-line one included.
inline constexpr qsizetype kMaxReplyLines = 1000;
inline constexpr qsizetype kMaxReplyBytes = 64 * 1024;
// Replies in one session that no command waited for.
inline constexpr int kMaxUnawaitedReplies = 20;
// Bytes of one listing line up to its line feed, and of the whole listing.
inline constexpr qsizetype kMaxListingLine = 16 * 1024;
inline constexpr qsizetype kMaxListingBytes = 32 * 1024 * 1024;
// Bytes taken from a socket at a time, so a bound is checked before more is held.
inline constexpr qsizetype kReadChunk = 64 * 1024;

} // namespace vz::ftp
