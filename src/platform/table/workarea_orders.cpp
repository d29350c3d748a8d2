// Orders: the index files of an area, the active tag, tag builds.
#include "platform/table/workarea_table.h"

#include "platform/table/cdx_keys.h"
#include "platform/table/engine_paths.h"
#include "platform/table/table_error.h"
#include "platform/table/table_fault.h"
#include "platform/table/tag_keys.h"
#include "platform/table/workarea_record.h"
#include "platform/text/ascii_case.h"

#include <algorithm>

namespace vz::table {
namespace {

// This is the longest character key a tag may hold; tagFormat refuses longer keys.
constexpr int kMaxCharacterKey = 240;

// This compares two paths as one file when both exist. When that check fails, it falls back to
// comparing the normalized names.
bool samePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec)
        return same;
    // A file not there yet (a new index before its first build): by name.
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

} // namespace

// The walk drops its order first, because it holds a pointer into orders_, which is cleared next.
void TableArea::rebuildOrders()
{
    walk_.setOrder(nullptr, 0); // until the orders are made again
    orders_.clear();
    walk_.filter().forgetSpan();
    for (const auto& file : indexes_) {
        const auto tags = file->tags();
        // Orders follow file order, then tag order within a file. Order number i+1 is therefore
        // position i in orders_, as activeOrder() assumes.
        for (std::size_t i = 0; i < tags.size(); ++i) {
            std::optional<KeyMaker> key;
            try {
                key.emplace(*dbf_, tags[i].keyExpression);
            } catch (const ExpressionError& e) {
                throw TableError(TableError::Kind::Corrupt, file->path().string() + ": tag " + tags[i].name
                                     + " has a key this engine cannot evaluate: " + e.what(), file->path());
            }
            TagOrder order{file.get(), static_cast<int>(i), tags[i], std::move(*key)};
            // The type comes from evaluating the key on a blank record. When it disagrees with the
            // file, both the file and the order are corrected.
            const KeyType type = keyTypeFor(order.key.expression());
            if (type != order.info.keyType) {
                file->setKeyType(static_cast<int>(i), type);
                order.info.keyType = type;
            }
            order.key.setFormat(order.info.keyType, order.info.keyLength);
            orders_.push_back(std::move(order));
        }
    }
    // Keys captured for the pending record were made by the old orders.
    pending_.forgetKeys();
    // The focus is kept by number. For example, focus 3 with only 2 orders left falls back to
    // record order.
    focusOn(focus_); // the orders moved; one past the new ones falls back to record order
    dbf_->gatherNewRecords(orders_.empty());
}

KeyType TableArea::keyTypeFor(const Expression& key) const
{
    // The file does not say what a key holds; the expression does.
    return keyTypeOf(faultOfTable(dbf_->path(), [&] { return key.evaluate(RecordView(*dbf_, dbf_->blankRecord())); }));
}

// The callback captures this area. It is handed to files held in indexes_, which the area owns.
CdxFile::Repair TableArea::repairer()
{
    return [this](CdxFile& file) { repairIndex(file); };
}

// Each tag's key is recompiled from the file and its type worked out again. Then all the file's
// tags are rebuilt in one pass over the table; a key that does not compile is reported against the
// index file.
void TableArea::repairIndex(CdxFile& file)
{
    std::vector<std::pair<CdxFile*, TagInfo>> tags;
    for (TagInfo info : file.tags()) {
        info.keyType = keyTypeFor(faultOfTable(file.path(), [&] { return Expression::compile(info.keyExpression); }));
        tags.emplace_back(&file, std::move(info));
    }
    buildTags(tags);
}

std::vector<TagInfo> TableArea::orders() const
{
    std::vector<TagInfo> infos;
    for (const auto& order : orders_)
        infos.push_back(order.info);
    return infos;
}

// A path already open returns that file, so adding the same index twice opens it once. A missing
// file without create throws NotFound.
CdxFile* TableArea::openIndex(const std::filesystem::path& path, bool create)
{
    for (const auto& file : indexes_)
        if (samePath(file->path(), path))
            return file.get();
    const OpenMode mode = shared_ ? OpenMode::Shared : OpenMode::Exclusive;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (!exists && !create)
        throw TableError(TableError::Kind::NotFound, path.string() + ": index file not found", path);
    auto file = exists ? CdxFile::open(path, mode, repairer()) : CdxFile::create(path, mode, repairer());
    CdxFile* raw = file.get();
    // The table's own index goes first, so indexes_[0] is the file that structuralOpen_ refers to;
    // the record locks switch layout with it.
    if (samePath(path, structuralIndexPath(dbf_->path()))) {
        indexes_.insert(indexes_.begin(), std::move(file));
        structuralOpen_ = true;
        locks_.useLayout(true);
    } else {
        indexes_.push_back(std::move(file));
    }
    return raw;
}

void TableArea::ordListAdd(const std::filesystem::path& cdxPath)
{
    flush();
    const auto path = resolveIndexPath(cdxPath);
    CdxFile* file = openIndex(path, false);
    // The name is taken before the rebuild, because the rebuild renumbers the orders.
    const std::string focusName = activeOrder() ? activeOrder()->info.name : "";
    rebuildOrders();
    // A tag no longer present falls back to record order through ordSetFocus. With no active
    // order, the first tag of the added file becomes active.
    if (!focusName.empty()) {
        ordSetFocus(focusName);
        return;
    }
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i].file == file) {
            focusOn(static_cast<int>(i + 1));
            return;
        }
}

