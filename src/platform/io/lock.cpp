/*
 * Takes byte-range locks as OFD fcntl locks and whole-file open locks with flock. Each makes one
 * non-blocking attempt, retries EINTR, returns false on a conflict, and throws FileError Io for
 * any other error.
 */
#include "platform/io/lock.h"

#include "platform/io/file_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>

namespace vz::io {
namespace {

int setLock(int fd, LockRange range, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(range.start);
    // A length of 0 would lock to the end of the file, whatever its size; the default LockRange of
    // length 1 covers a single byte.
    fl.l_len = static_cast<off_t>(range.length);
    fl.l_pid = 0; // required by OFD locks
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

bool tryLockRange(int fd, LockRange range, bool exclusive)
{
    if (setLock(fd, range, exclusive ? F_WRLCK : F_RDLCK) == 0)
        return true;
    // A conflicting holder can be reported as either EAGAIN or EACCES, so both mean false.
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw FileError(FileError::Kind::Io, std::string("lock failed: ") + std::strerror(errno));
}

void unlockRange(int fd, LockRange range)
{
    // Any failure to unlock is ignored.
    setLock(fd, range, F_UNLCK);
}

bool tryOpenLock(int fd, bool exclusive)
{
    int rc;
    do {
        rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return true;
    // With LOCK_NB, EWOULDBLOCK means another open file holds a conflicting lock.
    if (errno == EWOULDBLOCK)
        return false;
    throw FileError(FileError::Kind::Io, std::string("open lock failed: ") + std::strerror(errno));
}

} // namespace vz::io
