#pragma once
// The files of a backup deflated at level 9 on the machine's cores. Each
// file is cut in blocks of 1 MB; every block is deflated on its own, primed
// with the 32 KB before it, and all but a file's last end on a byte boundary
// without closing the stream, so a file's blocks joined in order make one
// ordinary deflate stream, as one deflate run over the file would, that any
// reader inflates. The blocks are deflated ahead of the archive's writer,
// which takes them in order.
#include "platform/zip/ordered_jobs.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vz::zip {

// One block's deflated bytes, the checksum and length of its input.
struct DeflatedBlock {
    std::string bytes;
    std::uint32_t crc = 0;
    std::uint64_t length = 0;
    bool whole = false; // false: the file could not be read
};

// Deflates `data` at level 9 with `primer` as the bytes before it; `last`
// ends the stream, otherwise the output ends on a byte boundary with the
// stream left open.
DeflatedBlock deflateBlock(std::string_view primer, std::string_view data, bool last);

class DeflatedFiles {
public:
    struct File {
        std::filesystem::path path;
        std::uint64_t size = 0; // what is deflated: the file's size when it was listed
    };
    explicit DeflatedFiles(std::vector<File> files);
    ~DeflatedFiles();

    // Starts deflating, in the files' order.
    void start();
    std::size_t blockCount(std::size_t file) const { return first_[file + 1] - first_[file]; }
    // The file's next block, waiting for it; the files must be taken in order.
    DeflatedBlock next(std::size_t file);

private:
    void deflate(std::size_t block);

    std::vector<File> files_;
    std::vector<std::size_t> first_;  // each file's first block, then the end
    std::vector<std::size_t> fileOf_; // each block's file
    std::vector<std::size_t> taken_;  // each file's blocks taken
    std::vector<DeflatedBlock> blocks_;
    std::unique_ptr<OrderedJobs> jobs_;
};

} // namespace vz::zip
