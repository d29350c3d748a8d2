#include "platform/table/cdx_file.h"

#include "platform/table/ascii_case.h"
#include "platform/table/byte_order.h"
#include "platform/table/cdx_header.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/cdx_pager.h"
#include "platform/table/cdx_sort.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/file_handle.h"
#include "platform/table/lock.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <type_traits>

namespace vz::table {
namespace {

constexpr LockRange kIndexLock{0x7FFFFFFE, 1};
constexpr auto kLockPatience = std::chrono::seconds(10);
constexpr std::size_t kMaxCachedBytes = 64 << 20;

std::string directoryKey(const std::string& name)
{
    std::string key = upperAscii(name);
    key.resize(kCdxTagNameLength, ' ');
    return key;
}

std::string emptyFile()
{
    CdxHeader h;
    h.root = kCdxHeaderSize;
    h.keyLength = kCdxTagNameLength;
    h.options = kCdxDirectoryOptions;
    std::string bytes = formatCdxHeader(h);
    CdxNode root;
    root.root = true;
    root.keyLength = kCdxTagNameLength;
    std::string page(kCdxPageSize, '\0');
    encodeCdxPage(root, page.data());
    return bytes + page;
}

struct CdxTag {
    TagInfo info;
    std::uint32_t header = 0;
    std::string raw; // the tag's header as on disk
    CdxTreeRef tree;
};

class CdxFileImpl final : public CdxFile {
public:
    CdxFileImpl(std::filesystem::path path, OpenMode mode, FileHandle file)
        : path_(std::move(path)), mode_(mode), file_(std::move(file)), pager_(file_)
    {
        if (!tryOpenLock(file_.fd(), mode_ == OpenMode::Exclusive))
            throw TableError(TableError::Kind::Busy, "index file in use: " + path_.string());
    }

    void load()
    {
        beginRead();
        endRead();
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
        const std::string wanted = upperAscii(name);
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
        if (writeDepth_ > 0)
            throw TableError(TableError::Kind::Usage, "key type changed during a write");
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
            build.keys.bytes += k.key;
            build.keys.recnos.push_back(k.recno);
        }
        std::vector<TagBuild> builds;
        builds.push_back(std::move(build));
        buildTags(std::move(builds));
    }

