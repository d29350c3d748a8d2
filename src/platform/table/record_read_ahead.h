#pragma once
// The records a work area read ahead for moves in record order, and the
// number of records the file held when last asked. In exclusive use a read
// takes 64 KB of records; in shared use a move's first read takes a few and
// each further read within the moves that follow grows fourfold up to 64 KB.
// Freshness: in shared use what was read serves the following moves for
// kReadFresh (a report's loop), and is read afresh after, so another
// station's change shows to a walk at a person's pace.
#include "platform/table/dbf_file.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace vz::table {

// How long records read together serve a shared walk, read ahead in record
// order or with a leaf's run.
inline constexpr auto kReadFresh = std::chrono::milliseconds(20);

class ReadAhead {
public:
    ReadAhead(const DbfFile& table, bool shared) : table_(table), shared_(shared) {}

    // Puts record recno in `record`: for a move in a direction (+1, -1) from
    // what was read ahead, reading ahead of it when needed; for a move to one
    // record (direction 0) by reading it alone.
    void load(std::uint32_t recno, int direction, std::string& record);
    // Whether the file holds record recno. Records only come and go at the
    // end, and go only by this area's pack: the file size is asked again
    // only past the last record known.
    bool inFile(std::uint32_t recno)
    {
        return recno <= knownCount_ || recno <= (knownCount_ = table_.recordCount());
    }
    // At a move's start: in shared use drops what is older than kReadFresh.
    void dropStale();
    // Drops what was read (a new move, or a write of this area).
    void forget() { count_ = 0; }
    // The file's records changed under this area (its pack).
    void forgetCount() { knownCount_ = 0; }

private:
    const DbfFile& table_;
    bool shared_;
    std::uint32_t knownCount_ = 0; // records the file held when last asked
    std::string records_;
    std::uint32_t first_ = 0;
    std::uint32_t count_ = 0;
    std::chrono::steady_clock::time_point readAt_;
};

} // namespace vz::table
