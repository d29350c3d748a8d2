#include "platform/table/index_write.h"

namespace vz::table {

IndexWrite::IndexWrite(std::vector<CdxFile*> files) : files_(std::move(files))
{
    try {
        // Every lock before any mark: a refused lock leaves nothing behind.
        for (; begun_ < files_.size(); ++begun_)
            files_[begun_]->beginWrite();
        for (CdxFile* file : files_)
            file->markWriting();
    } catch (...) {
        abandonFrom(0);
        throw;
    }
}

IndexWrite::~IndexWrite() { abandonFrom(0); }

void IndexWrite::finish()
{
    std::size_t i = 0;
    try {
        for (; i < begun_; ++i)
            files_[i]->endWrite();
    } catch (...) {
        // That file's bracket ended with its error; the others stay marked too.
        abandonFrom(i + 1);
        throw;
    }
    begun_ = 0;
}

void IndexWrite::abandonFrom(std::size_t first) noexcept
{
    for (std::size_t i = first; i < begun_; ++i) {
        try {
            files_[i]->abandonWrite();
        } catch (...) {
            // Nothing of it is written; its mark, if any, stays.
        }
    }
    begun_ = 0;
}

} // namespace vz::table
