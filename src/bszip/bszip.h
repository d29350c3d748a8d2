/* The zip library of the DLL folder ("bszip.dll"): a C interface over libzip
 * that the program loads at run time, calls and unloads again.
 *
 * Texts are UTF-8; paths are paths of this system. The library keeps one
 * archive in hand between calls (the one being read, or the one being built),
 * so a caller that makes several calls keeps the library loaded meanwhile.
 *
 * Results: an integer result of -1 and a text result that is not empty tell
 * a failure, whose text zGetLastErrorAsText() repeats. A text result stays
 * valid until the next call into the library. Members and ordered files are
 * counted from 0. */
#ifndef BSZIP_H
#define BSZIP_H

#include <stdint.h>

#if defined(BSZIP_BUILDING)
#define BSZIP_API __attribute__((visibility("default")))
#else
#define BSZIP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Opens an existing archive for reading, dropping the one in hand. 0, or -1. */
BSZIP_API int32_t zOpenZipFile(const char* archive);
/* Drops the archive in hand (a new one not yet compressed is not written). 0. */
BSZIP_API int32_t zCloseZipFile(void);
/* Members of the archive opened for reading, or files ordered for the new
 * one; -1 when no archive is in hand. */
BSZIP_API int32_t zGetTotalFiles(void);
/* The member's (or ordered file's) stored name; "" when there is none. */
BSZIP_API const char* zGetFileName(int32_t index);
/* The member's size unpacked (an ordered file's size on disk); -1 when there
 * is none or it does not fit in 31 bits. */
BSZIP_API int32_t zGetFileSize(int32_t index);
/* What the last failing call said; "" after a call that succeeded. */
BSZIP_API const char* zGetLastErrorAsText(void);
/* How the last zCompressFiles or zExtractAll went for its index-th file:
 * "ok" or "skipped: " and the reason; "" when there is no such file. */
BSZIP_API const char* zGetLastOperResult(int32_t index);
/* Begins a new archive of that name, with no file ordered yet; nothing is
 * written before zCompressFiles. */
BSZIP_API const char* zCreateNewZip(const char* archive);
/* Orders a file for the new archive under `storedName` (empty: the file's own
 * name). A name ordered before is refused, or replaced when `replace` is not 0.
 * Stored names use "/" between folders and never leave the archive's root. */
BSZIP_API const char* zOrderFile(const char* path, const char* storedName, int32_t replace);
/* Extracts members `first` to `first + count - 1` (count 0 or below: to the
 * last) of the archive below `folder` (empty: the working folder), keeping
 * their folders when `keepFolders` is not 0. An existing file is replaced
 * only when `overwrite` is not 0. A member whose name would leave the folder
 * or pass through a link is never written. Each member is written beside its
 * target into a scratch file made afresh under a name no one can guess (never
 * an existing file, never through a link), no further than the size its
 * entry declares (a member that inflates past it is damaged), and takes its
 * target's name only once whole with its checksum checked; a member refused
 * leaves nothing behind. Goes on after a member that fails unless
 * `stopAtFailure` is not 0. The number of members written, or -1 when the
 * archive cannot be read or `first` is out of range. */
BSZIP_API int32_t zExtractAll(const char* archive, const char* folder, int32_t overwrite, int32_t keepFolders,
                              int32_t stopAtFailure, int32_t first, int32_t count);
/* Writes the ordered files into the archive named here (empty: the one of
 * zCreateNewZip), deflated at `level` (1 to 9; 0 stores them unpacked).
 * Relative paths are read below `folder` (empty: the working folder). An
 * existing archive file is replaced only when `overwrite` is not 0. A file
 * that cannot be read, or the archive itself, is skipped, or fails the whole
 * call when `stopAtMissing` is not 0. `comment` (may be empty) becomes the
 * archive's comment; `reserved` must be 0. The archive is written whole or
 * not at all. */
BSZIP_API const char* zCompressFiles(const char* archive, const char* folder, int32_t level, int32_t overwrite,
                                     int32_t stopAtMissing, const char* comment, int32_t reserved);

#ifdef __cplusplus
}
#endif

#endif
