#pragma once
// One change of a table together with the keys that follow it: the index
// files are locked for writing and marked half-written before the table is
// touched, and their marks go only when every key has followed. A writer
// stopped anywhere in between leaves the files flagged for a rebuild, never
// an index that quietly disagrees with its table.
#include "platform/table/cdx_file.h"

#include <vector>

namespace vz::table {

class IndexWrite {
public:
    // Takes each file's write lock (Busy when one is not granted in time, and
    // then none is held and nothing is marked), then marks each.
    explicit IndexWrite(std::vector<CdxFile*> files);
    // Without finish() the change failed: the files stay marked.
    ~IndexWrite();
    IndexWrite(const IndexWrite&) = delete;
    IndexWrite& operator=(const IndexWrite&) = delete;

    // Writes the keys' pages and clears the marks.
    void finish();

private:
    void abandonFrom(std::size_t first) noexcept;

    std::vector<CdxFile*> files_;
    std::size_t begun_ = 0;
};

} // namespace vz::table
