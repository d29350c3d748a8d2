#pragma once
// Many small positioned reads of one file in a couple of system calls: the
// records of an index leaf lie scattered through the table, and one system
// call a record is most of a shared walk's cost. Linux's asynchronous reads
// are used (on cached files the kernel does them at once, in the submitting
// call); where they cannot be had, plain positioned reads one a piece.
#include <cstddef>
#include <cstdint>
#include <span>

namespace vz::io {

struct PieceRead {
    std::uint64_t offset = 0;
    char* data = nullptr;
    std::size_t length = 0;
    std::size_t got = 0; // bytes the file had there (fewer at its end)
};

enum class PieceReadWay { Batched, OneByOne };

// Reads every piece; false when a read failed (the pieces' got is then not to
// be trusted). OneByOne is the plain way the batched one falls back to.
bool readPieces(int fd, std::span<PieceRead> pieces, PieceReadWay way = PieceReadWay::Batched);

} // namespace vz::io
