/*
 * Builds the bytes of a fresh index file and tracks the tags that the file's directory lists. read
 * walks the directory tree, whose entries map a padded tag name to the offset of that tag's
 * header, and loads and parses each header. attach points a tag at a new tree and either reuses
 * the tag's header or adds a header at the end of the file. writeChangedHeaders later rewrites
 * only the headers whose root moved. Key types are not read from the file: they come from
 * `keyTypes_`, which attach and noteKeyType fill.
 */
#include "platform/table/cdx_tag_directory.h"

#include "platform/table/cdx_header.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/table_error.h"
#include "platform/text/ascii_case.h"

#include <algorithm>

namespace vz::table {
namespace {

std::string directoryKey(const std::string& name)
{
    std::string key = text::upperAscii(name);
    // Pads with blanks to the directory's key length and also cuts longer names down to that
    // length.
    key.resize(kCdxTagNameLength, ' ');
    return key;
}

std::string encodedPage(const CdxNode& node)
{
    std::string page(kCdxPageSize, '\0');
    encodeCdxPage(node, page.data());
    return page;
}

} // namespace

std::string cdxTagHeader(const TagInfo& info, std::uint32_t root)
{
    CdxHeader h;
    h.root = root;
    h.keyLength = info.keyLength;
    // Sets 0x60 always and adds 0x08 only when the tag has a for-expression.
    h.options = static_cast<std::uint8_t>(0x60 | (info.forExpression.empty() ? 0 : 0x08));
    h.descending = info.descending;
    h.keyExpression = info.keyExpression;
    h.forExpression = info.forExpression;
    return formatCdxHeader(h);
}

std::string freshCdxFile(const std::vector<TagInfo>& tags)
{
    CdxNode directory;
    directory.root = true;
    directory.keyLength = kCdxTagNameLength;
    std::string tagPart;
    // The file header comes first, then the directory root at `kCdxHeaderSize`, so the first tag
    // header follows that root page.
    std::uint32_t at = kCdxHeaderSize + kCdxPageSize;
    for (const auto& info : tags) {
        // Tries the insert on a copy, so a tag whose entry would overflow the one directory page
        // leaves the directory as it was. That tag and every tag after it are then left out of the
        // image.
        CdxNode listed = directory;
        const std::string key = directoryKey(info.name);
        std::size_t pos = 0;
        // Linear search on plain string order keeps the directory's entries sorted. The value
        // stored with each name is the tag header's offset.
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
        // Each tag's empty root leaf sits in the page right after that tag's header.
        tagPart += cdxTagHeader(info, at + kCdxHeaderSize) + encodedPage(root);
        at += kCdxHeaderSize + kCdxPageSize;
    }
    CdxHeader h;
    h.root = kCdxHeaderSize;
    h.keyLength = kCdxTagNameLength;
    h.options = kCdxDirectoryOptions;
    return formatCdxHeader(h) + encodedPage(directory) + tagPart;
}

void CdxTagDirectory::read(io::FileHandle& file, CdxPager& pager, std::uint32_t root, int keyLength,
                           const std::filesystem::path& path)
{
    tags_.clear();
    const std::uint64_t size = pager.fileSize();
    // The directory tree uses blank filler and starts with no hint and no root change.
    root_ = {root, keyLength, ' ', false, kCdxNoPage};
    CdxTree directory(pager, root_);
    for (auto e = directory.first(); e; e = directory.next(*e)) {
        // More entries than there are header-sized spans in the file can only come from a looping
        // directory.
        if (tags_.size() > size / kCdxHeaderSize)
            throw TableError(TableError::Kind::Corrupt, "index tag directory loops: " + path.string(), path);
        CdxTag& tag = tags_.emplace_back();
        tag.header = e->recno;
        // A header must be page-aligned, come after the file header, and lie wholly inside the
        // file.
        if (tag.header < kCdxHeaderSize || tag.header % kCdxPageSize != 0 || tag.header + std::uint64_t(kCdxHeaderSize) > size)
            throw TableError(TableError::Kind::Corrupt, "index tag header out of the file: " + path.string(), path);
        tag.raw.assign(kCdxHeaderSize, '\0');
        file.readExactly(tag.header, tag.raw.data(), tag.raw.size());
        const CdxHeader th = parseCdxHeader(tag.raw, tag.header);
        // Trailing blanks are stripped. An all-blank key yields an empty name, since npos + 1
        // wraps round to 0.
        tag.info.name = e->key.substr(0, e->key.find_last_not_of(' ') + 1);
        tag.info.keyExpression = th.keyExpression;
        tag.info.forExpression = th.forExpression;
        tag.info.keyLength = th.keyLength;
        tag.info.descending = th.descending;
        const auto known = keyTypes_.find(tag.info.name);
        // Tags with no type recorded by an opener are read as Character keys.
        tag.info.keyType = known == keyTypes_.end() ? KeyType::Character : known->second;
        tag.tree = {th.root, th.keyLength, keyFiller(tag.info.keyType), false, kCdxNoPage};
    }
    // Sorting by header offset restores creation order, because attach places each new header at
    // the end of the file.
    std::sort(tags_.begin(), tags_.end(), [](const CdxTag& a, const CdxTag& b) { return a.header < b.header; });
}

std::vector<TagInfo> CdxTagDirectory::infos() const
{
    std::vector<TagInfo> infos;
    for (const auto& t : tags_)
        infos.push_back(t.info);
    return infos;
}

std::optional<int> CdxTagDirectory::find(std::string_view name) const
{
    // Only the wanted name is upper-cased; stored names are compared exactly as they stand.
    const std::string wanted = text::upperAscii(name);
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].info.name == wanted)
            return static_cast<int>(i);
    return std::nullopt;
}

