#include "platform/table/cdx_file.h"

#include "platform/invariant.h"
#include "platform/io/file_handle.h"
#include "platform/io/lock.h"
#include "platform/io/parallel_jobs.h"
#include "platform/table/byte_order.h"
#include "platform/table/cdx_bracket.h"
#include "platform/table/cdx_check.h"
#include "platform/table/cdx_header.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/cdx_pager.h"
#include "platform/table/cdx_sort.h"
#include "platform/table/cdx_tree.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <type_traits>

namespace vz::table {
namespace {

constexpr io::LockRange kIndexLock{0x7FFFFFFE, 1};
std::atomic<std::chrono::milliseconds::rep> lockPatienceMs{10000};
std::atomic<bool> checkAfterWrites{false};
constexpr std::size_t kMaxCachedBytes = 64 << 20;

std::string directoryKey(const std::string& name)
{
    std::string key = text::upperAscii(name);
    key.resize(kCdxTagNameLength, ' ');
    return key;
}

bool markedOnDisk(const char* headerPrefix)
{
    return std::memcmp(headerPrefix + kCdxWritingMarkAt, kCdxWritingMark, 4) == 0;
}

std::string tagHeader(const TagInfo& info, std::uint32_t root)
{
    CdxHeader h;
    h.root = root;
    h.keyLength = info.keyLength;
    h.options = static_cast<std::uint8_t>(0x60 | (info.forExpression.empty() ? 0 : 0x08));
    h.descending = info.descending;
    h.keyExpression = info.keyExpression;
    h.forExpression = info.forExpression;
    return formatCdxHeader(h);
}

std::string encodedPage(const CdxNode& node)
{
    std::string page(kCdxPageSize, '\0');
    encodeCdxPage(node, page.data());
    return page;
}

// A whole file holding these tags with empty trees, to be written with one
// write: the header, the directory's root, then each tag's header and root.
// Tags beyond what the directory's one page takes are left for later.
std::string freshFile(const std::vector<TagInfo>& tags)
{
    CdxNode directory;
    directory.root = true;
    directory.keyLength = kCdxTagNameLength;
    std::string tagPart;
    std::uint32_t at = kCdxHeaderSize + kCdxPageSize;
    for (const auto& info : tags) {
        CdxNode listed = directory;
        const std::string key = directoryKey(info.name);
        std::size_t pos = 0;
        while (pos < listed.count() && listed.key(pos) < key)
            ++pos;
        listed.insert(pos, key, at);
        if (!cdxNodeFits(listed))
            break;
        directory = std::move(listed);
        CdxNode root;
        root.root = true;
        root.keyLength = info.keyLength;
        root.filler = keyFiller(info.keyType);
        tagPart += tagHeader(info, at + kCdxHeaderSize) + encodedPage(root);
        at += kCdxHeaderSize + kCdxPageSize;
    }
    CdxHeader h;
    h.root = kCdxHeaderSize;
    h.keyLength = kCdxTagNameLength;
    h.options = kCdxDirectoryOptions;
    return formatCdxHeader(h) + encodedPage(directory) + tagPart;
}

// A tag of a bulk build, its tree laid out but not yet in the file.
struct PreparedTag {
    TagInfo info;
    CdxTreeLayout tree;
};

struct CdxTag {
    TagInfo info;
    std::uint32_t header = 0;
    std::string raw; // the tag's header as on disk
    CdxTreeRef tree;
};

class CdxFileImpl final : public CdxFile {
public:
    // `scratch`: a new file still under its scratch name (see create()).
    CdxFileImpl(std::filesystem::path path, OpenMode mode, io::FileHandle file, Repair repair,
                std::filesystem::path scratch = {})
        : path_(std::move(path)), mode_(mode), file_(std::move(file)), pager_(file_), repair_(std::move(repair)),
          bracket_(mode), scratch_(std::move(scratch))
    {
        if (!io::tryOpenLock(file_.fd(), mode_ == OpenMode::Exclusive))
            throw TableError(TableError::Kind::Busy, "index file in use: " + path_.string(), path_);
        knownSound_ = !scratch_.empty();
    }