    void buildTags(std::vector<TagBuild> builds) override
    {
        for (auto& b : builds) {
            b.info.name = upperAscii(b.info.name);
            if (b.info.name.empty() || b.info.name.size() > kCdxTagNameLength)
                throw TableError(TableError::Kind::Usage, "bad tag name: " + b.info.name);
            if (b.info.keyLength < 1 || b.info.keyLength > kCdxMaxKeyLength || b.keys.keyLength != b.info.keyLength
                || b.keys.bytes.size() != b.keys.size() * static_cast<std::size_t>(b.info.keyLength))
                throw TableError(TableError::Kind::Usage, "bad key length for tag " + b.info.name);
            sortKeys(b.keys);
        }
        writing([&] {
            if (mode_ == OpenMode::Exclusive && replacesEveryTag(builds))
                startAnew(builds);
            for (const auto& b : builds)
                writeTag(b);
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

    void beginRead() override
    {
        if (readDepth_ + writeDepth_ == 0)
            acquire(false);
        ++readDepth_;
    }

    void endRead() override
    {
        if (readDepth_ == 0)
            throw TableError(TableError::Kind::Usage, "endRead without beginRead");
        if (--readDepth_ + writeDepth_ == 0)
            releaseLock();
    }

    void beginWrite() override
    {
        if (writeDepth_ == 0) {
            acquire(true);
            failed_ = false;
            for (auto& t : tags_)
                t.tree.hintLeaf = kCdxNoPage;
        }
        ++writeDepth_;
    }

    void endWrite() override
    {
        if (writeDepth_ == 0)
            throw TableError(TableError::Kind::Usage, "endWrite without beginWrite");
        if (--writeDepth_ > 0)
            return;
        try {
            if (failed_)
                discard();
            else
                flush();
        } catch (...) {
            discard();
            settleLock();
            throw;
        }
        settleLock();
    }

private:
    bool replacesEveryTag(const std::vector<TagBuild>& builds) const
    {
        return !tags_.empty() && std::all_of(tags_.begin(), tags_.end(), [&](const CdxTag& t) {
            return std::any_of(builds.begin(), builds.end(), [&](const TagBuild& b) { return b.info.name == t.info.name; });
        });
    }

    // Empties the file for a rebuild of every tag: the builds are put in the
    // tags' order first. Until the bracket ends the header carries the
    // writing mark, so an interrupted rebuild is reported, never taken for an
    // index without tags.
    void startAnew(std::vector<TagBuild>& builds)
    {
        std::vector<std::string> order;
        for (const auto& t : tags_)
            order.push_back(t.info.name);
        const auto rank = [&](const TagBuild& b) {
            return std::find(order.begin(), order.end(), b.info.name) - order.begin();
        };
        std::stable_sort(builds.begin(), builds.end(), [&](const TagBuild& a, const TagBuild& b) { return rank(a) < rank(b); });
        std::string bytes = emptyFile();
        std::memcpy(bytes.data() + kCdxWritingMarkAt, kCdxWritingMark, 4);
        file_.truncate(0);
        file_.writeAt(0, bytes.data(), bytes.size());
        reload();
        std::memset(header_.data() + kCdxWritingMarkAt, 0, 4);
        directory_.rootChanged = true; // the header is written at the end of the bracket
    }

    void writeTag(const TagBuild& b)
    {
        CdxHeader h;
        h.keyLength = b.info.keyLength;
        h.options = static_cast<std::uint8_t>(0x60 | (b.info.forExpression.empty() ? 0 : 0x08));
        h.descending = b.info.descending;
        h.keyExpression = b.info.keyExpression;
        h.forExpression = b.info.forExpression;
        const char filler = keyFiller(b.info.keyType);
        const std::string& name = b.info.name;
        keyTypes_[name] = b.info.keyType;
        h.root = CdxTree::build(pager_, file_, b.info.keyLength, filler, b.keys);
        CdxTag* tag = nullptr;
        if (const auto existing = findTag(name)) {
            tag = &tags_[static_cast<std::size_t>(*existing)];
            for (auto page : CdxTree(pager_, tag->tree).pages())
                pager_.release(page);
        } else {
            // Headers go at the end so that file order stays creation order.
            CdxTag& added = tags_.emplace_back();
            added.header = pager_.allocateAtEnd(kCdxHeaderSize / kCdxPageSize);
            CdxTree(pager_, directory_).insert({directoryKey(name), added.header});
            tag = &added;
        }
        tag->raw = formatCdxHeader(h);
        tag->info = b.info;
        tag->tree = {h.root, b.info.keyLength, filler, true, kCdxNoPage};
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
            throw;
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
            if (writeDepth_ > 0) { // the failure came from the operation, not from endWrite
                failed_ = true;
                endWrite();
            }
            throw;
        }
    }

    // Takes the index lock (shared mode only) and brings the view up to date.
    void acquire(bool exclusive)
    {
        if (mode_ == OpenMode::Shared) {
            const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
            auto pause = std::chrono::microseconds(50);
            while (!tryLockRange(file_.fd(), kIndexLock, exclusive)) {
                if (std::chrono::steady_clock::now() > deadline)
                    throw TableError(TableError::Kind::Busy, "index locked by another process: " + path_.string());
                std::this_thread::sleep_for(pause);
                pause = std::min(pause * 2, std::chrono::microseconds(5000));
            }
            locked_ = true;
        }
        try {
            refresh();
        } catch (...) {
            settleLock();
            throw;
        }
    }

    // After a bracket ends: the shared lock while reads remain, none otherwise.
    void settleLock()
    {
        if (readDepth_ + writeDepth_ > 0 && locked_)
            tryLockRange(file_.fd(), kIndexLock, false);
        else
            releaseLock();
    }

    void releaseLock()
    {
        if (locked_)
            unlockRange(file_.fd(), kIndexLock);
        locked_ = false;
    }

    // Re-reads the header; everything cached goes when another writer moved
    // the change counter.
    void refresh()
    {
        if (pager_.cachedBytes() > kMaxCachedBytes)
            pager_.dropCache(); // no changes are pending between brackets
        if (loaded_ && mode_ == OpenMode::Exclusive)
            return;
        char prefix[kCdxHeaderPrefix];
        if (file_.readAt(0, prefix, kCdxHeaderPrefix) != kCdxHeaderPrefix)
            throw TableError(TableError::Kind::Corrupt, "index file too short: " + path_.string());
        if (std::memcmp(prefix + kCdxWritingMarkAt, kCdxWritingMark, 4) == 0)
            throw TableError(TableError::Kind::Corrupt, "index left half-written, needs a rebuild: " + path_.string());
        if (loaded_ && std::memcmp(prefix, header_.data(), kCdxHeaderPrefix) == 0)
            return;
        reload();
    }

    void reload()
    {
        loaded_ = false;
        pager_.dropCache();
        tags_.clear();
        const std::uint64_t size = file_.size();
        header_.assign(kCdxHeaderSize, '\0');
        if (size < kCdxHeaderSize + kCdxPageSize)
            throw TableError(TableError::Kind::Corrupt, "index file too short: " + path_.string());
        file_.readExactly(0, header_.data(), header_.size());
        const CdxHeader h = parseCdxHeader(header_, 0);
        pager_.reset(h.freeHead, size);
        directory_ = {h.root, h.keyLength, ' ', false, kCdxNoPage};
        CdxTree directory(pager_, directory_);
        for (auto e = directory.first(); e; e = directory.next(*e)) {
            if (tags_.size() > size / kCdxHeaderSize)
                throw TableError(TableError::Kind::Corrupt, "index tag directory loops: " + path_.string());
            CdxTag& tag = tags_.emplace_back();
            tag.header = e->recno;
            if (tag.header < kCdxHeaderSize || tag.header % kCdxPageSize != 0 || tag.header + std::uint64_t(kCdxHeaderSize) > size)
                throw TableError(TableError::Kind::Corrupt, "index tag header out of the file: " + path_.string());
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
        loaded_ = true;
    }

    // Writes a bracket's changes: mark, new pages, relinked pages, tag
    // headers, and last the file header with the counter moved on.
    void flush()
    {
        const bool rootsChanged = directory_.rootChanged
            || std::any_of(tags_.begin(), tags_.end(), [](const CdxTag& t) { return t.tree.rootChanged; });
        if (!pager_.hasChanges() && !rootsChanged)
            return;
        file_.writeAt(kCdxWritingMarkAt, kCdxWritingMark, 4);
        pager_.flush();
        for (auto& t : tags_) {
            if (!t.tree.rootChanged)
                continue;
            setCdxHeaderRoot(t.raw, t.tree.root);
            file_.writeAt(t.header, t.raw.data(), t.raw.size());
            t.tree.rootChanged = false;
        }
        setCdxHeaderRoot(header_, directory_.root);
        setCdxHeaderFreeHead(header_, pager_.freeHead());
        setCdxHeaderCounter(header_, readBigEndian(header_.data() + kCdxCounterAt, 4) + 1);
        directory_.rootChanged = false;
        file_.writeAt(0, header_.data(), kCdxHeaderPrefix);
    }

    // Forgets a failed bracket's changes; the next bracket reads the file again.
    void discard()
    {
        pager_.dropCache();
        loaded_ = false;
        if (mode_ == OpenMode::Exclusive || locked_) {
            try {
                reload();
            } catch (const TableError&) {
                // the next bracket reports it
            }
        }
    }

    std::filesystem::path path_;
    OpenMode mode_;
    FileHandle file_;
    CdxPager pager_;
    std::string header_; // the file header as last read or written
    CdxTreeRef directory_;
    std::vector<CdxTag> tags_; // in creation order
    std::map<std::string, KeyType> keyTypes_;
    int readDepth_ = 0;
    int writeDepth_ = 0;
    bool locked_ = false;
    bool loaded_ = false;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<CdxFile> CdxFile::open(const std::filesystem::path& path, OpenMode mode)
{
    auto file = std::make_unique<CdxFileImpl>(path, mode, FileHandle::open(path));
    file->load();
    return file;
}

std::unique_ptr<CdxFile> CdxFile::create(const std::filesystem::path& path, OpenMode mode)
{
    FileHandle handle = FileHandle::create(path);
    const std::string bytes = emptyFile();
    handle.writeAt(0, bytes.data(), bytes.size());
    auto file = std::make_unique<CdxFileImpl>(path, mode, std::move(handle));
    file->load();
    return file;
}

} // namespace vz::table
