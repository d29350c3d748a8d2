#pragma once
// Display and input pictures: a function part ("@E", "@R", "@!", "@K", "@S")
// and a template ("999,999.99", "99999-999"), as screens and reports give them.
//
// Parsing. "@" followed by function letters, then an optional blank, then the
// template: "@E 999,999.99" and "@E999,999.99" are the same picture; "@S!" is
// scroll + capitals; "@K 99999" is clear-on-first-key with a five-digit
// template; "99" is a template alone. Unknown function letters are ignored.
//
// Template positions (text and number fields):
//   9 #   a digit ('#' also takes a blank or a sign in text fields)
//   A     a letter             N  a letter or a digit
//   X     any character        !  any character, turned to a capital
//   ,  .  numbers: thousands separator and decimal point (shown swapped by "@E":
//         "." between thousands, "," before the decimals)
//   anything else is a literal: shown as is; with "@R" it is inserted for the
//   display only and is not part of the stored text.
//
// Display of numbers (formatNumber): the value is rounded half away from zero
// to the template's decimals and right-aligned in the template's width; blanks
// stand left of the first significant digit, and a separator with no digit to
// its left is a blank too; a value below one keeps one "0" before the decimal
// separator; a negative value carries "-" directly before its first digit; a
// value (with its sign) that does not fit gives asterisks across the width.
//
// Input (the edit field): editMask() describes the edit buffer (its width, the
// fixed separators, what each position accepts); editText() fills the buffer
// from a value; parseNumber()/parseText()/parseDate() read the edited buffer
// back. clearsOnFirstKey() and scrollWidth() are flags the edit field applies
// itself.
#include "platform/text/date.h"
#include "platform/text/decimal.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace vz::text {

// What kind of value an edit field is bound to.
enum class FieldKind { Text, Number, Date };

// The edit buffer of one field: a row of positions, some fixed (separators
// shown while typing, never typed over) and the others editable.
class EditMask {
public:
    int width() const { return static_cast<int>(slots_.size()); }
    bool isEditable(int pos) const;
    // The buffer of an empty field: fixed separators in place, blanks elsewhere
    // ("  /  /    " for a date, "     -   " for "@R 99999-999").
    QString blank() const;
    // What a typed character becomes at an editable position: the character
    // itself, a capital for "!" / "@!" positions, or std::nullopt when the
    // position refuses it (a letter in a digit position, any fixed position).
    std::optional<QChar> accept(int pos, QChar typed) const;
    // The first editable position at or after pos (width() when none), and
    // the last one at or before pos (-1 when none): the cursor skips fixed ones.
    int nextEditable(int pos) const;
    int previousEditable(int pos) const;
    // Numbers: the position of the decimal separator, when the template has one
    // (typing "," or "." moves the cursor past it).
    std::optional<int> decimalPosition() const { return decimalPos_; }

    // Building blocks, used by Picture.
    enum class Accepts { Fixed, Digit, DigitOrSign, Letter, Alphanumeric, Any };
    struct Slot {
        Accepts accepts = Accepts::Any;
        QChar fixed;          // shown at a Fixed position
        bool upper = false;   // turn letters to capitals
    };
    explicit EditMask(std::vector<Slot> positions = {}, std::optional<int> decimalPos = {})
        : slots_(std::move(positions)), decimalPos_(decimalPos) {}

private:
    std::vector<Slot> slots_;
    std::optional<int> decimalPos_;
};

class Picture {
public:
    Picture() = default;          // no picture: values shown as they are
    explicit Picture(QStringView text);

    QString text() const { return text_; }
    QString templateText() const { return template_; }
    bool hasTemplate() const { return !template_.isEmpty(); }

    bool european() const { return european_; }           // "@E"
    bool insertsLiterals() const { return insert_; }      // "@R"
    bool upperCase() const { return upper_; }             // "@!"
    bool clearsOnFirstKey() const { return clearOnKey_; } // "@K": a first key that is not a cursor key empties the field
    bool scrolls() const { return scroll_; }              // "@S"
    // "@Sn": the shown width n; 0 when "@S" has no number (the control's width).
    int scrollWidth() const { return scrollWidth_; }

    // --- display ---
    // A number in the template (see above); without a template, the plain
    // number with its decimals ("," before them with "@E").
    QString formatNumber(const Decimal& value) const;
    // A text through the template ("@R" inserts the literals, "!" and "@!"
    // make capitals); without a template, the text itself (capitals for "@!").
    QString formatText(QStringView value) const;
    // "dd/mm/yyyy", or "  /  /    " for the empty date.
    QString formatDate(const Date& value) const;

    // --- input ---
    // The edit buffer for a field of this kind. length and decimals describe
    // the bound value and are used when the picture has no template: the text
    // field's length (a "@!" or "@S!" field of 30 characters), or a number's
    // total width and decimals. Dates are always "dd/mm/yyyy".
    EditMask editMask(FieldKind kind, int length = 0, int decimals = 0) const;
    // The edit buffer holding a value (same width as editMask()); a number is
    // shown as formatNumber() shows it (asterisks when it does not fit, which
    // parseNumber() refuses).
    QString editText(const Decimal& value, int length = 0, int decimals = 0) const;
    QString editText(QStringView value, int length = 0) const;
    QString editText(const Date& value) const;

    // The number in an edited buffer: digits, blanks, one "-" and the fixed
    // separators; the decimal separator of the template (or of "@E") splits the
    // decimals off. A blank buffer is 0. std::nullopt for anything else.
    std::optional<Decimal> parseNumber(QStringView edited) const;
    // The stored text of an edited buffer: the editable positions only (the
    // "@R" literals dropped, so "12345-678" gives "12345678"), capitals where
    // the picture asks for them.
    QString parseText(QStringView edited) const;
    // A typed date (parseDateText of date_text.h): the empty date for a blank buffer,
    // std::nullopt for an impossible one.
    std::optional<Date> parseDate(QStringView edited) const;

private:
    EditMask numberMask(int length, int decimals) const;
    EditMask textMask(int length) const;
    QString numberTemplate(int length, int decimals) const;

    QString text_;
    QString template_;
    bool european_ = false;
    bool insert_ = false;
    bool upper_ = false;
    bool clearOnKey_ = false;
    bool scroll_ = false;
    int scrollWidth_ = 0;
};

} // namespace vz::text