    ~CdxFileImpl() override
    {
        if (scratch_.empty())
            return;
        // A new file that never got a bracket appears as the empty file it is;
        // one whose first bracket failed goes.
        bool spoiled = bracket_.everDropped();
        try {
            if (!spoiled)
                io::renameFile(scratch_, path_);
        } catch (const TableError&) {
            spoiled = true;
        }
        std::error_code ec;
        if (spoiled)
            std::filesystem::remove(scratch_, ec);
    }

    void load()
    {
        beginRead();
        endRead();
    }

    // Where every write is checked: whether the file as found passes the
    // structural check (a damaged file found is an error of its own, not a
    // fault of the writes made here).
    void judgeSoundness()
    {
        if (kInvariantsChecked && checkAfterWrites)
            knownSound_ = checkCdx(path_, keyTypes_).ok();
    }

    const std::filesystem::path& path() const override { return path_; }

    std::vector<TagInfo> tags() const override
    {
        std::vector<TagInfo> infos;
        for (const auto& t : tags_)
            infos.push_back(t.info);
        return infos;
    }

    std::optional<int> findTag(std::string_view name) const override
    {
        const std::string wanted = text::upperAscii(name);
        for (std::size_t i = 0; i < tags_.size(); ++i)
            if (tags_[i].info.name == wanted)
                return static_cast<int>(i);
        return std::nullopt;
    }

    void setKeyType(int tag, KeyType type) override
    {
        CdxTag& t = tagAt(tag);
        keyTypes_[t.info.name] = type;
        if (t.info.keyType == type)
            return;
        if (bracket_.inWrite())
            throw TableError(TableError::Kind::Usage, "key type changed during a write", path_);
        t.info.keyType = type;
        t.tree.filler = keyFiller(type);
        t.tree.hintLeaf = kCdxNoPage;
        pager_.dropCache(); // pages decoded with the other filler
    }

    void buildTag(const TagInfo& info, std::vector<KeyEntry> keys) override
    {
        TagBuild build{info, {}};
        build.keys.keyLength = info.keyLength;
        build.keys.recnos.reserve(keys.size());
        for (const auto& k : keys) {
            checkKey(info.keyLength, k.key);
            build.keys.add(k.key, k.recno);
        }
        std::vector<TagBuild> builds;
        builds.push_back(std::move(build));
        buildTags(std::move(builds));
    }

    void buildTags(std::vector<TagBuild> builds) override
    {
        for (auto& b : builds) {
            b.info.name = text::upperAscii(b.info.name);
            if (b.info.name.empty() || b.info.name.size() > kCdxTagNameLength)
                throw TableError(TableError::Kind::Usage, "bad tag name: " + b.info.name, path_);
            if (b.info.keyLength < 1 || b.info.keyLength > kCdxMaxKeyLength || b.keys.keyLength != b.info.keyLength
                || b.keys.bytes.size() != b.keys.size() * static_cast<std::size_t>(b.info.keyLength))
                throw TableError(TableError::Kind::Usage, "bad key length for tag " + b.info.name, path_);
        }
        // Sorted and laid out one tag a thread, before the lock is taken; the
        // layout keeps the sorted keys and encodes its pages from them.
        std::vector<std::optional<CdxTreeLayout>> layouts(builds.size());
        io::runInParallel(builds.size(), [&](std::size_t i) {
            KeyBlock& keys = builds[i].keys;
            sortKeys(keys);
            layouts[i].emplace(keys.keyLength, keyFiller(builds[i].info.keyType), std::move(keys));
        });
        std::vector<PreparedTag> prepared;
        for (std::size_t i = 0; i < builds.size(); ++i)
            prepared.push_back({std::move(builds[i].info), std::move(*layouts[i])});
        writing([&] {
            if (bracket_.repairing())
                forgetTrees(prepared);
            else if (mode_ == OpenMode::Exclusive && replacesEveryTag(prepared))
                startAnew(prepared);
            listNewTags(prepared);
            writeTrees(prepared);
            return 0;
        });
    }
    void insertKey(int tag, const KeyEntry& entry) override
    {
        writing([&] {
            CdxTag& t = tagAt(tag);
            checkKey(t.info.keyLength, entry.key);
            CdxTree(pager_, t.tree).insert(entry);
            return 0;
        });
    }

