#pragma once
// The index file behind CdxFile: its operations and brackets over the parts
// that keep its state: the pages (CdxPager), the tag directory
// (CdxTagDirectory), the bracket state (CdxBracket) with the index lock
// (CdxIndexLock), and a new file's scratch name (CdxScratchName). The
// brackets are in cdx_file_brackets.cpp, the repair of a file found
// half-written in cdx_file_repair.cpp.
#include "platform/io/file_handle.h"
#include "platform/table/cdx_bracket.h"
#include "platform/table/cdx_file.h"
#include "platform/table/cdx_index_lock.h"
#include "platform/table/cdx_pager.h"
#include "platform/table/cdx_scratch_name.h"
#include "platform/table/cdx_tag_directory.h"
#include "platform/table/cdx_tree.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vz::table {

// Whether each write bracket that ends well is followed by the structural check.
bool checkingAfterWrites();

class CdxFileImpl final : public CdxFile {
public:
    CdxFileImpl(std::filesystem::path path, OpenMode mode, io::FileHandle file, Repair repair,
                CdxScratchName scratch = {});
    ~CdxFileImpl() override;

    // Reads the view (header and tag list) in a bracket of its own.
    void load();
    // Where every write is checked: whether the file as found passes the
    // structural check (a damaged file found is an error of its own, not a
    // fault of the writes made here).
    void judgeSoundness();

    const std::filesystem::path& path() const override { return path_; }
    std::vector<TagInfo> tags() const override { return directory_.infos(); }
    std::optional<int> findTag(std::string_view name) const override { return directory_.find(name); }
    void setKeyType(int tag, KeyType type) override;

    void buildTag(const TagInfo& info, std::vector<KeyEntry> keys) override;
    void buildTags(std::vector<TagBuild> builds) override;
    void insertKey(int tag, const KeyEntry& entry) override;
    bool removeKey(int tag, const KeyEntry& entry) override;

    std::optional<KeyEntry> first(int tag) override;
    std::optional<KeyEntry> last(int tag) override;
    std::optional<KeyEntry> next(int tag, const KeyEntry& from) override;
    std::optional<KeyEntry> prev(int tag, const KeyEntry& from) override;
    std::optional<KeyEntry> seek(int tag, std::string_view key) override;
    std::vector<KeyEntry> leafRest(int tag, const KeyEntry& at, int direction) override;

    void beginRead() override;
    void endRead() override;
    void beginWrite() override;
    void endWrite() override;
    void markWriting() override;
    void abandonWrite() override;

private:
    // A tag of a bulk build, its tree laid out but not yet in the file.
    struct PreparedTag {
        TagInfo info;
        CdxTreeLayout tree;
    };

    // Brackets: takes the index lock (shared use only) and brings the view up
    // to date.
    void acquire(bool exclusive);
    // Re-reads the header; everything cached goes when another writer moved
    // the change counter.
    void refresh(bool writeLocked);
    void readPrefix(char* prefix) const;

    // The mark of a writer that stopped midway: this process holds a lock on
    // the file, so no writer of ours is at work. The tags are rebuilt from the
    // table under the write lock (others wait meanwhile), or the file is refused.
    void repairLeftover(bool writeLocked);
    // A repair's builds: the old trees and the free list are not to be trusted.
    void forgetTrees(const std::vector<PreparedTag>& builds);

    // Builds.
    bool replacesEveryTag(const std::vector<PreparedTag>& builds) const;
    void startAnew(std::vector<PreparedTag>& builds);
    void listNewTags(const std::vector<PreparedTag>& builds);
    void writeTrees(std::vector<PreparedTag>& builds);

    // The file.
    void reload();
    void flush();
    void writePages();
    void discard();
    void checkStructure() const;
    static void checkKey(int keyLength, const std::string& key);
    // Inside a handler: throws the error on, named after this file when it
    // came from the page and tree layers, which do not know the file.
    [[noreturn]] void rethrowNamed() const;

    template <typename Op>
    std::optional<KeyEntry> reading(int tag, Op op)
    {
        beginRead();
        try {
            CdxTree tree(pager_, directory_.at(tag).tree);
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

    std::filesystem::path path_;
    OpenMode mode_;
    io::FileHandle file_;
    CdxPager pager_;
    std::string header_; // the file header as last read or written
    CdxTagDirectory directory_;
    Repair repair_;
    CdxBracket bracket_; // the locks, depths and marks of the read and write brackets
    CdxIndexLock lock_;
    CdxScratchName scratch_; // a new file's name until its first bracket is written
    bool knownSound_ = false; // checked sound when found or rebuilt: each write bracket is checked
};

} // namespace vz::table
