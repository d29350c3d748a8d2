/*
 * Builds the index key of one record for one tag. The constructor matches the folded key text
 * against three shapes (a character field alone, a date field alone, and dtos(date)+character
 * field) and keeps their offsets and lengths. make() copies such keys straight from the record
 * bytes when the format from setFormat() fits the shape; any other case evaluates the compiled
 * expression and encodes its value. Until setFormat() is called the key length is 0 and the type
 * Character. leadingDate() and datePrefix() expose the date that leads the two date shapes.
 */
#include "platform/table/key_maker.h"

#include "platform/table/cdx_keys.h"
#include "platform/table/table_fault.h"
#include "platform/table/workarea_record.h"
#include "platform/text/ascii_case.h"

#include <algorithm>
#include <cstring>

namespace vz::table {
namespace {

// The key text without blanks, in lower case, for recognising its shape.
std::string folded(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Blanks are dropped, so "dtos( d ) + f" folds to "dtos(d)+f" and still matches the shapes
        // below.
        if (c == ' ' || c == '\t')
            continue;
        out.push_back(text::asciiLower(c));
    }
    return out;
}

// The date a stored date field holds, as its key: exactly what reading the
// field as a value and encoding it gives.
void dateKey(std::string_view stored, char* out)
{
    const auto date = Date::fromDtos(stored);
    // A stored date that does not parse encodes as the key of a default Date.
    const std::string key = encodeDateKey(date ? *date : Date());
    std::memcpy(out, key.data(), key.size());
}

// dtos() of a stored date field: the stored digits when they are a date.
void dtosText(std::string_view stored, char* out)
{
    const auto date = Date::fromDtos(stored);
    const bool digits = std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The stored bytes are copied as they are only when all eight are digits and they parse as a
    // date; a blank or partly filled field takes the dtos() of what fromDtos gave, or of Date().
    if (date && digits) {
        std::memcpy(out, stored.data(), 8);
        return;
    }
    const std::string text = (date ? *date : Date()).dtos();
    // Blank-filled first so a dtos() text shorter than 8 still fills all 8 bytes, and capped at 8
    // so a longer one cannot overrun.
    std::memset(out, ' ', 8);
    std::memcpy(out, text.data(), std::min<std::size_t>(8, text.size()));
}

} // namespace

KeyMaker::KeyMaker(const DbfFile& table, std::string_view keyExpression)
    : table_(table), expression_(Expression::compile(keyExpression))
{
    const std::string text = folded(keyExpression);
    // Yields the definition only when the name is a field of the given type; a date field counts
    // only with length 8, since the fast paths read exactly 8 bytes of it.
    const auto field = [&](std::string_view name, char type) -> const FieldDef* {
        const auto index = table_.fieldIndex(name);
        if (!index)
            return nullptr;
        const FieldDef& def = table_.fields()[static_cast<std::size_t>(*index)];
        return def.type == type && (type != 'D' || def.length == 8) ? &def : nullptr;
    };
    // Dereferences fieldIndex without a check, so it is only called after field() has found the
    // name.
    const auto offsetOf = [&](std::string_view name) { return table_.fieldOffset(*table_.fieldIndex(name)); };
    if (const FieldDef* c = field(text, 'C')) {
        shape_ = Shape::CharacterField;
        firstOffset_ = offsetOf(text);
        firstLength_ = c->length;
    } else if (field(text, 'D')) {
        shape_ = Shape::DateField;
        firstField_ = *table_.fieldIndex(text);
        firstOffset_ = offsetOf(text);
    } else if (text.starts_with("dtos(") && text.find(")+") != std::string::npos) {
        const std::size_t close = text.find(")+");
        const std::string date = text.substr(5, close - 5);
        const std::string second = text.substr(close + 2);
        const FieldDef* c = field(second, 'C');
        // If either part is not a field of the right type the shape stays Evaluated and the whole
        // text is evaluated for each record.
        if (field(date, 'D') && c) {
            shape_ = Shape::DtosPlusField;
            firstField_ = *table_.fieldIndex(date);
            firstOffset_ = offsetOf(date);
            secondOffset_ = offsetOf(second);
            secondLength_ = c->length;
        }
    }
}

void KeyMaker::setFormat(KeyType type, int keyLength)
{
    type_ = type;
    keyLength_ = keyLength;
}

void KeyMaker::makeEvaluated(std::string_view record, char* out) const
{
    // Evaluation errors are raised through faultOfTable with the table's path; the value is then
    // encoded for the tag's type and length.
    const Value value = faultOfTable(table_.path(), [&] { return expression_.evaluate(RecordView(table_, record)); });
    const std::string key = encodeKey(value, type_, keyLength_);
    std::memcpy(out, key.data(), key.size());
}

void KeyMaker::make(std::string_view record, char* out) const
{
    const auto length = static_cast<std::size_t>(keyLength_);
    // Each fast path applies only when the tag's type agrees with its shape; otherwise it breaks
    // out to the evaluated path below.
    switch (shape_) {
    case Shape::CharacterField:
        if (type_ != KeyType::Character)
            break;
        // Blank fill, then copy the shorter of key and field: a 10-byte field into a 12-byte key
        // leaves 2 trailing blanks, into an 8-byte key keeps only its first 8 bytes.
        std::memset(out, ' ', length);
        std::memcpy(out, record.data() + firstOffset_, std::min(length, std::size_t(firstLength_)));
        return;
    case Shape::DateField:
        if (type_ != KeyType::Date)
            break;
        dateKey(record.substr(firstOffset_, 8), out);
        return;
    case Shape::DtosPlusField:
        // The first 8 key bytes hold the dtos() text, so a key shorter than 8 falls back to
        // evaluation.
        if (type_ != KeyType::Character || length < 8)
            break;
        std::memset(out, ' ', length);
        dtosText(record.substr(firstOffset_, 8), out);
        // The character field follows at byte 8, cut to what is left: with a 14-byte key and a
        // 10-byte field only 6 of its bytes are copied.
        std::memcpy(out + 8, record.data() + secondOffset_, std::min(length - 8, std::size_t(secondLength_)));
        return;
    case Shape::Evaluated:
        break;
    }
    makeEvaluated(record, out);
}

std::optional<int> KeyMaker::leadingDate() const
{
    // The same conditions under which make() takes a date fast path, so the field returned leads
    // every key.
    if ((shape_ == Shape::DateField && type_ == KeyType::Date)
        || (shape_ == Shape::DtosPlusField && type_ == KeyType::Character && keyLength_ >= 8))
        return firstField_;
    return std::nullopt;
}

std::string KeyMaker::datePrefix(Date day) const
{
    // Meaningful only when leadingDate() has a value: a date-field key starts with the encoded
    // date, a dtos()+field key with the 8-character dtos() text.
    return shape_ == Shape::DateField ? encodeDateKey(day) : day.dtos();
}

std::string KeyMaker::make(std::string_view record) const
{
    // Sized to keyLength_ and blank-filled, so the buffer overload writes into exactly that many
    // bytes.
    std::string key(static_cast<std::size_t>(keyLength_), ' ');
    make(record, key.data());
    return key;
}

} // namespace vz::table
