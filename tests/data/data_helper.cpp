/*
 * Support for the data tests. DataFolderTest gives each test a data folder under a temporary root,
 * makes it the working folder and resets the table engine's open areas, deleted-record visibility,
 * exclusive mode and memory variables. makeTable and readRows turn rows of field texts into stored
 * values and back, with a "deleted" key marking deleted records both ways, so rows read back
 * compare to rows written. The raw helpers read or patch header bytes directly to stage damaged
 * tables. snapshot and ageFiles together let a test prove a folder was not written.
 */
#include "data_helper.h"

#include "platform/table/cdx_file.h"
#include "platform/table/engine.h"
#include "platform/table/memvars.h"

#include <QByteArray>

#include <chrono>
#include <fstream>
#include <iterator>

namespace vz::data::test {

namespace fs = std::filesystem;

namespace {

// Removes only trailing spaces: character fields come back padded to their width, while leading
// spaces stay.
std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string asText(const table::Value& value)
{
    switch (value.type()) {
    case table::ValueType::Character:
        return trimmed(value.bytes());
    case table::ValueType::Numeric:
        // Dates use dtos, the eight-digit form the tests write, such as "20160105".
        return value.decimal().toString();
    case table::ValueType::Date:
        return value.date().dtos();
    case table::ValueType::Logical:
        return value.logical() ? "T" : "F";
    case table::ValueType::Nil:
        break;
    }
    // Nil and any type not handled above give an empty string.
    return {};
}

table::Value asValue(const table::FieldDef& field, const std::string& text)
{
    switch (field.type) {
    case 'N':
        // A blank numeric text stores 0. Any other text must parse, since the result is
        // dereferenced unchecked; dates are handled the same way, with a blank giving an empty
        // Date.
        return table::Value(*text::Decimal::parse(text.empty() ? "0" : text));
    case 'D':
        return table::Value(text.empty() ? text::Date() : *text::Date::fromDtos(text));
    default:
        return table::Value(text);
    }
}

} // namespace

void DataFolderTest::SetUp()
{
    // drive_ and workingFolder_ are optional holders, so TearDown can undo them in reverse order
    // by resetting them.
    drive_.emplace("VAZEZAR_DRIVE", QByteArray::fromStdString(root_.path().string()));
    fs::create_directory(dataFolder());
    workingFolder_.emplace(dataFolder());
    // Areas left open by an earlier test would otherwise keep files open in this one.
    table::closeAll();
    table::setDeletedHidden(true);
    table::setExclusive(false);
    table::memvars::clearAll();
}

void DataFolderTest::TearDown()
{
    table::closeAll();
    workingFolder_.reset();
    drive_.reset();
}

void makeTable(const fs::path& path, const table::Structure& fields, const std::vector<Row>& rows)
{
    table::create(path, fields);
    table::WorkArea* area = table::use(path, "MADE", table::OpenMode::Exclusive);
    ASSERT_NE(area, nullptr);
    for (const Row& row : rows) {
        // Fields the row leaves out keep the blank values of the appended record. Keys that are
        // not fields, such as "deleted", are skipped by this loop.
        area->append();
        for (const table::FieldDef& field : fields)
            if (auto it = row.find(field.name); it != row.end())
                area->put(field.name, asValue(field, it->second));
        // The record is marked deleted after its values are put, so a deleted row still keeps its
        // data.
        if (row.count("deleted"))
            area->deleteRecord();
        area->commit();
    }
    // Closes the area by its alias, so the file is free for the code under test.
    table::closeArea("MADE");
}

std::vector<Row> readRows(const fs::path& path)
{
    // Deleted records are shown while reading and the caller's setting is restored afterwards. A
    // missing table gives an empty vector instead of a failure.
    const bool hidden = table::deletedHidden();
    table::setDeletedHidden(false);
    table::WorkArea* area = table::use(path, "READ", table::OpenMode::Shared);
    std::vector<Row> rows;
    if (area) {
        // Order 0 is record order, so rows come back in the order they were appended.
        area->ordSetFocus(0);
        for (area->goTop(); !area->eof(); area->skip()) {
            Row row;
            for (const table::FieldDef& field : area->structure())
                row[field.name] = asText(area->get(field.name));
            if (area->deleted())
                row["deleted"] = "*";
            rows.push_back(row);
        }
        table::closeArea("READ");
    }
    table::setDeletedHidden(hidden);
    return rows;
}

table::Structure readStructure(const fs::path& path)
{
    table::WorkArea* area = table::use(path, "READ", table::OpenMode::Shared);
    if (!area)
        return {};
    table::Structure fields = area->structure();
    table::closeArea("READ");
    return fields;
}

std::vector<std::string> readTags(const fs::path& cdxPath)
{
    std::vector<std::string> tags;
    // Each tag comes out as name=expression, for example histori1=codihis for the tag made in the
    // HISTORIC rebuild cases.
    for (const table::TagInfo& tag : table::CdxFile::open(cdxPath, table::OpenMode::Shared)->tags())
        tags.push_back(tag.name + "=" + tag.keyExpression);
    return tags;
}

std::vector<std::string> columnInOrder(const fs::path& path, int order, const std::string& field)
{
    table::WorkArea* area = table::use(path, "READ", table::OpenMode::Shared);
    std::vector<std::string> column;
    if (area) {
        // Reads through the given order with deleted records hidden or shown as the engine's
        // setting stands; SetUp hides them.
        area->ordSetFocus(order);
        for (area->goTop(); !area->eof(); area->skip())
            column.push_back(asText(area->get(field)));
        table::closeArea("READ");
    }
    return column;
}

std::uint32_t headerCount(const fs::path& table)
{
    unsigned char bytes[4] = {};
    std::ifstream in(table, std::ios::binary);
    in.seekg(4);
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // The count is a little-endian 32-bit value at offset 4: bytes 03 00 00 00 give 3. The top
    // byte is widened before its shift so that 0xFF << 24 cannot overflow an int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
}

void setHeaderCount(const fs::path& table, std::uint32_t count)
{
    const char bytes[4] = {char(count & 0xFF), char(count >> 8 & 0xFF), char(count >> 16 & 0xFF), char(count >> 24)};
    // Opening with in as well as out keeps the file's contents; out alone would truncate it before
    // the four bytes are written.
    std::fstream file(table, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(4);
    file.write(bytes, sizeof bytes);
}

void cutShort(const fs::path& table, std::uint32_t records)
{
    unsigned char lengths[4] = {};
    std::ifstream in(table, std::ios::binary);
    in.seekg(8);
    in.read(reinterpret_cast<char*>(lengths), sizeof lengths);
    in.close();
    // Header length and record length are little-endian 16-bit values at offsets 8 and 10.
    const std::uint32_t headerLength = lengths[0] | lengths[1] << 8;
    const std::uint32_t recordLength = lengths[2] | lengths[3] << 8;
    // The file keeps the header plus the given number of whole records: a 100-byte header and
    // 50-byte records cut to 100 records leave 5100 bytes. The product is widened to 64 bits
    // before it is added.
    fs::resize_file(table, headerLength + std::uint64_t(records) * recordLength);
}

std::map<std::string, FileState> snapshot(const fs::path& folder)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Keyed by path relative to the folder, such as "EMP01/LIVCAIXA.CDX", holding every byte
        // and the last write time; directories are skipped.
        files[fs::relative(entry.path(), folder).string()] = {
            std::string(std::istreambuf_iterator<char>(in), {}), entry.last_write_time()};
    }
    return files;
}

void ageFiles(const fs::path& folder)
{
    // Setting every file an hour back makes any later write move its time forward, so snapshot
    // comparisons catch a rewrite even when the bytes stay the same.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            fs::last_write_time(entry.path(), anHourAgo);
}

} // namespace vz::data::test
