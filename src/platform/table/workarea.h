#pragma once
// One open table in its work area: record pointer, active order, filter and
// record locks. Every feature reads and writes the tables through this.
#include "platform/table/field_def.h"
#include "platform/table/index_types.h"
#include "platform/table/table_error.h"
#include "platform/table/value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

// A tag to create: its name and key text.
struct TagSpec {
    std::string name;
    std::string keyExpression;
};

class WorkArea {
public:
    virtual ~WorkArea() = default;

    // Identity.
    virtual int number() const = 0;                 // 1-based work area number
    virtual const std::string& alias() const = 0;   // upper case
    virtual const std::filesystem::path& path() const = 0;
    virtual bool isShared() const = 0;

    // Structure. Positions are 1-based; fieldName past the last field gives "".
    virtual const Structure& structure() const = 0;
    virtual std::string fieldName(int position) const = 0;
    virtual std::optional<int> fieldPos(std::string_view name) const = 0;

    // Navigation in the active order (record order without one). Deleted
    // records (while hidden) and filtered records are skipped.
    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    virtual void skip(long count = 1) = 0;
    virtual void goTo(std::uint32_t recno) = 0; // past the last record: eof
    virtual std::uint32_t recNo() const = 0;    // lastRec() + 1 at eof
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual bool found() const = 0;             // outcome of the last seek
    virtual std::uint32_t lastRec() = 0;        // every record, deleted ones included
    virtual bool deleted() const = 0;           // the current record is marked

    // Orders: the tags of the index files added, in file then creation order.
    virtual void ordListAdd(const std::filesystem::path& cdxPath) = 0; // first tag controls
    virtual void ordListClear() = 0;
    virtual void ordSetFocus(int order) = 0;    // 0: record order
    virtual void ordSetFocus(std::string_view tagName) = 0;
    virtual int ordNumber() const = 0;          // 0: record order
    virtual std::vector<TagInfo> orders() const = 0;
    // Creates (or replaces) a tag from key text in the named compound file, or
    // in the table's own same-named file when cdxPath is empty, and makes it
    // the active order.
    virtual void ordCreate(const std::filesystem::path& cdxPath, std::string_view tagName,
                           std::string_view keyExpression) = 0;
    // Creates several tags as ordCreate would one after the other, in one
    // pass over the table; the last becomes the active order.
    virtual void ordCreate(const std::filesystem::path& cdxPath, const std::vector<TagSpec>& tags) = 0;
    // Seeks a key in the active order: an exact key positions on its first
    // record, a shorter character key on the first key it begins; a miss
    // leaves eof() true, unless soft, which stops on the next greater key.
    virtual bool seek(const Value& key, bool soft = false) = 0;

    // Records. Writes need the current record locked (appended or rlock) or
    // exclusive use; otherwise they throw TableError(Usage). A write that
    // reaches the files (commit, any move, a shared append, delete, pack)
    // takes the write lock of the index files whose keys change, marks them
    // half-written, writes the table and then the keys: a writer stopped
    // anywhere in between leaves the index flagged, and the next access,
    // here or in another process, rebuilds it in place. An index lock not
    // granted in time throws TableError(Busy) before anything is written. A
    // write that fails is given up, never made by a later move or the close:
    // the record is as before the change (a blank record appended here is
    // marked deleted or leaves the file), and the caller, told of the
    // failure, decides. Errors about a file name it (TableError::file(), the
    // table or index, never a scratch file); a refusal of the system also
    // says why (TableError::reason()).
    virtual bool append() = 0;       // blank record (with its keys), locked in shared use; refused: NETERR
    virtual Value get(std::string_view field) const = 0; // by name (case-insensitive)
    virtual Value get(int position) const = 0;
    virtual void put(std::string_view field, const Value& value) = 0;
    virtual void commit() = 0;       // the record and its keys reach the files
    virtual bool rlock() = 0;        // one attempt; releases this area's other record locks
    virtual void unlock() = 0;       // releases every lock of this area
    virtual bool flock() = 0;
    virtual bool isLocked(std::uint32_t recno) const = 0;
    virtual void deleteRecord() = 0; // marks the current record
    virtual void pack() = 0;         // exclusive use; removes marked records, rebuilds the tags

    // Filters: hidden records include filtered ones.
    virtual void setFilter(std::string_view expression) = 0; // throws ExpressionError
    // A compiled predicate, keeping the expression text for filterText().
    virtual void setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression) = 0;
    // The same, stating the days the predicate keeps to (none: std::nullopt):
    // it accepts no record whose date field lies outside first..last (both
    // included, days not empty), so a walk in an order whose key begins with that date starts at
    // first and stops after last. A text filter's own conditions on its date
    // fields serve so without it.
    struct FilterDays {
        std::string field;
        Date first, last;
    };
    virtual void setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression,
                           const std::optional<FilterDays>& days) = 0;
    virtual void clearFilter() = 0;
    virtual const std::string& filterText() const = 0;

    // Copies between tables.
    virtual void copyStructure(const std::filesystem::path& target) const = 0;
    // Appends the visible records of another table, fields copied by equal name.
    virtual void appendFrom(const std::filesystem::path& source) = 0;
};

} // namespace vz::table
