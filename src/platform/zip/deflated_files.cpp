#include "platform/zip/deflated_files.h"

#include "platform/io/file_error.h"
#include "platform/io/file_handle.h"

#include <algorithm>
#include <thread>

#include <zlib.h>

namespace vz::zip {

namespace {

constexpr std::uint64_t kBlock = 1 << 20;
constexpr std::uint64_t kPrimer = 32 * 1024; // deflate's window

// Reads exactly `length` bytes at `offset`; false when the file is shorter or unreadable.
bool readAt(const std::filesystem::path& path, std::uint64_t offset, std::string& out, std::uint64_t length)
{
    try {
        const io::FileHandle file = io::FileHandle::open(path);
        out.resize(length);
        return file.readAt(offset, out.data(), length) == length;
    } catch (const io::FileError&) {
        return false;
    }
}

} // namespace

DeflatedBlock deflateBlock(std::string_view primer, std::string_view data, bool last)
{
    DeflatedBlock block;
    block.length = data.size();
    block.crc = static_cast<std::uint32_t>(
        crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), data.size()));
    z_stream stream{};
    // Raw deflate (no zlib header) with the memory level libzip uses, as every ZIP member.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return block;
    if (!primer.empty())
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(primer.data()), static_cast<uInt>(primer.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    block.bytes.resize(deflateBound(&stream, data.size()) + 64);
    std::size_t written = 0;
    int result = Z_OK;
    for (;;) {
        if (written == block.bytes.size())
            block.bytes.resize(block.bytes.size() * 2);
        stream.next_out = reinterpret_cast<Bytef*>(block.bytes.data() + written);
        stream.avail_out = static_cast<uInt>(block.bytes.size() - written);
        result = deflate(&stream, flush);
        written = block.bytes.size() - stream.avail_out;
        if (result == Z_STREAM_ERROR || result == Z_STREAM_END || (!last && stream.avail_out > 0))
            break;
    }
    deflateEnd(&stream);
    block.bytes.resize(written);
    block.whole = result != Z_STREAM_ERROR && (last ? result == Z_STREAM_END : true);
    return block;
}

DeflatedFiles::DeflatedFiles(std::vector<File> files) : files_(std::move(files)), taken_(files_.size(), 0)
{
    first_.push_back(0);
    for (std::size_t f = 0; f < files_.size(); ++f) {
        // An empty file is one empty block: its stream still has to end.
        const std::size_t count = std::max<std::uint64_t>(1, (files_[f].size + kBlock - 1) / kBlock);
        fileOf_.insert(fileOf_.end(), count, f);
        first_.push_back(first_.back() + count);
    }
    blocks_.resize(first_.back());
}

DeflatedFiles::~DeflatedFiles() = default;

void DeflatedFiles::start()
{
    const std::size_t ahead = 4 * std::max(1u, std::thread::hardware_concurrency());
    jobs_ = std::make_unique<OrderedJobs>(blocks_.size(), ahead, [this](std::size_t block) { deflate(block); });
}

void DeflatedFiles::deflate(std::size_t block)
{
    const std::size_t file = fileOf_[block];
    const std::uint64_t offset = (block - first_[file]) * kBlock;
    const std::uint64_t length = std::min(kBlock, files_[file].size - offset);
    const std::uint64_t primer = std::min(kPrimer, offset);
    std::string bytes;
    if (!readAt(files_[file].path, offset - primer, bytes, primer + length))
        return;
    const std::string_view all(bytes);
    blocks_[block] = deflateBlock(all.substr(0, primer), all.substr(primer), block + 1 == first_[file + 1]);
}

DeflatedBlock DeflatedFiles::next(std::size_t file)
{
    const std::size_t block = first_[file] + taken_[file]++;
    jobs_->take(block);
    return std::move(blocks_[block]);
}

} // namespace vz::zip