    bool removeKey(int tag, const KeyEntry& entry) override
    {
        return writing([&] {
            CdxTag& t = tagAt(tag);
            checkKey(t.info.keyLength, entry.key);
            return CdxTree(pager_, t.tree).remove(entry);
        });
    }

    std::optional<KeyEntry> first(int tag) override
    {
        return reading(tag, [](CdxTree& t) { return t.first(); });
    }
    std::optional<KeyEntry> last(int tag) override
    {
        return reading(tag, [](CdxTree& t) { return t.last(); });
    }
    std::optional<KeyEntry> next(int tag, const KeyEntry& from) override
    {
        return reading(tag, [&](CdxTree& t) { return t.next(from); });
    }
    std::optional<KeyEntry> prev(int tag, const KeyEntry& from) override
    {
        return reading(tag, [&](CdxTree& t) { return t.prev(from); });
    }
    std::optional<KeyEntry> seek(int tag, std::string_view key) override
    {
        return reading(tag, [&](CdxTree& t) { return t.seek(key); });
    }

    std::vector<KeyEntry> leafRest(int tag, const KeyEntry& at, int direction) override
    {
        std::vector<KeyEntry> rest;
        reading(tag, [&](CdxTree& t) {
            t.leafRest(at, direction, rest);
            return std::optional<KeyEntry>();
        });
        return rest;
    }

    void beginRead() override
    {
        if (bracket_.closed())
            acquire(false);
        bracket_.beginRead();
        bracket_.check();
    }

    void endRead() override
    {
        if (!bracket_.inRead())
            throw TableError(TableError::Kind::Usage, "endRead without beginRead", path_);
        bracket_.endRead();
        if (bracket_.closed())
            releaseLock();
        bracket_.check();
    }

    void beginWrite() override
    {
        if (!bracket_.inWrite()) {
            acquire(true);
            // A write starts clean: nothing left pending by the last one.
            VZ_ASSERT(!pager_.hasChanges());
            for (auto& t : tags_)
                t.tree.hintLeaf = kCdxNoPage;
        }
        bracket_.beginWrite();
        bracket_.check();
    }

    void endWrite() override
    {
        if (!bracket_.inWrite())
            throw TableError(TableError::Kind::Usage, "endWrite without beginWrite", path_);
        if (!bracket_.outermostWrite()) {
            bracket_.endWrite();
            return;
        }
        try {
            if (bracket_.failed()) {
                bracket_.dropWrite();
                discard();
            } else {
                flush();
                appear();
                VZ_ASSERT(!pager_.hasChanges());
                bracket_.closeWrite(); // refused while the mark is owed
                if (kInvariantsChecked && checkAfterWrites && knownSound_) {
                    // Under the read lock: other readers need not wait for it.
                    if (bracket_.lock() == IndexLock::Write) {
                        io::tryLockRange(file_.fd(), kIndexLock, false);
                        bracket_.lockRead();
                    }
                    checkStructure();
                }
            }
        } catch (...) {
            if (bracket_.inWrite())
                bracket_.dropWrite();
            discard();
            settleLock();
            bracket_.check();
            throw;
        }
        settleLock();
        bracket_.check();
    }

    void markWriting() override
    {
        if (!bracket_.inWrite())
            throw TableError(TableError::Kind::Usage, "markWriting outside a write bracket", path_);
        if (bracket_.marked())
            return;
        bracket_.requireWrite();
        file_.writeAt(kCdxWritingMarkAt, kCdxWritingMark, 4);
        bracket_.mark();
    }

    // A new file takes its name once its first bracket is written whole, so
    // the name never shows an index cut short in its first build.
    void appear()
    {
        if (scratch_.empty())
            return;
        io::renameFile(scratch_, path_);
        scratch_.clear();
    }

    void abandonWrite() override
    {
        if (bracket_.inWrite())
            bracket_.fail();
        endWrite();
    }

private:
    // The file as written by the bracket just ended must pass the structural
    // check; a fault found here is this code's, so it stops the program.
    void checkStructure() const
    {
        const CdxCheckReport report = checkCdx(path_, keyTypes_);
        for (const auto& problem : report.problems)
            std::fprintf(stderr, "%s: %s\n", path_.string().c_str(), problem.c_str());
        VZ_ASSERT(report.ok());
    }

