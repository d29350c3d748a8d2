#pragma once
// The index key of one record for one tag, written into a caller's buffer.
// The key shapes the tables use most (a field alone, dtos(date)+field) are
// read straight from the record bytes; any other key text is evaluated.
#include "platform/table/index_types.h"
#include "platform/table/dbf_file.h"
#include "platform/table/expression.h"

#include <optional>
#include <string>
#include <string_view>

namespace vz::table {

class KeyMaker {
public:
    // Compiles the key text for this table's fields (throws ExpressionError).
    KeyMaker(const DbfFile& table, std::string_view keyExpression);

    const Expression& expression() const { return expression_; }
    // Sets the key type and length the keys are encoded for.
    void setFormat(KeyType type, int keyLength);
    int keyLength() const { return keyLength_; }

    // Writes exactly keyLength() bytes for the record into out.
    void make(std::string_view record, char* out) const;
    std::string make(std::string_view record) const;

    // When every key begins with a date field's day (the field alone, or
    // dtos() of it joined to another field): the field's 0-based index.
    std::optional<int> leadingDate() const;
    // The bytes a day gives at the start of such a key; keys order as their days.
    std::string datePrefix(Date day) const;

private:
    enum class Shape { Evaluated, CharacterField, DateField, DtosPlusField };
    void makeEvaluated(std::string_view record, char* out) const;

    const DbfFile& table_;
    Expression expression_;
    Shape shape_ = Shape::Evaluated;
    int firstField_ = -1;            // the date, or the field alone
    std::uint32_t firstOffset_ = 0;
    std::uint32_t secondOffset_ = 0; // the field after dtos()
    int firstLength_ = 0;
    int secondLength_ = 0;
    KeyType type_ = KeyType::Character;
    int keyLength_ = 0;
};

} // namespace vz::table
