// The index file's operations: opening and creating, tag builds, key changes
// and navigation, each in its bracket; the view read from the file and the
// changes written to it.
#include "platform/table/cdx_file_impl.h"

#include "platform/invariant.h"
#include "platform/io/lock.h"
#include "platform/io/parallel_jobs.h"
#include "platform/table/byte_order.h"
#include "platform/table/cdx_check.h"
#include "platform/table/cdx_header.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/cdx_sort.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace vz::table {
namespace {

std::atomic<bool> checkAfterWrites{false};

} // namespace

bool checkingAfterWrites() { return kInvariantsChecked && checkAfterWrites; }

CdxFileImpl::CdxFileImpl(std::filesystem::path path, OpenMode mode, io::FileHandle file, Repair repair,
                         CdxScratchName scratch)
    : path_(std::move(path)), mode_(mode), file_(std::move(file)), pager_(file_), repair_(std::move(repair)),
      bracket_(mode), lock_(file_, bracket_, path_), scratch_(std::move(scratch))
{
    if (!io::tryOpenLock(file_.fd(), mode_ == OpenMode::Exclusive))
        throw TableError(TableError::Kind::Busy, "index file in use: " + path_.string(), path_);
    knownSound_ = scratch_.pending();
}

CdxFileImpl::~CdxFileImpl()
{
    // A new file that never got a bracket appears as the empty file it is;
    // one whose first bracket failed goes.
    scratch_.settle(path_, bracket_.everDropped());
}

void CdxFileImpl::load()
{
    beginRead();
    endRead();
}

void CdxFileImpl::judgeSoundness()
{
    if (checkingAfterWrites())
        knownSound_ = checkCdx(path_, directory_.keyTypes()).ok();
}

void CdxFileImpl::setKeyType(int tag, KeyType type)
{
    CdxTag& t = directory_.at(tag);
    directory_.noteKeyType(t.info.name, type);
    if (t.info.keyType == type)
        return;
    if (bracket_.inWrite())
        throw TableError(TableError::Kind::Usage, "key type changed during a write", path_);
    t.info.keyType = type;
    t.tree.filler = keyFiller(type);
    t.tree.hintLeaf = kCdxNoPage;
    pager_.dropCache(); // pages decoded with the other filler
}

void CdxFileImpl::buildTag(const TagInfo& info, std::vector<KeyEntry> keys)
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

void CdxFileImpl::buildTags(std::vector<TagBuild> builds)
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

void CdxFileImpl::insertKey(int tag, const KeyEntry& entry)
{
    writing([&] {
        CdxTag& t = directory_.at(tag);
        checkKey(t.info.keyLength, entry.key);
        CdxTree(pager_, t.tree).insert(entry);
        return 0;
    });
}

bool CdxFileImpl::removeKey(int tag, const KeyEntry& entry)
{
    return writing([&] {
        CdxTag& t = directory_.at(tag);
        checkKey(t.info.keyLength, entry.key);
        return CdxTree(pager_, t.tree).remove(entry);
    });
}

std::optional<KeyEntry> CdxFileImpl::first(int tag)
{
    return reading(tag, [](CdxTree& t) { return t.first(); });
}

std::optional<KeyEntry> CdxFileImpl::last(int tag)
{
    return reading(tag, [](CdxTree& t) { return t.last(); });
}

std::optional<KeyEntry> CdxFileImpl::next(int tag, const KeyEntry& from)
{
    return reading(tag, [&](CdxTree& t) { return t.next(from); });
}

std::optional<KeyEntry> CdxFileImpl::prev(int tag, const KeyEntry& from)
{
    return reading(tag, [&](CdxTree& t) { return t.prev(from); });
}

std::optional<KeyEntry> CdxFileImpl::seek(int tag, std::string_view key)
{
    return reading(tag, [&](CdxTree& t) { return t.seek(key); });
}

std::vector<KeyEntry> CdxFileImpl::leafRest(int tag, const KeyEntry& at, int direction)
{
    std::vector<KeyEntry> rest;
    reading(tag, [&](CdxTree& t) {
        t.leafRest(at, direction, rest);
        return std::optional<KeyEntry>();
    });
    return rest;
}

// The file as written by the bracket just ended must pass the structural
// check; a fault found here is this code's, so it stops the program.
void CdxFileImpl::checkStructure() const
{
    const CdxCheckReport report = checkCdx(path_, directory_.keyTypes());
    for (const auto& problem : report.problems)
        std::fprintf(stderr, "%s: %s\n", path_.string().c_str(), problem.c_str());
    VZ_ASSERT(report.ok());
}

bool CdxFileImpl::replacesEveryTag(const std::vector<PreparedTag>& builds) const
{
    const auto& tags = directory_.tags();
    return !tags.empty() && std::all_of(tags.begin(), tags.end(), [&](const CdxTag& t) {
        return std::any_of(builds.begin(), builds.end(), [&](const PreparedTag& b) { return b.info.name == t.info.name; });
    });
}

