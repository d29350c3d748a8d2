#include "platform/io/piece_reads.h"

#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vz::io {
namespace {

constexpr std::size_t kBatch = 128;

// The rest of a piece from `from` on, by plain reads.
bool readRest(int fd, PieceRead& piece, std::size_t from)
{
    piece.got = from;
    while (piece.got < piece.length) {
        const ssize_t n = ::pread(fd, piece.data + piece.got, piece.length - piece.got,
                                  static_cast<off_t>(piece.offset + piece.got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        piece.got += static_cast<std::size_t>(n);
    }
    return true;
}

// One context a thread, made at its first batch and ended with the thread;
// none when the kernel refuses one (the plain reads then serve).
class AioContext {
public:
    ~AioContext()
    {
        if (context_ != 0)
            ::syscall(SYS_io_destroy, context_);
    }
    // A context the kernel no longer knows (in a process forked from the
    // one that made it): the plain reads serve from now on.
    void forget() { context_ = 0; }
    aio_context_t get()
    {
        if (!tried_) {
            tried_ = true;
            if (::syscall(SYS_io_setup, static_cast<unsigned>(kBatch), &context_) != 0)
                context_ = 0;
        }
        return context_;
    }

private:
    bool tried_ = false;
    aio_context_t context_ = 0;
};

thread_local AioContext aio;

// Up to kBatch pieces: submitted together, then their completions awaited.
bool readBatch(int fd, std::span<PieceRead> pieces, aio_context_t context)
{
    iocb blocks[kBatch];
    iocb* pointers[kBatch];
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::memset(&blocks[i], 0, sizeof blocks[i]);
        blocks[i].aio_data = i;
        blocks[i].aio_lio_opcode = IOCB_CMD_PREAD;
        blocks[i].aio_fildes = static_cast<std::uint32_t>(fd);
        blocks[i].aio_buf = reinterpret_cast<std::uintptr_t>(pieces[i].data);
        blocks[i].aio_nbytes = pieces[i].length;
        blocks[i].aio_offset = static_cast<std::int64_t>(pieces[i].offset);
        pointers[i] = &blocks[i];
    }
    long submitted = ::syscall(SYS_io_submit, context, static_cast<long>(pieces.size()), pointers);
    if (submitted < 0) {
        if (errno == EINVAL || errno == ENOSYS)
            aio.forget();
        submitted = 0;
    }
    std::size_t done = 0;
    bool ok = true;
    io_event events[kBatch];
    while (done < static_cast<std::size_t>(submitted)) {
        const long n = ::syscall(SYS_io_getevents, context, 1L, static_cast<long>(submitted) - static_cast<long>(done),
                                 events, nullptr);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false; // the submitted reads' buffers may still be written: give up on them all
        }
        for (long e = 0; e < n; ++e) {
            PieceRead& piece = pieces[events[e].data];
            if (events[e].res < 0)
                ok = false;
            else if (static_cast<std::size_t>(events[e].res) < piece.length)
                ok = readRest(fd, piece, static_cast<std::size_t>(events[e].res)) && ok; // at the end, or cut short
            else
                piece.got = piece.length;
        }
        done += static_cast<std::size_t>(n);
    }
    for (std::size_t i = static_cast<std::size_t>(submitted); i < pieces.size(); ++i)
        ok = readRest(fd, pieces[i], 0) && ok;
    return ok;
}

} // namespace

bool readPieces(int fd, std::span<PieceRead> pieces, PieceReadWay way)
{
    const aio_context_t context = way == PieceReadWay::Batched && pieces.size() > 1 ? aio.get() : 0;
    bool ok = true;
    if (context == 0) {
        for (PieceRead& piece : pieces)
            ok = readRest(fd, piece, 0) && ok;
        return ok;
    }
    for (std::size_t at = 0; at < pieces.size(); at += kBatch)
        ok = readBatch(fd, pieces.subspan(at, std::min(kBatch, pieces.size() - at)), context) && ok;
    return ok;
}

} // namespace vz::io
