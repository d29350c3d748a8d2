// Copies of records: pack, structure copies, append from another table.
#include "platform/table/workarea_table.h"

#include "platform/table/byte_order.h"
#include "platform/table/dbf_layout.h"
#include "platform/table/engine_settings.h"
#include "platform/table/engine_paths.h"
#include "platform/table/index_write.h"
#include "platform/table/tag_keys.h"
#include "platform/table/workarea_record.h"

namespace vz::table {

// A pack: the kept records are copied to a scratch file beside the table,
// their keys gathered on the way; then the index files are marked, the copy
// swapped in, its header written, the tags rebuilt and the marks cleared.
// Stopped before the swap, the table and index are as they were (the scratch
// file is swept away later); after it, the index files stay marked.
void TableArea::pack()
{
    if (shared_)
        usage(alias_ + ": pack needs the table in exclusive use");
    flush();
    const auto temp = io::siblingTempPath(dbf_->path());
    std::uint32_t kept = 0;
    std::vector<std::pair<CdxFile*, TagInfo>> tags;
    for (const auto& order : orders_)
        tags.emplace_back(order.file, order.info);
    TagKeys keys(*dbf_, tags, dbf_->recordCount());
    io::FileHandle out = io::FileHandle::createScratch(temp);
    try {
        std::string header = dbf_->headerBytes();
        std::string buffer;
        const std::size_t flushAt = 1u << 20;
        std::uint64_t offset = header.size();
        const std::size_t length = dbf_->recordLength();
        const auto writeKept = [&](bool last) {
            keys.addRecords(static_cast<std::uint32_t>(kept - buffer.size() / length + 1), buffer);
            if (last)
                buffer.push_back(0x1A);
            out.writeAt(offset, buffer.data(), buffer.size());
            offset += buffer.size();
            buffer.clear();
        };
        forEachRun([&](std::uint32_t, std::string_view records) {
            for (std::size_t at = 0; at < records.size(); at += length) {
                if (records[at] == '*')
                    continue;
                buffer.append(records.substr(at, length));
                ++kept;
            }
            if (buffer.size() >= flushAt)
                writeKept(false);
        });
        writeKept(true);
        // The copy's header holds its own count before the swap: a pack
        // stopped after it leaves no header promising the records it dropped.
        writeLittleEndian(header.data() + kDbfRecordCountAt, kept, 4);
        out.writeAt(0, header.data(), header.size());
        // Memo blocks stay where they are: the kept records still name them.
        IndexWrite write(filesToWrite(std::vector<bool>(orders_.size(), true)));
        dbf_->replaceWith(temp, std::move(out));
        walk_.forgetRecordCount();
        dbf_->writeHeader(kept);
        pending_.noteWrite();
        keys.write();
        write.finish();
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(temp, ec); // gone already once swapped in
        throw;
    }
    rebuildOrders();
    goTop();
}

void TableArea::copyStructure(const std::filesystem::path& target) const
{
    DbfFile::create(target, dbf_->fields());
}

void TableArea::appendFrom(const std::filesystem::path& source)
{
    flush();
    const auto sourcePath = resolveTablePath(source);
    const auto from = DbfFile::open(sourcePath, OpenMode::Shared);
    // Pairs of (source index, target index) of the fields both tables have
    // under the same name and type.
    std::vector<std::pair<int, int>> pairs;
    const auto& fields = from->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto target = dbf_->fieldIndex(fields[i].name);
        if (target && copiedInto(fields[i], dbf_->fields()[static_cast<std::size_t>(*target)]))
            pairs.emplace_back(static_cast<int>(i), *target);
    }
    const bool hideDeleted = deletedHidden();
    const std::uint32_t count = from->recordCount();
    std::string record;
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
        from->readRecord(recno, record);
        const RecordView view(*from, record);
        if (hideDeleted && view.deleted())
            continue;
        if (!append())
            return; // NETERR tells the caller
        for (const auto& [src, dst] : pairs)
            storeField(dst, view.value(src));
        pending_.changed();
        flush();
    }
    if (!shared_)
        commit();
    else
        locks_.releaseRecords();
}

} // namespace vz::table
