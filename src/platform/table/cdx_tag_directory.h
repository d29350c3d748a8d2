#pragma once
// The tag directory of an index file: the tags it lists, in creation order,
// each with its header as on disk and its tree; the directory's own tree; and
// the key types the openers set (the file records none, see
// CdxFile::setKeyType). The directory's tree holds each tag's name (blank
// padded) with the offset of its header.
#include "platform/io/file_handle.h"
#include "platform/table/cdx_pager.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/index_types.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::table {

struct CdxTag {
    TagInfo info;
    std::uint32_t header = 0;
    std::string raw; // the tag's header as on disk
    CdxTreeRef tree;
};

// A tag's header with its tree at root.
std::string cdxTagHeader(const TagInfo& info, std::uint32_t root);
// A whole file holding these tags with empty trees, to be written with one
// write: the header, the directory's root, then each tag's header and root.
// Tags beyond what the directory's one page takes are left for later.
std::string freshCdxFile(const std::vector<TagInfo>& tags);

class CdxTagDirectory {
public:
    // Reads the tag list from the file: the directory's tree at `root`, the
    // tags' headers it names. Throws TableError Corrupt naming `path`.
    void read(io::FileHandle& file, CdxPager& pager, std::uint32_t root, int keyLength,
              const std::filesystem::path& path);
    void clear() { tags_.clear(); }

    std::vector<TagInfo> infos() const;
    // 0-based position, by name (case-insensitive).
    std::optional<int> find(std::string_view name) const;
    // TableError Usage for a number out of range.
    CdxTag& at(int tag);
    std::vector<CdxTag>& tags() { return tags_; }
    const std::vector<CdxTag>& tags() const { return tags_; }
    CdxTreeRef& root() { return root_; }

    const std::map<std::string, KeyType>& keyTypes() const { return keyTypes_; }
    void noteKeyType(const std::string& name, KeyType type) { keyTypes_[name] = type; }

    // Makes the tree at `root` the tag's, freeing a replaced tree's pages
    // unless `keepOld` (their pages are not to be trusted), or adds the tag:
    // its header goes at the end of the file, so that file order stays
    // creation order.
    void attach(CdxPager& pager, const TagInfo& info, std::uint32_t root, bool keepOld);
    // Whether a root moved since the headers were last written.
    bool rootsChanged() const;
    // Writes the headers of the tags whose root moved.
    void writeChangedHeaders(io::FileHandle& file);
    // Forgets the leaf each tree answered from last.
    void forgetHints();

private:
    std::vector<CdxTag> tags_; // in creation order
    CdxTreeRef root_;
    std::map<std::string, KeyType> keyTypes_;
};

} // namespace vz::table