CdxTag& CdxTagDirectory::at(int tag)
{
    if (tag < 0 || static_cast<std::size_t>(tag) >= tags_.size())
        throw TableError(TableError::Kind::Usage, "no tag number " + std::to_string(tag + 1));
    return tags_[static_cast<std::size_t>(tag)];
}

void CdxTagDirectory::attach(CdxPager& pager, const TagInfo& info, std::uint32_t root, bool keepOld)
{
    const char filler = keyFiller(info.keyType);
    const std::string& name = info.name;
    keyTypes_[name] = info.keyType;
    CdxTag* tag = nullptr;
    if (const auto existing = find(name)) {
        tag = &tags_[static_cast<std::size_t>(*existing)];
        // Walks the old tree through the pager, which reads each of its pages, and puts every one
        // of them on the free list.
        if (!keepOld)
            for (auto page : CdxTree(pager, tag->tree).pages())
                pager.release(page);
    } else {
        CdxTag& added = tags_.emplace_back();
        // Header space comes from the end of the file, never from the free list, so a new header
        // always follows the existing ones.
        added.header = pager.allocateAtEnd(kCdxHeaderSize / kCdxPageSize);
        // This insert may split the directory's root, which sets `root_.rootChanged`.
        CdxTree(pager, root_).insert({directoryKey(name), added.header});
        tag = &added;
    }
    tag->raw = cdxTagHeader(info, root);
    tag->info = info;
    // The root is marked as changed so that writeChangedHeaders writes the new header.
    tag->tree = {root, info.keyLength, filler, true, kCdxNoPage};
}

bool CdxTagDirectory::rootsChanged() const
{
    // Includes the directory's own root, which writeChangedHeaders neither writes nor clears.
    return root_.rootChanged || std::any_of(tags_.begin(), tags_.end(), [](const CdxTag& t) { return t.tree.rootChanged; });
}

void CdxTagDirectory::writeChangedHeaders(io::FileHandle& file)
{
    for (auto& t : tags_) {
        if (!t.tree.rootChanged)
            continue;
        // Only the root field is patched in the cached raw header, and then the whole header is
        // rewritten.
        setCdxHeaderRoot(t.raw, t.tree.root);
        file.writeAt(t.header, t.raw.data(), t.raw.size());
        t.tree.rootChanged = false;
    }
}

void CdxTagDirectory::forgetHints()
{
    // After this, next and leafRest no longer answer from a remembered leaf: next descends from
    // the root again, and leafRest adds nothing.
    for (auto& t : tags_)
        t.tree.hintLeaf = kCdxNoPage;
}

} // namespace vz::table
