#pragma once
// The adding machine behind the calculator dialog: the entry being keyed, the
// running result, the pending operator and the paper tape. The dialog only
// shows these and passes its buttons on, so the tape is worked out here.
#include "platform/text/decimal.h"
#include "platform/text/picture.h"

#include <QChar>
#include <QString>

#include <optional>

namespace vz::calculator {

// The entry is a text of this many characters, blank-padded.
inline constexpr int kEntryLength = 100;

// The picture of the tape's numbers: "999,999,999,999.99".
const text::Picture& tapePicture();

// Appends a digit (0 to 9) to the entry's text without surrounding blanks and
// pads it to kEntryLength again.
void SAYNUM(QString& entry, int digit);
// The same with the text "." (the point button checks for a point first).
void SAYNUM(QString& entry, QStringView point);

// Applies the entry to the result by the pending operator (or by "%" when that
// was pressed), blanks the entry and writes the tape. total: "=" and "%";
// pressed: the operator button, none for "=". Ends with a 400 Hz tick.
// A number keyed or worked out beyond what a Decimal holds is none at all
// (std::nullopt, asterisks on the tape), and so is every result worked from it.
void CALCRES(QChar pending, std::optional<text::Decimal>& result, QString& entry, QString& tape,
             const text::Picture& picture, bool total, std::optional<QChar> pressed);

// The operator button of a keypad key (Windows virtual-key codes 107 "+",
// 109 "-", 106 "*", 111 "/"); none for every other key.
std::optional<QChar> keypadOperator(int virtualKey);

// The state of one calculator and what its buttons do to it.
class Calculator {
public:
    Calculator();

    void digit(int value);
    // Appends "." when the entry has none yet; else a 300 Hz tick and no change.
    void point();
    // " + ", " - ", " * ", " / ", " % " and "=" (operator '=').
    void press(QChar op);
    // "&C ": pending "+", result 0, empty tape, blank entry.
    void clear();

    QChar pending() const { return pending_; }
    // None after a number too large to hold, until "&C ".
    const std::optional<text::Decimal>& result() const { return result_; }
    // Lines joined by CR LF.
    const QString& tape() const { return tape_; }
    QString& entry() { return entry_; }

private:
    QChar pending_;
    std::optional<text::Decimal> result_;
    QString tape_;
    QString entry_;
};

} // namespace vz::calculator
