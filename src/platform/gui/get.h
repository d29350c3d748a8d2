#pragma once
// The edit field (TGet): a fixed-width edit buffer laid out by a picture and
// bound to a text, number or date variable. Typing follows the picture (digits
// only in "9" positions, capitals for "!", separators skipped); the variable
// takes each edit that reads back as a value. Leaving the field for another
// control of its window runs the validation, which keeps the focus while it
// is false; a cancel control is reached without it.
//
// Selection: a field entered by the keyboard (Tab, Enter, Alt+letter, a
// focus given by the program) shows its whole text selected. A selection shown
// is the one the keys act on: a typed key replaces it, BackSpace and Delete
// erase it (a text closes up, other kinds blank the positions), Shift with
// Home, End or an arrow selects.
#include "platform/gui/binding.h"
#include "platform/gui/colour.h"
#include "platform/gui/control.h"
#include "platform/text/picture.h"

#include <QLineEdit>
#include <variant>

class QAbstractButton;
class QIcon;
class QKeyEvent;

namespace vz::gui {

using GetValue = std::variant<QString, text::Decimal, text::Date>;

Binding<GetValue> bindGet(QString& variable);
Binding<GetValue> bindGet(text::Decimal& variable);
Binding<GetValue> bindGet(text::Date& variable);

// Confirm setting (process-wide, on at start): when off, a field filled to its
// last position passes the focus on without Enter.
void setConfirm(bool on);
// Insert mode of every field (process-wide, toggled by the Insert key): typing
// pushes the rest of a text to the right instead of writing over it.
void setInsertMode(bool on);
bool insertMode();

class TGet : public QLineEdit, public Control {
    Q_OBJECT
public:
    // A text field is as wide as its variable; a number without a template
    // takes 10 positions with the decimals the variable has.
    TGet(QWidget* parent, const QString& name, Binding<GetValue> value, const QString& picture = {},
         std::function<bool()> valid = {});

    void setValid(std::function<bool()> valid) { valid_ = std::move(valid); }
    // The change check: a typed or pasted character it refuses is not typed.
    void setChange(std::function<bool(QChar)> change) { change_ = std::move(change); }
    // Sees every key pressed in the field first; true when it took the key.
    void setKeyDown(std::function<bool(const QKeyEvent&)> keyDown) { keyDown_ = std::move(keyDown); }
    void setPassword(bool on) { setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }
    // A button inside the field at its right end (a folder picker), named
    // `name`: Tab reaches it from the field without the field's check, as a
    // part of the field, and Space or Enter presses it.
    QAbstractButton* addButton(const QIcon& icon, const QString& name, std::function<void()> action);

    // The field's text and background colours, and their change with a repaint.
    Colour nClrText() const { return clrText_; }
    Colour nClrPane() const { return clrPane_; }
    void SetColor(Colour text, Colour pane);

    // The kit's focus handling; subclasses extend it and call these.
    virtual bool GotFocus();
    // newFocus: the widget that receives the focus (nullptr: none of this program).
    virtual bool LostFocus(QWidget* newFocus);

    // The check of leaving the field: the buffer must read back as a value
    // and the validation accept it; then the field and its window's enabling
    // conditions are redrawn.
    bool checksLeaving() const override { return true; }
    bool checkLeaving() override;

    // Reloads the buffer from the variable.
    void Refresh() override;
    // Puts a value into the variable (a number rounded to the field's
    // decimals); Refresh shows it.
    void VarPut(const GetValue& value);
    // Writes the buffer into the variable; false when it does not read back
    // (an impossible date), and the variable keeps its value.
    bool Assign();
    const text::Picture& picture() const { return picture_; }
    // The positions of the buffer the picture lays out.
    const text::EditMask& editMask() const { return mask_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void type(QChar c);
    void erase(int pos);
    // Erases the selected editable positions (a text closes up, other kinds
    // blank them); how many were erased.
    int eraseSelection();
    void moveCursor(int to, bool select);
    bool closesUp() const;
    void alignIntegerPart();
    void setBuffer(const QString& buffer, int cursor);
    void assignWhileTyping();
    void passFocusOn();
    int endOfText() const;
    void placeButton();

    Binding<GetValue> value_;
    text::Picture picture_;
    text::FieldKind kind_;
    int length_ = 0;
    int decimals_ = 0;
    text::EditMask mask_;
    std::function<bool()> valid_;
    std::function<bool(QChar)> change_;
    std::function<bool(const QKeyEvent&)> keyDown_;
    Colour clrText_;
    Colour clrPane_;
    QAbstractButton* button_ = nullptr;
    bool focused_ = false;     // between GotFocus and LostFocus
    bool clearPending_ = false; // the next typed key empties the buffer first
    bool enteredBefore_ = false; // the field has had the focus in this window
    // Keys still typed into the room a replaced selection left: they push the
    // rest of a text on instead of writing over it.
    int replacing_ = 0;
};

} // namespace vz::gui