void TableArea::ordListClear()
{
    flush();
    // The table's own index survives a clear. For example, three files including the structural
    // one leave only indexes_[0].
    const std::size_t keep = structuralOpen_ ? 1 : 0;
    if (indexes_.size() > keep)
        indexes_.erase(indexes_.begin() + static_cast<std::ptrdiff_t>(keep), indexes_.end());
    rebuildOrders();
}

void TableArea::ordSetFocus(int order)
{
    flush();
    focusOn(order);
}

void TableArea::focusOn(int order)
{
    // Negative or too large numbers mean record order.
    focus_ = (order >= 0 && order <= static_cast<int>(orders_.size())) ? order : 0;
    walk_.setOrder(activeOrder(), focus_);
}

// Names are compared in upper case, and an unknown name selects record order instead of throwing.
void TableArea::ordSetFocus(std::string_view tagName)
{
    const std::string wanted = text::upperAscii(tagName);
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i].info.name == wanted) {
            ordSetFocus(static_cast<int>(i + 1));
            return;
        }
    ordSetFocus(0);
}

void TableArea::forEachRun(const std::function<void(std::uint32_t, std::string_view)>& visit) const
{
    const std::uint32_t length = dbf_->recordLength();
    // A run is as many records as fit in 1 MiB, at least one. For example, a record length of 100
    // gives runs of 10485 records, and 25000 records read as 10485, 10485 and 4030.
    const std::uint32_t chunk = std::max<std::uint32_t>(1, (1u << 20) / length);
    std::string buffer(std::size_t(chunk) * length, '\0');
    const std::uint32_t count = dbf_->recordCount();
    for (std::uint32_t first = 1; first <= count; first += chunk) {
        const std::uint32_t wanted = std::min(chunk, count - first + 1);
        // A run the file did not give whole is a failed read, not the table's
        // end: the pack would drop the records it missed.
        if (dbf_->readRecords(first, wanted, buffer.data()) != wanted)
            throw TableError(TableError::Kind::Corrupt,
                             dbf_->path().string() + ": the file is shorter than its contents say", dbf_->path());
        // The view points into a buffer reused by the next run, so visit must not keep it.
        visit(first, std::string_view(buffer).substr(0, std::size_t(wanted) * length));
    }
}

// Every listed tag is filled in one pass over all records on disk, then written together.
void TableArea::buildTags(const std::vector<std::pair<CdxFile*, TagInfo>>& tags)
{
    const std::uint32_t count = dbf_->recordCount();
    TagKeys keys(*dbf_, tags, count);
    keys.addTable(*dbf_, count);
    keys.write();
}

// The name is upper-cased and must have 1 to 10 characters. The key is evaluated once on a blank
// record to learn its type and length.
TagInfo TableArea::tagFormat(std::string_view tagName, std::string_view keyExpression) const
{
    const std::string name = text::upperAscii(tagName);
    if (name.empty() || name.size() > 10)
        usage("tag name \"" + std::string(tagName) + "\" must have 1 to 10 characters");
    const Expression key = Expression::compile(keyExpression);
    const Value sample = faultOfTable(dbf_->path(), [&] { return key.evaluate(RecordView(*dbf_, dbf_->blankRecord())); });
    if (sample.type() != ValueType::Character && sample.type() != ValueType::Numeric
        && sample.type() != ValueType::Date)
        usage("the key \"" + std::string(keyExpression) + "\" must give a text, a number or a date");
    TagInfo info;
    info.name = name;
    info.keyExpression = std::string(keyExpression);
    info.keyType = keyTypeOf(sample);
    // A character key is as long as its blank result, so a key giving 30 bytes makes 30-byte keys.
    // Numbers and dates use the fixed numeric length.
    info.keyLength = info.keyType == KeyType::Character ? static_cast<int>(sample.bytes().size()) : kNumericKeyLength;
    if (info.keyLength < 1 || info.keyLength > kMaxCharacterKey)
        usage("the key \"" + std::string(keyExpression) + "\" gives keys of an unusable length");
    return info;
}

void TableArea::ordCreate(const std::filesystem::path& cdxPath, std::string_view tagName,
                          std::string_view keyExpression)
{
    ordCreate(cdxPath, {TagSpec{std::string(tagName), std::string(keyExpression)}});
}

// All specs are checked before any file is opened or written, so one bad spec throws with nothing
// changed. An empty list only flushes.
void TableArea::ordCreate(const std::filesystem::path& cdxPath, const std::vector<TagSpec>& specs)
{
    flush();
    if (specs.empty())
        return;
    std::vector<TagInfo> infos;
    for (const auto& wanted : specs) {
        TagInfo info = tagFormat(wanted.name, wanted.keyExpression);
        // A name given twice: the later key wins, as one create after another.
        std::erase_if(infos, [&](const TagInfo& earlier) { return earlier.name == info.name; });
        infos.push_back(std::move(info));
    }
    // An empty path means the table's own index file.
    const bool structural = cdxPath.empty();
    const auto path = structural ? structuralIndexPath(dbf_->path()) : resolveIndexPath(cdxPath);
    CdxFile* file = openIndex(path, true);
    std::vector<std::pair<CdxFile*, TagInfo>> tags;
    for (auto& info : infos)
        tags.emplace_back(file, std::move(info));
    buildTags(tags);
    // The table's header flag is set whenever the file written is its own index, even when that
    // file was named explicitly.
    if (samePath(path, structuralIndexPath(dbf_->path())))
        dbf_->setStructuralIndexFlag(true);
    rebuildOrders();
    // After duplicates are removed, the last entry is still the last spec's tag, so that tag
    // becomes active.
    ordSetFocus(tags.back().second.name);
}

} // namespace vz::table