    bool replacesEveryTag(const std::vector<PreparedTag>& builds) const
    {
        return !tags_.empty() && std::all_of(tags_.begin(), tags_.end(), [&](const CdxTag& t) {
            return std::any_of(builds.begin(), builds.end(), [&](const PreparedTag& b) { return b.info.name == t.info.name; });
        });
    }

    // Empties the file for a rebuild of every tag (the builds then replace the
    // empty trees): the builds are put in the tags' order first. Until the
    // bracket ends the header carries the writing mark, so an interrupted
    // rebuild is reported, never taken for an index without tags.
    void startAnew(std::vector<PreparedTag>& builds)
    {
        std::vector<std::string> order;
        for (const auto& t : tags_)
            order.push_back(t.info.name);
        const auto rank = [&](const PreparedTag& b) {
            return std::find(order.begin(), order.end(), b.info.name) - order.begin();
        };
        std::stable_sort(builds.begin(), builds.end(),
                         [&](const PreparedTag& a, const PreparedTag& b) { return rank(a) < rank(b); });
        std::vector<TagInfo> listed;
        for (const auto& b : builds) {
            listed.push_back(b.info);
            keyTypes_[b.info.name] = b.info.keyType;
        }
        // The tag list is part of the new start: a rebuild cut short leaves a
        // flagged file that still names every tag, so it can be rebuilt again.
        std::string bytes = freshFile(listed);
        std::memcpy(bytes.data() + kCdxWritingMarkAt, kCdxWritingMark, 4);
        // The counter goes on from the old one, so that other processes see the change.
        setCdxHeaderCounter(bytes, readBigEndian(header_.data() + kCdxCounterAt, 4));
        // The new start goes over the old one before the rest is cut off: the
        // file carries the mark throughout.
        bracket_.requireWrite();
        file_.writeAt(0, bytes.data(), bytes.size());
        bracket_.mark();
        file_.truncate(bytes.size());
        knownSound_ = true;
        reload();
        directory_.rootChanged = true; // the header is written at the end of the bracket
    }

    // A repair: the old trees and the free list are not to be trusted, so
    // their pages are left unused. The directory and the tag headers stay
    // where they are (other processes know the headers by their place); the
    // new trees go at the end of the file.
    void forgetTrees(const std::vector<PreparedTag>& builds)
    {
        if (!replacesEveryTag(builds))
            throw TableError(TableError::Kind::Usage, "a rebuild of a half-written index must cover every tag", path_);
        pager_.dropCache();
        pager_.reset(0, pager_.fileSize());
    }

    // New tags reach the file first, with empty trees: a build cut short
    // from here on leaves a flagged file that still names every tag it was
    // to hold, so that it can be rebuilt in place.
    void listNewTags(const std::vector<PreparedTag>& builds)
    {
        bool added = false;
        for (const auto& b : builds) {
            if (findTag(b.info.name))
                continue;
            std::vector<PreparedTag> empty;
            empty.push_back({b.info, CdxTreeLayout(b.info.keyLength, keyFiller(b.info.keyType),
                                                   KeyBlock{b.info.keyLength, {}, {}})});
            writeTrees(empty);
            added = true;
        }
        if (added)
            writePages();
    }

    // Writes the laid-out trees at the end of the file, one after the other
    // (their pages encoded in parallel), and makes each its tag's tree.
    void writeTrees(std::vector<PreparedTag>& builds)
    {
        std::vector<std::uint32_t> at;
        for (const auto& b : builds)
            at.push_back(pager_.allocateAtEnd(b.tree.pageCount()));
        std::vector<io::BuildVector<char>> pages(builds.size());
        io::runInParallel(builds.size(), [&](std::size_t i) { pages[i] = builds[i].tree.place(at[i]); });
        for (std::size_t i = 0; i < builds.size(); ++i) {
            file_.writeAt(at[i], pages[i].data(), pages[i].size());
            pages[i] = {};
            attachTree(builds[i].info, builds[i].tree.root());
        }
    }