// Empties the file for a rebuild of every tag (the builds then replace the
// empty trees): the builds are put in the tags' order first. Until the
// bracket ends the header carries the writing mark, so an interrupted
// rebuild is reported, never taken for an index without tags.
void CdxFileImpl::startAnew(std::vector<PreparedTag>& builds)
{
    std::vector<std::string> order;
    for (const auto& t : directory_.tags())
        order.push_back(t.info.name);
    const auto rank = [&](const PreparedTag& b) {
        return std::find(order.begin(), order.end(), b.info.name) - order.begin();
    };
    std::stable_sort(builds.begin(), builds.end(),
                     [&](const PreparedTag& a, const PreparedTag& b) { return rank(a) < rank(b); });
    std::vector<TagInfo> listed;
    for (const auto& b : builds) {
        listed.push_back(b.info);
        directory_.noteKeyType(b.info.name, b.info.keyType);
    }
    // The tag list is part of the new start: a rebuild cut short leaves a
    // flagged file that still names every tag, so it can be rebuilt again.
    std::string bytes = freshCdxFile(listed);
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
    directory_.root().rootChanged = true; // the header is written at the end of the bracket
}

// New tags reach the file first, with empty trees: a build cut short
// from here on leaves a flagged file that still names every tag it was
// to hold, so that it can be rebuilt in place.
void CdxFileImpl::listNewTags(const std::vector<PreparedTag>& builds)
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
void CdxFileImpl::writeTrees(std::vector<PreparedTag>& builds)
{
    std::vector<std::uint32_t> at;
    for (const auto& b : builds)
        at.push_back(pager_.allocateAtEnd(b.tree.pageCount()));
    std::vector<io::BuildVector<char>> pages(builds.size());
    io::runInParallel(builds.size(), [&](std::size_t i) { pages[i] = builds[i].tree.place(at[i]); });
    for (std::size_t i = 0; i < builds.size(); ++i) {
        file_.writeAt(at[i], pages[i].data(), pages[i].size());
        pages[i] = {};
        directory_.attach(pager_, builds[i].info, builds[i].tree.root(), bracket_.repairing());
    }
}

void CdxFileImpl::checkKey(int keyLength, const std::string& key)
{
    if (key.size() != static_cast<std::size_t>(keyLength))
        throw TableError(TableError::Kind::Usage, "key of " + std::to_string(key.size()) + " bytes for a key length of "
                                                      + std::to_string(keyLength));
}

void CdxFileImpl::rethrowNamed() const
{
    try {
        throw;
    } catch (const TableError& e) {
        if (e.file().empty())
            throw TableError(e.kind(), path_.string() + ": " + e.what(), path_, e.reason());
        throw;
    }
}

void CdxFileImpl::reload()
{
    bracket_.dropView();
    pager_.dropCache();
    directory_.clear();
    const std::uint64_t size = file_.size();
    header_.assign(kCdxHeaderSize, '\0');
    if (size < kCdxHeaderSize + kCdxPageSize)
        throw TableError(TableError::Kind::Corrupt, "index file too short: " + path_.string(), path_);
    file_.readExactly(0, header_.data(), header_.size());
    const CdxHeader h = parseCdxHeader(header_, 0);
    pager_.reset(h.freeHead, size);
    directory_.read(file_, pager_, h.root, h.keyLength, path_);
    bracket_.loadView();
}

// Writes a bracket's changes (writePages), and last the file header with
// the counter moved on and the mark cleared.
void CdxFileImpl::flush()
{
    bracket_.requireWrite();
    if (!pager_.hasChanges() && !directory_.rootsChanged() && !bracket_.marked())
        return;
    writePages();
    setCdxHeaderRoot(header_, directory_.root().root);
    setCdxHeaderFreeHead(header_, pager_.freeHead());
    setCdxHeaderCounter(header_, readBigEndian(header_.data() + kCdxCounterAt, 4) + 1);
    std::memset(header_.data() + kCdxWritingMarkAt, 0, 4);
    directory_.root().rootChanged = false;
    file_.writeAt(0, header_.data(), kCdxHeaderPrefix);
    bracket_.clearMark();
}

// Everything of a bracket but the file header, under the mark: the tag
// headers first, so that the directory never names a tag whose header is
// not on disk; then new pages, then the pages that link to them.
void CdxFileImpl::writePages()
{
    bracket_.requireWrite();
    if (!bracket_.marked())
        file_.writeAt(kCdxWritingMarkAt, kCdxWritingMark, 4);
    bracket_.mark();
    directory_.writeChangedHeaders(file_);
    pager_.flush();
}

// Forgets a failed bracket's changes (dropped from the bracket first);
// the next bracket reads the file again and finds the mark when the
// failure left one.
void CdxFileImpl::discard()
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

std::unique_ptr<CdxFile> CdxFile::open(const std::filesystem::path& path, OpenMode mode, Repair repair)
{
    auto file = std::make_unique<CdxFileImpl>(path, mode, io::FileHandle::open(path), std::move(repair));
    file->load();
    file->judgeSoundness();
    return file;
}

std::unique_ptr<CdxFile> CdxFile::create(const std::filesystem::path& path, OpenMode mode, Repair repair)
{
    io::FileHandle handle;
    CdxScratchName scratch = CdxScratchName::create(path, freshCdxFile({}), handle);
    // The scratch file's exclusive flock becomes the open's own flock.
    auto file = std::make_unique<CdxFileImpl>(path, mode, std::move(handle), std::move(repair), std::move(scratch));
    file->load();
    return file;
}

void setIndexLockPatience(std::chrono::milliseconds patience) { CdxIndexLock::setPatience(patience); }

void checkIndexAfterWrites(bool on) { checkAfterWrites = on; }

} // namespace vz::table
