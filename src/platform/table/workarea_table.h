#pragma once
// The work area of one open table: a DBF file, the compound index files added
// to it, the record pointer, locks and filter.
#include "platform/table/dbf_file.h"
#include "platform/table/dbf_lock_layout.h"
#include "platform/table/expression.h"
#include "platform/table/filter_dates.h"
#include "platform/table/key_maker.h"
#include "platform/table/workarea.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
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
    std::uint32_t recNo() const override { return recno_; }
    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    bool found() const override { return found_; }
    std::uint32_t lastRec() override;
    bool deleted() const override { return !eof_ && record_[0] == '*'; }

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
    void limitFilterDates(std::string_view field, Date first, Date last) override;
    void clearFilter() override;
    const std::string& filterText() const override { return filterText_; }

    void copyStructure(const std::filesystem::path& target) const override;
    void appendFrom(const std::filesystem::path& source) override;

private:
    struct Order {
        CdxFile* file = nullptr;
        int tag = 0;
        TagInfo info;
        KeyMaker key;
    };
    class ReadBracket;
    // Keys from `from` on and before `after`; an empty end is open.
    struct KeySpan {
        std::string from, after;
    };

    [[noreturn]] void usage(const std::string& message) const;
    // The tag that orders moves and seeks; nullptr in record order.
    const Order* activeOrder() const
    {
        return focus_ > 0 ? &orders_[static_cast<std::size_t>(focus_ - 1)] : nullptr;
    }

    // Positioning.
    void load(std::uint32_t recno, int direction);
    bool visibleHere();
    // Makes recno current, read from the file unless its bytes are known.
    bool landOn(std::uint32_t recno, int direction, std::string_view known = {});
    bool inFile(std::uint32_t recno);
    bool scanRecords(std::uint32_t from, int direction);
    bool scanIndex(std::optional<KeyEntry> entry, int direction);
    void toEnd();
    bool toFirst();
    bool toLast();
    bool stepForward();
    bool stepBackward();
    void keepRun(const Order& order, const KeyEntry& at, int direction);
    void planRunBlocks();
    std::string_view runRecord(std::size_t i, const KeySpan* span);
    bool stepInRun(const Order& order, int direction);
    // The keys of the active order the filter may accept; nullptr when it
    // bounds none.
    const KeySpan* filterKeySpan(const Order& order);
    bool pastSpan(const KeySpan& span, const KeyEntry& entry, int direction) const;
    bool shortOfSpan(const KeySpan& span, const KeyEntry& entry, int direction) const;
    std::optional<KeyEntry> intoSpan(const Order& order, const KeySpan& span, int direction);
    KeyEntry currentEntry();
    std::string keyOf(const Order& order, std::string_view record) const;
    std::string seekKey(const Value& value, const TagInfo& info) const;

    // Writing.
    void requireWritable() const;
    void captureKeys();
    std::vector<std::string> keysOf(std::string_view record) const;
    void flush();
    void appendShared(std::uint32_t recno, const std::string& blank, const std::vector<std::string>& keys);
    // The index files holding an order whose key changes.
    std::vector<CdxFile*> filesToWrite(const std::vector<bool>& changed) const;
    void changeKeys(const std::vector<bool>& changed, const std::vector<std::string>& oldKeys,
                    const std::vector<std::string>& newKeys, std::uint32_t recno);
    void releaseRecordLocks();
    bool takeAppendLock();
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
    void updateLockLayout();

    int number_;
    std::string alias_;
    bool shared_;
    std::unique_ptr<DbfFile> dbf_;
    DbfLockLayout locks_;
    std::vector<std::unique_ptr<CdxFile>> indexes_;
    bool structuralOpen_ = false; // indexes_[0] is the table's own file
    std::vector<Order> orders_;
    int focus_ = 0;

    std::string record_;
    std::uint32_t recno_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    std::optional<KeyEntry> entry_; // the current record's entry in the active order

    // The rest of the index leaf a walk is in, read under the lock that
    // answered runLast_; the walk goes through it without the lock.
    std::vector<KeyEntry> run_;
    std::size_t runAt_ = 0;
    KeyEntry runLast_; // the entry the walk passed last
    const CdxFile* runFile_ = nullptr;
    int runTag_ = 0;
    int runDirection_ = 0;
    // The run's records, read together at the first step that needs one
    // (runRecord): each block of records lying close together in the table
    // as one piece, a record far from the others as a block of its own.
    bool runPlanned_ = false;
    std::vector<RecordBlock> runBlocks_;
    std::vector<std::uint32_t> runBlockOf_; // per entry of run_: its block
    std::vector<std::uint64_t> runBlockBatch_; // per block: the batch that read it (0: none)
    std::uint64_t runBatch_ = 0;
    std::chrono::steady_clock::time_point runBatchAt_;
    std::vector<RecordBlock> runWanted_; // the blocks a batch reads
    std::vector<std::uint32_t> runWantedBlock_; // and their places in runBlocks_
    std::string runRecords_;
    std::string keyScratch_; // a key made to check a record against its entry

    bool dirty_ = false;
    bool pendingAppend_ = false;        // exclusive append: neither the record nor its keys written yet
    bool keysCaptured_ = false;
    std::vector<std::string> committedKeys_; // the current record's keys as indexed
    bool modified_ = false;

    std::set<std::uint32_t> lockedRecords_;
    bool fileLocked_ = false;

    std::optional<Expression> filterExpression_;
    std::function<bool(const WorkArea&)> filterPredicate_;
    std::string filterText_;
    std::optional<FilterDates> filterDates_;
    bool keySpanKnown_ = false; // keySpan_ holds for keySpanFocus_ and keySpanGeneration_
    int keySpanFocus_ = 0;
    std::uint64_t keySpanGeneration_ = 0;
    std::optional<KeySpan> keySpan_;

    std::uint32_t knownCount_ = 0; // records the file held when last asked
    std::string ahead_; // records read ahead for sequential moves
    std::uint32_t aheadFirst_ = 0;
    std::uint32_t aheadCount_ = 0;
    std::chrono::steady_clock::time_point aheadAt_; // when ahead_ was read
};

} // namespace vz::table
