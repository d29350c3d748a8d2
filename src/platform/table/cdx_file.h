#pragma once
// A compact compound index file (.CDX): named tags, each a B+tree of
// fixed-length keys with record numbers, in 512-byte pages, readable and
// writable by other engines of the format. Keys are already encoded
// (cdx_keys.h); expressions are evaluated by the caller.
#include "platform/table/index_types.h"
#include "platform/table/open_mode.h"
#include "platform/table/table_error.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

class CdxFile {
public:
    // Rebuilds a file found left half-written (kCdxWritingMark) by a writer
    // that stopped midway: called with the index's write lock held, so that
    // other processes wait, it must rebuild every tag of tags() in one
    // buildTags call from the table's records.
    using Repair = std::function<void(CdxFile& file)>;

    // Opens an existing file. Shared: a shared flock on the file, page locks as
    // other processes use them; Exclusive: an exclusive flock, no page locks.
    // A file found left half-written, at the open or at any later bracket, is
    // rebuilt in place by `repair`; without one, or when the rebuild fails, it
    // is refused with Corrupt. Every TableError names the file (file()).
    // Throws TableError (Busy when the flock is refused, NotFound, Corrupt, Io).
    static std::unique_ptr<CdxFile> open(const std::filesystem::path& path, OpenMode mode, Repair repair = {});
    // Creates an empty compound file (no tags), replacing any file of that
    // name. It is written under a scratch name beside it and takes its name
    // when its first write bracket has been written whole (or when the object
    // goes without one), so the name never shows a file whose first build was
    // cut short: it is missing instead.
    static std::unique_ptr<CdxFile> create(const std::filesystem::path& path, OpenMode mode, Repair repair = {});
    virtual ~CdxFile() = default;

    virtual const std::filesystem::path& path() const = 0;
    // Tags in creation order (the order numbers of the table's orders).
    virtual std::vector<TagInfo> tags() const = 0;
    // 0-based position in tags(), by name (case-insensitive).
    virtual std::optional<int> findTag(std::string_view name) const = 0;
    // The file does not record a tag's key type, and keys are read with the
    // type's filler (blanks or zeros): the opener sets the type its key
    // expression yields. Tags read from a file start as Character; a tag built
    // here keeps the type it was built with.
    virtual void setKeyType(int tag, KeyType type) = 0;

    // Adds the tag, or replaces the tag of the same name, built from the keys
    // (any order; sorted by key, then record number).
    virtual void buildTag(const TagInfo& info, std::vector<KeyEntry> keys) = 0;
    // Builds several tags in one write, as buildTag would one after the other.
    // In exclusive use, when they replace every tag the file holds, the file
    // is written anew (the tags keep their order numbers, new ones follow)
    // instead of freeing the old trees page by page.
    virtual void buildTags(std::vector<TagBuild> builds) = 0;
    virtual void insertKey(int tag, const KeyEntry& entry) = 0;
    // False when the entry is not in the tag.
    virtual bool removeKey(int tag, const KeyEntry& entry) = 0;

    // Navigation in index order (key bytes, then record number). Each call is
    // answered from the file as it stands, so it stays right while other
    // processes change the index.
    virtual std::optional<KeyEntry> first(int tag) = 0;
    virtual std::optional<KeyEntry> last(int tag) = 0;
    virtual std::optional<KeyEntry> next(int tag, const KeyEntry& from) = 0; // strictly after
    virtual std::optional<KeyEntry> prev(int tag, const KeyEntry& from) = 0; // strictly before
    // First entry whose key, compared over key.size() bytes, is >= key
    // (a shorter key is a prefix search); std::nullopt past the end.
    virtual std::optional<KeyEntry> seek(int tag, std::string_view key) = 0;
    // The entries after `at` (direction 1) or before it (−1) in the leaf page
    // that holds it, nearest first, as the last answer read that page: called
    // inside the read bracket that answered `at`, so that a walk can go on
    // through the page without the lock. Empty when the page is not at hand.
    virtual std::vector<KeyEntry> leafRest(int tag, const KeyEntry& at, int direction) = 0;

    // Brackets for several operations that must see and leave one consistent
    // file (nesting allowed). Single operations bracket themselves. In shared
    // mode a read takes the index's shared lock, a write its exclusive lock;
    // taking it re-reads the header and drops cached pages when the change
    // counter moved; ending a write flushes its pages and bumps the counter.
    virtual void beginRead() = 0;
    virtual void endRead() = 0;
    virtual void beginWrite() = 0;
    virtual void endWrite() = 0;
    // Inside a write bracket: marks the file half-written on disk until the
    // bracket ends well. A writer calls it before it changes what the index
    // follows (a record, a table swapped in), so that a stop anywhere before
    // the keys follow leaves the file flagged.
    virtual void markWriting() = 0;
    // Ends a write bracket that failed part-way: none of its changes are
    // written, and a file marked in it stays marked (the next bracket, here
    // or elsewhere, rebuilds it).
    virtual void abandonWrite() = 0;
};

// Test seam: how long a bracket waits for the index lock before it gives up
// with Busy (10 s unless set).
void setIndexLockPatience(std::chrono::milliseconds patience);

// Test seam: where invariants are checked (VZ_ASSERTS), every write bracket
// that ends well is followed by the structural check of the file (cdx_check.h),
// and a fault found stops the program. Off unless set; the tests turn it on.
void checkIndexAfterWrites(bool on);

} // namespace vz::table
