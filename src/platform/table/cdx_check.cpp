/*
 * Reads an index file whole into memory and walks it with a Checker that collects problems instead
 * of stopping at the first one. run() walks the directory tree to list tag names and header
 * offsets, then walks each tag's tree, then the free list. Throughout, claim() records each page,
 * so a page reached twice is reported. walkTree() goes level by level and checks flags, sibling
 * links, key order and each interior entry against the last entry of its child. A TableError
 * raised while decoding ends the check and is added as one more problem.
 */
#include "platform/table/cdx_check.h"

#include "platform/table/byte_order.h"
#include "platform/table/cdx_header.h"
#include "platform/table/cdx_keys.h"
#include "platform/table/cdx_page.h"
#include "platform/table/table_error.h"

#include <fstream>
#include <iterator>
#include <set>

namespace vz::table {
namespace {

class Checker {
public:
    Checker(std::string bytes, CdxCheckReport& report) : bytes_(std::move(bytes)), report_(report) {}

    void run(const std::map<std::string, KeyType>& keyTypes)
    {
        // Anything shorter than the header plus one page cannot be parsed at all.
        if (bytes_.size() < kCdxHeaderSize + kCdxPageSize) {
            problem("file too short");
            return;
        }
        const CdxHeader file = parseCdxHeader(bytes_.substr(0, kCdxHeaderSize), 0);
        // The half-written mark is reported, but the walk goes on so that structural faults
        // beneath it still show.
        if (cdxHalfWritten(bytes_))
            problem("left half-written");
        // These two offsets are claimed for the file header up front, just as a tag header's two
        // pages are claimed below, so no tree or free list may reuse them.
        used_.insert(0);
        used_.insert(kCdxPageSize);
        std::vector<std::pair<std::string, std::uint32_t>> tags;
        // The directory is a tree of its own: its leaf keys are tag names, its record numbers are
        // tag header offsets, and its keys are filled with spaces.
        walkTree("directory", file.root, file.keyLength, ' ', [&](const CdxNode& leaf) {
            for (std::size_t i = 0; i < leaf.count(); ++i)
                tags.emplace_back(std::string(leaf.key(i)), leaf.recnos[i]);
        });
        for (const auto& [key, header] : tags) {
            // Trailing spaces are cut off to get the name; an all-space key gives an empty name,
            // because npos + 1 wraps to 0.
            const std::string name = key.substr(0, key.find_last_not_of(' ') + 1);
            // The end of the header is computed in 64 bits, so an offset near the 32-bit limit
            // cannot wrap past the size check.
            if (!pageInFile(header) || header + std::uint64_t(kCdxHeaderSize) > bytes_.size()) {
                problem("tag " + name + ": header out of the file");
                continue;
            }
            claim(header, "tag " + name + " header");
            claim(header + kCdxPageSize, "tag " + name + " header");
            const CdxHeader h = parseCdxHeader(bytes_.substr(header, kCdxHeaderSize), header);
            const auto type = keyTypes.find(name);
            std::size_t count = 0;
            walkTree("tag " + name, h.root, h.keyLength,
                     keyFiller(type == keyTypes.end() ? KeyType::Character : type->second),
                     [&](const CdxNode& leaf) { count += leaf.count(); });
            report_.keyCounts[name] = count;
        }
        checkFreeList(file.freeHead);
    }

private:
    void problem(const std::string& text) { report_.problems.push_back(text); }

    bool pageInFile(std::uint32_t offset) const
    {
        // Valid offsets are page-aligned, exclude page 0, and have the whole page inside the file;
        // the sum is 64-bit so it cannot wrap.
        return offset >= kCdxPageSize && offset % kCdxPageSize == 0 && offset + std::uint64_t(kCdxPageSize) <= bytes_.size();
    }

    // False (with a problem) when the page is already part of something else.
    bool claim(std::uint32_t offset, const std::string& owner)
    {
        if (used_.insert(offset).second)
            return true;
        problem(owner + ": page " + std::to_string(offset) + " used twice");
        return false;
    }