    // Makes the tree at root the tag's, freeing a replaced tree's pages, or
    // adds the tag.
    void attachTree(const TagInfo& info, std::uint32_t root)
    {
        const char filler = keyFiller(info.keyType);
        const std::string& name = info.name;
        keyTypes_[name] = info.keyType;
        CdxTag* tag = nullptr;
        if (const auto existing = findTag(name)) {
            tag = &tags_[static_cast<std::size_t>(*existing)];
            if (!bracket_.repairing())
                for (auto page : CdxTree(pager_, tag->tree).pages())
                    pager_.release(page);
        } else {
            // Headers go at the end so that file order stays creation order.
            CdxTag& added = tags_.emplace_back();
            added.header = pager_.allocateAtEnd(kCdxHeaderSize / kCdxPageSize);
            CdxTree(pager_, directory_).insert({directoryKey(name), added.header});
            tag = &added;
        }
        tag->raw = tagHeader(info, root);
        tag->info = info;
        tag->tree = {root, info.keyLength, filler, true, kCdxNoPage};
    }

    CdxTag& tagAt(int tag)
    {
        if (tag < 0 || static_cast<std::size_t>(tag) >= tags_.size())
            throw TableError(TableError::Kind::Usage, "no tag number " + std::to_string(tag + 1));
        return tags_[static_cast<std::size_t>(tag)];
    }

    static void checkKey(int keyLength, const std::string& key)
    {
        if (key.size() != static_cast<std::size_t>(keyLength))
            throw TableError(TableError::Kind::Usage, "key of " + std::to_string(key.size()) + " bytes for a key length of "
                                                          + std::to_string(keyLength));
    }

    // Inside a handler: throws the error on, named after this file when it
    // came from the page and tree layers, which do not know the file.
    [[noreturn]] void rethrowNamed() const
    {
        try {
            throw;
        } catch (const TableError& e) {
            if (e.file().empty())
                throw TableError(e.kind(), path_.string() + ": " + e.what(), path_, e.reason());
            throw;
        }
    }

    template <typename Op>
    std::optional<KeyEntry> reading(int tag, Op op)
    {
        beginRead();
        try {
            CdxTree tree(pager_, tagAt(tag).tree);
            auto result = op(tree);
            endRead();
            return result;
        } catch (...) {
            endRead();
            rethrowNamed();
        }
    }

    template <typename Op>
    std::invoke_result_t<Op> writing(Op op)
    {
        beginWrite();
        try {
            auto result = op();
            endWrite();
            return result;
        } catch (...) {
            if (bracket_.inWrite()) { // the failure came from the operation, not from endWrite
                bracket_.fail();
                endWrite();
            }
            rethrowNamed();
        }
    }

    // Takes the index lock (shared mode only) and brings the view up to date.
    void acquire(bool exclusive)
    {
        if (mode_ == OpenMode::Shared)
            lockIndex(exclusive);
        try {
            refresh(exclusive);
        } catch (...) {
            settleLock();
            rethrowNamed();
        }
    }

