#pragma once
// The work area of one open table: a DBF file and the compound index files
// added to it. Its parts own their state and rules: the walk from record to
// record with the current record, the filter and what makes its steps cheap
// (RecordWalk), the locks (RecordLocks) and the change not yet written
// (PendingRecord). The area coordinates them: the orders, the index files
// and the write order.
#include "platform/table/dbf_file.h"
#include "platform/table/expression.h"
#include "platform/table/filter_dates.h"
#include "platform/table/pending_record.h"
#include "platform/table/record_locks.h"
#include "platform/table/record_walk.h"
#include "platform/table/tag_order.h"
#include "platform/table/workarea.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

class TableArea final : public WorkArea {
public:
    // Opens the table and its own compound index file when present. Throws
    // TableError (Busy when another process refuses the open).
    TableArea(int number, std::string alias, const std::filesystem::path& path, OpenMode mode);
    // Writes what is pending and releases the locks; errors are swallowed, so
    // call close() first where they matter.
    ~TableArea() override;
    // Writes the pending record and the header.
    void close();

    int number() const override { return number_; }
    const std::string& alias() const override { return alias_; }
    const std::filesystem::path& path() const override { return dbf_->path(); }
    bool isShared() const override { return shared_; }

    const Structure& structure() const override { return dbf_->fields(); }
    std::string fieldName(int position) const override;
    std::optional<int> fieldPos(std::string_view name) const override;

    void goTop() override;
    void goBottom() override;
    void skip(long count = 1) override;
    void goTo(std::uint32_t recno) override;
    std::uint32_t recNo() const override { return walk_.recno(); }
    bool eof() const override { return walk_.eof(); }
    bool bof() const override { return walk_.bof(); }
    bool found() const override { return walk_.found(); }
    std::uint32_t lastRec() override;
    bool deleted() const override { return walk_.deleted(); }

    void ordListAdd(const std::filesystem::path& cdxPath) override;
    void ordListClear() override;
    void ordSetFocus(int order) override;
    void ordSetFocus(std::string_view tagName) override;
    int ordNumber() const override { return focus_; }
    std::vector<TagInfo> orders() const override;
    void ordCreate(const std::filesystem::path& cdxPath, std::string_view tagName,
                   std::string_view keyExpression) override;
    void ordCreate(const std::filesystem::path& cdxPath, const std::vector<TagSpec>& tags) override;
    bool seek(const Value& key, bool soft = false) override;

    bool append() override;
    Value get(std::string_view field) const override;
    Value get(int position) const override;
    void put(std::string_view field, const Value& value) override;
    void commit() override;
    bool rlock() override;
    void unlock() override;
    bool flock() override;
    bool isLocked(std::uint32_t recno) const override;
    void deleteRecord() override;
    void pack() override;

    void setFilter(std::string_view expression) override;
    void setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression) override;
    void setFilter(std::function<bool(const WorkArea&)> predicate, std::string expression,
                   const std::optional<FilterDays>& days) override;
    void clearFilter() override;
    const std::string& filterText() const override { return walk_.filter().text(); }

    void copyStructure(const std::filesystem::path& target) const override;
    void appendFrom(const std::filesystem::path& source) override;

private:
    // `arguments`: the failing operation's, for the crash report.
    [[noreturn]] void usage(const std::string& message, std::optional<os::ErrorArguments> arguments = std::nullopt) const;
    // The tag that orders moves and seeks; nullptr in record order.
    const TagOrder* activeOrder() const
    {
        return focus_ > 0 ? &orders_[static_cast<std::size_t>(focus_ - 1)] : nullptr;
    }
    // Makes an order active (0, or one out of range: record order).
    void focusOn(int order);

    // A caller's filter days on this table; TableError Usage when the field
    // is no date field or a day is empty.
    FilterDates filterDates(const FilterDays& days) const;
    std::string keyOf(const TagOrder& order, std::string_view record) const;
    std::string seekKey(const Value& value, const TagInfo& info) const;

    // Writing.
    void requireWritable() const;
    void captureKeys();
    std::vector<std::string> keysOf(std::string_view record) const;
    void flush();
    void writePending();
    void giveUpPending() noexcept;
    void appendShared(std::uint32_t recno, const std::string& blank, const std::vector<std::string>& keys);
    // The index files holding an order whose key changes.
    std::vector<CdxFile*> filesToWrite(const std::vector<bool>& changed) const;
    void changeKeys(const std::vector<bool>& changed, const std::vector<std::string>& oldKeys,
                    const std::vector<std::string>& newKeys, std::uint32_t recno);
    void storeField(int index, const Value& value);

    // Orders.
    void rebuildOrders();
    CdxFile* openIndex(const std::filesystem::path& path, bool create);
    // Rebuilds an index file another writer left half-written (CdxFile::Repair).
    CdxFile::Repair repairer();
    void repairIndex(CdxFile& file);
    // The type of the keys an expression gives (the index file does not say).
    KeyType keyTypeFor(const Expression& key) const;
    void buildTags(const std::vector<std::pair<CdxFile*, TagInfo>>& tags);
    TagInfo tagFormat(std::string_view tagName, std::string_view keyExpression) const;
    // Every record in runs of about 1 MB: the first's number and the run.
    // TableError when the file gives fewer records than it holds.
    void forEachRun(const std::function<void(std::uint32_t, std::string_view)>& visit) const;

    int number_;
    std::string alias_;
    bool shared_;
    std::unique_ptr<DbfFile> dbf_;
    RecordLocks locks_;
    std::vector<std::unique_ptr<CdxFile>> indexes_;
    bool structuralOpen_ = false; // indexes_[0] is the table's own file
    std::vector<TagOrder> orders_;
    int focus_ = 0;

    RecordWalk walk_;
    PendingRecord pending_;
};

} // namespace vz::table