    template <typename OnLeaf>
    void walkTree(const std::string& owner, std::uint32_t root, int keyLength, char filler, OnLeaf onLeaf)
    {
        std::vector<std::uint32_t> level{root};
        // The last key of the level above for each page of this level: its interior entry.
        std::vector<std::pair<std::string, std::uint32_t>> expectedLast{{}};
        bool checkLast = false;
        // These carry across the pages of one level, so order is checked over the whole level;
        // `first` skips only the first comparison of each level.
        std::string previousKey;
        std::uint32_t previousRecno = 0;
        for (int depth = 0; !level.empty(); ++depth) {
            // This bounds the number of levels read, whatever the child links say.
            if (depth > 32) {
                problem(owner + ": too deep");
                return;
            }
            std::vector<CdxNode> nodes;
            for (auto offset : level) {
                if (!pageInFile(offset)) {
                    problem(owner + ": page " + std::to_string(offset) + " out of the file");
                    return;
                }
                // A page claimed twice ends the walk of this tree, so a cycle of links stops here.
                if (!claim(offset, owner))
                    return;
                nodes.push_back(decodeCdxPage(bytes_.data() + offset, offset, keyLength, filler));
            }
            // The first page decides whether this level holds leaves; any page that disagrees is
            // reported.
            const bool leaves = nodes.front().leaf;
            std::vector<std::uint32_t> below;
            std::vector<std::pair<std::string, std::uint32_t>> belowLast;
            bool first = true;
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const CdxNode& n = nodes[i];
                const std::string where = owner + " page " + std::to_string(n.offset);
                if (n.leaf != leaves)
                    problem(where + ": leaves at different depths");
                if (n.root != (depth == 0))
                    problem(where + ": root flag wrong");
                // The links must chain exactly this level's pages in order, with kCdxNoPage at
                // both ends.
                if (n.left != (i ? nodes[i - 1].offset : kCdxNoPage) || n.right != (i + 1 < nodes.size() ? nodes[i + 1].offset : kCdxNoPage))
                    problem(where + ": sibling links wrong");
                if (n.count() == 0 && depth > 0)
                    problem(where + ": empty page in the tree");
                if (!cdxNodeFits(n))
                    problem(where + ": overfull");
                for (std::size_t k = 0; k < n.count(); ++k) {
                    if (!first && compareEntry(previousKey, previousRecno, n.key(k), n.recnos[k]) > 0)
                        problem(where + ": keys out of order");
                    previousKey = n.key(k);
                    previousRecno = n.recnos[k];
                    first = false;
                    // Each child goes into `below` and its parent entry into `belowLast` at the
                    // same index, so expectedLast[i] is the entry that page i of the next level
                    // must end with.
                    if (!n.leaf) {
                        below.push_back(n.children[k]);
                        belowLast.emplace_back(previousKey, previousRecno);
                    }
                }
                // Empty pages skip this comparison; below the root they have already been reported
                // as empty.
                if (checkLast && n.count() > 0
                    && (expectedLast[i].first != n.key(n.count() - 1) || expectedLast[i].second != n.recnos[n.count() - 1]))
                    problem(where + ": interior key is not the last key of its child");
                if (n.leaf)
                    onLeaf(n);
            }
            level = std::move(below);
            expectedLast = std::move(belowLast);
            checkLast = true;
        }
    }

    void checkFreeList(std::uint32_t head)
    {
        // Both 0 and kCdxNoPage end the list; the first four bytes of each free page,
        // little-endian, give the next offset.
        for (std::uint32_t offset = head; offset != 0 && offset != kCdxNoPage;) {
            if (!pageInFile(offset)) {
                problem("free list: page " + std::to_string(offset) + " out of the file");
                return;
            }
            if (!claim(offset, "free list"))
                return;
            offset = readLittleEndian(bytes_.data() + offset, 4);
        }
    }

    std::string bytes_;
    CdxCheckReport& report_;
    std::set<std::uint32_t> used_;
};

} // namespace

CdxCheckReport checkCdx(const std::filesystem::path& path, const std::map<std::string, KeyType>& keyTypes)
{
    CdxCheckReport report;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.problems.push_back("cannot read " + path.string());
        return report;
    }
    // The whole file is copied into a string through stream iterators before any check runs.
    Checker checker(std::string(std::istreambuf_iterator<char>(in), {}), report);
    try {
        checker.run(keyTypes);
    } catch (const TableError& e) {
        report.problems.push_back(e.what());
    }
    return report;
}

} // namespace vz::table