    void lockIndex(bool exclusive)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockPatienceMs.load());
        auto pause = std::chrono::microseconds(50);
        if (exclusive)
            file_.requireWritable();
        while (!io::tryLockRange(file_.fd(), kIndexLock, exclusive)) {
            if (std::chrono::steady_clock::now() > deadline)
                throw TableError(TableError::Kind::Busy, "index locked by another process: " + path_.string(), path_);
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(5000));
        }
        if (exclusive)
            bracket_.lockWrite();
        else
            bracket_.lockRead();
    }

    // After a bracket ends: the shared lock while reads remain, none otherwise.
    void settleLock()
    {
        if (!bracket_.closed() && bracket_.lock() != IndexLock::None) {
            io::tryLockRange(file_.fd(), kIndexLock, false);
            bracket_.lockRead();
        } else {
            releaseLock();
        }
    }

    void releaseLock()
    {
        if (bracket_.lock() != IndexLock::None)
            io::unlockRange(file_.fd(), kIndexLock);
        bracket_.unlock();
    }

    // Re-reads the header; everything cached goes when another writer moved
    // the change counter.
    void refresh(bool writeLocked)
    {
        if (pager_.cachedBytes() > kMaxCachedBytes)
            pager_.dropCache(); // no changes are pending between brackets
        if (bracket_.viewLoaded() && mode_ == OpenMode::Exclusive)
            return;
        char prefix[kCdxHeaderPrefix];
        readPrefix(prefix);
        if (markedOnDisk(prefix)) { // no mark of ours is owed between brackets
            repairLeftover(writeLocked);
            return;
        }
        if (bracket_.viewLoaded() && std::memcmp(prefix, header_.data(), kCdxHeaderPrefix) == 0)
            return;
        reload();
    }

    void readPrefix(char* prefix) const
    {
        if (file_.readAt(0, prefix, kCdxHeaderPrefix) != kCdxHeaderPrefix)
            throw TableError(TableError::Kind::Corrupt, "index file too short: " + path_.string(), path_);
    }

    // The mark of a writer that stopped midway: this process holds a lock on
    // the file, so no writer of ours is at work. The tags are rebuilt from the
    // table under the write lock (others wait meanwhile), or the file is refused.
    void repairLeftover(bool writeLocked)
    {
        if (!repair_)
            throw TableError(TableError::Kind::Corrupt, "index left half-written, needs a rebuild: " + path_.string(),
                             path_);
        const bool upgrade = mode_ == OpenMode::Shared && !writeLocked;
        if (upgrade) {
            // Two readers must not both wait for the other's read lock to go.
            releaseLock();
            lockIndex(true);
            char prefix[kCdxHeaderPrefix];
            readPrefix(prefix);
            if (!markedOnDisk(prefix)) { // another process rebuilt it meanwhile
                lockIndex(false);
                reload();
                return;
            }
        }
        bracket_.beginRepair();
        try {
            reload(); // the tag list; the trees are not read
            if (tags_.empty())
                throw TableError(TableError::Kind::Corrupt, "no tags to rebuild");
            repair_(*this);
            flush();
        } catch (const std::exception& e) {
            bracket_.abandonRepair();
            discard();
            throw TableError(TableError::Kind::Corrupt,
                             path_.string() + ": index left half-written and not rebuilt here: " + e.what(), path_);
        }
        bracket_.endRepair();
        judgeSoundness(); // rebuilt here, but what else the file holds came as found
        if (upgrade)
            lockIndex(false); // back to the read lock the bracket asked for
    }

    void reload()
    {
        bracket_.dropView();
        pager_.dropCache();
        tags_.clear();
        const std::uint64_t size = file_.size();
        header_.assign(kCdxHeaderSize, '\0');
        if (size < kCdxHeaderSize + kCdxPageSize)
            throw TableError(TableError::Kind::Corrupt, "index file too short: " + path_.string(), path_);
        file_.readExactly(0, header_.data(), header_.size());
        const CdxHeader h = parseCdxHeader(header_, 0);
        pager_.reset(h.freeHead, size);
        directory_ = {h.root, h.keyLength, ' ', false, kCdxNoPage};
        CdxTree directory(pager_, directory_);
        for (auto e = directory.first(); e; e = directory.next(*e)) {
            if (tags_.size() > size / kCdxHeaderSize)
                throw TableError(TableError::Kind::Corrupt, "index tag directory loops: " + path_.string(), path_);
            CdxTag& tag = tags_.emplace_back();
            tag.header = e->recno;
            if (tag.header < kCdxHeaderSize || tag.header % kCdxPageSize != 0 || tag.header + std::uint64_t(kCdxHeaderSize) > size)
                throw TableError(TableError::Kind::Corrupt, "index tag header out of the file: " + path_.string(), path_);
            tag.raw.assign(kCdxHeaderSize, '\0');
            file_.readExactly(tag.header, tag.raw.data(), tag.raw.size());
            const CdxHeader th = parseCdxHeader(tag.raw, tag.header);
            tag.info.name = e->key.substr(0, e->key.find_last_not_of(' ') + 1);
            tag.info.keyExpression = th.keyExpression;
            tag.info.forExpression = th.forExpression;
            tag.info.keyLength = th.keyLength;
            tag.info.descending = th.descending;
            const auto known = keyTypes_.find(tag.info.name);
            tag.info.keyType = known == keyTypes_.end() ? KeyType::Character : known->second;
            tag.tree = {th.root, th.keyLength, keyFiller(tag.info.keyType), false, kCdxNoPage};
        }
        std::sort(tags_.begin(), tags_.end(), [](const CdxTag& a, const CdxTag& b) { return a.header < b.header; });
        bracket_.loadView();
    }

    // Writes a bracket's changes (writePages), and last the file header with
    // the counter moved on and the mark cleared.
    void flush()
    {
        bracket_.requireWrite();
        const bool rootsChanged = directory_.rootChanged
            || std::any_of(tags_.begin(), tags_.end(), [](const CdxTag& t) { return t.tree.rootChanged; });
        if (!pager_.hasChanges() && !rootsChanged && !bracket_.marked())
            return;
        writePages();
        setCdxHeaderRoot(header_, directory_.root);
        setCdxHeaderFreeHead(header_, pager_.freeHead());
        setCdxHeaderCounter(header_, readBigEndian(header_.data() + kCdxCounterAt, 4) + 1);
        std::memset(header_.data() + kCdxWritingMarkAt, 0, 4);
        directory_.rootChanged = false;
        file_.writeAt(0, header_.data(), kCdxHeaderPrefix);
        bracket_.clearMark();
    }

    // Everything of a bracket but the file header, under the mark: the tag
    // headers first, so that the directory never names a tag whose header is
    // not on disk; then new pages, then the pages that link to them.
    void writePages()
    {
        bracket_.requireWrite();
        if (!bracket_.marked())
            file_.writeAt(kCdxWritingMarkAt, kCdxWritingMark, 4);
        bracket_.mark();
        for (auto& t : tags_) {
            if (!t.tree.rootChanged)
                continue;
            setCdxHeaderRoot(t.raw, t.tree.root);
            file_.writeAt(t.header, t.raw.data(), t.raw.size());
            t.tree.rootChanged = false;
        }
        pager_.flush();
    }

    // Forgets a failed bracket's changes (dropped from the bracket first);
    // the next bracket reads the file again and finds the mark when the
    // failure left one.
    void discard()
    {
        pager_.dropCache();
        knownSound_ = false; // until a rebuild: the failure may have left it marked
        if (bracket_.mayReadFile()) {
            try {
                reload();
            } catch (const TableError&) {
                // the next bracket reports it
            }
        }
        bracket_.dropView();
    }

    std::filesystem::path path_;
    OpenMode mode_;
    io::FileHandle file_;
    CdxPager pager_;
    std::string header_; // the file header as last read or written
    CdxTreeRef directory_;
    std::vector<CdxTag> tags_; // in creation order
    std::map<std::string, KeyType> keyTypes_;
    Repair repair_;
    CdxBracket bracket_; // the locks, depths and marks of the read and write brackets
    std::filesystem::path scratch_; // a new file's name until its first bracket is written
    bool knownSound_ = false;       // checked sound when found or rebuilt: each write bracket is checked
};

} // namespace

std::unique_ptr<CdxFile> CdxFile::open(const std::filesystem::path& path, OpenMode mode, Repair repair)
{
    auto file = std::make_unique<CdxFileImpl>(path, mode, io::FileHandle::open(path), std::move(repair));
    file->load();
    file->judgeSoundness();
    return file;
}

std::unique_ptr<CdxFile> CdxFile::create(const std::filesystem::path& path, OpenMode mode, Repair repair)
{
    const auto scratch = io::siblingTempPath(path);
    io::FileHandle handle = io::FileHandle::createScratch(scratch);
    try {
        const std::string bytes = freshFile({});
        handle.writeAt(0, bytes.data(), bytes.size());
    } catch (const TableError&) {
        std::error_code ec;
        std::filesystem::remove(scratch, ec);
        throw;
    }
    // The scratch file's exclusive flock becomes the open's own flock.
    auto file = std::make_unique<CdxFileImpl>(path, mode, std::move(handle), std::move(repair), scratch);
    file->load();
    return file;
}

void setIndexLockPatience(std::chrono::milliseconds patience) { lockPatienceMs = patience.count(); }

void checkIndexAfterWrites(bool on) { checkAfterWrites = on; }

} // namespace vz::table
