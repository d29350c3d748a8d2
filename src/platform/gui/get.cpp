/*
 * TGet is a line edit whose text is a fixed-width buffer laid out by a picture mask and bound to a
 * string, Decimal or Date variable. The constructor takes the field's kind, length and decimals
 * from the variable's first value and builds the mask from them. Refresh formats the variable into
 * the buffer. Each key edits the buffer one mask position at a time and writes it back at once,
 * except for dates. Leaving the field runs checkLeaving; a refusal marks the intended target and
 * pulls the focus back. The flags below are shared by every field.
 */
#include "platform/gui/get.h"

#include "platform/gui/button.h"
#include "platform/gui/held_failure.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QToolButton>

namespace vz::gui {

namespace {

// When false, filling a field's last position moves the focus on by itself.
bool confirm = true;
// Insert mode is shared by all fields; Insert toggles it.
bool inserting = false;
// Set while a refusing validation takes the focus back, so that the control the
// focus was leaving for does not run its own validation on the way.
bool returningFocus = false;

template <class T>
Binding<GetValue> bindAs(T& variable)
{
    // The setter writes only a value of the variable's own type and ignores any other.
    return {[&variable] { return GetValue(variable); },
            [&variable](const GetValue& v) {
                if (const T* held = std::get_if<T>(&v))
                    variable = *held;
            }};
}

text::FieldKind kindOf(const GetValue& v)
{
    if (std::holds_alternative<text::Decimal>(v))
        return text::FieldKind::Number;
    if (std::holds_alternative<text::Date>(v))
        return text::FieldKind::Date;
    // Anything that is neither Decimal nor Date counts as text.
    return text::FieldKind::Text;
}

bool isCancelControl(QWidget* w)
{
    auto* control = dynamic_cast<Control*>(w);
    return control && control->isCancel();
}

// A field the keyboard (or the program) moves into shows its text selected; a
// click puts the cursor where it fell, and a window coming back to the front
// leaves the field as it was, unless it is the first focus of a new window.
bool selectsOnEntry(Qt::FocusReason reason, bool enteredBefore)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
        // A window regaining the focus selects only on the field's first entry.
        return !enteredBefore;
    default:
        return false;
    }
}

} // namespace

Binding<GetValue> bindGet(QString& variable) { return bindAs(variable); }
Binding<GetValue> bindGet(text::Decimal& variable) { return bindAs(variable); }
Binding<GetValue> bindGet(text::Date& variable) { return bindAs(variable); }

void setConfirm(bool on) { confirm = on; }
void setInsertMode(bool on) { inserting = on; }
bool insertMode() { return inserting; }

TGet::TGet(QWidget* parent, const QString& name, Binding<GetValue> value, const QString& picture,
           std::function<bool()> valid)
    : QLineEdit(parent), value_(std::move(value)), picture_(picture), valid_(std::move(valid)),
      clrText_(fromQColor(palette().color(QPalette::Text))),
      clrPane_(fromQColor(palette().color(QPalette::Base)))
{
    setObjectName(name);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    const GetValue initial = value_.get();
    kind_ = kindOf(initial);
    if (const auto* s = std::get_if<QString>(&initial))
        length_ = static_cast<int>(s->size());
    if (const auto* d = std::get_if<text::Decimal>(&initial)) {
        length_ = 10;
        decimals_ = d->scale();
    }
    mask_ = picture_.editMask(kind_, length_, decimals_);
    // The length is capped at the mask's width whenever the mask has any positions.
    if (mask_.width() > 0)
        setMaxLength(mask_.width());
    Refresh();
}

void TGet::SetColor(Colour text, Colour pane)
{
    clrText_ = text;
    clrPane_ = pane;
    QPalette p = palette();
    p.setColor(QPalette::Text, toQColor(text));
    p.setColor(QPalette::Base, toQColor(pane));
    setPalette(p);
    update();
}

void TGet::Refresh()
{
    const GetValue v = value_.get();
    QString buffer;
    if (const auto* s = std::get_if<QString>(&v))
        buffer = picture_.editText(*s, length_);
    else if (const auto* d = std::get_if<text::Decimal>(&v))
        buffer = picture_.editText(*d, length_, decimals_);
    else
        buffer = picture_.editText(std::get<text::Date>(v));
    // A focused field keeps its cursor where it was, unfocused it goes to 0; setBuffer clamps it
    // to the new text.
    setBuffer(buffer, hasFocus() ? cursorPosition() : 0);
}

void TGet::VarPut(const GetValue& value)
{
    if (!value_.set)
        return;
    const auto* number = std::get_if<text::Decimal>(&value);
    // Numbers are rounded to the field's decimals, or to their own scale when the field has none.
    if (number && kind_ == text::FieldKind::Number)
        value_.set(number->rounded(decimals_ > 0 ? decimals_ : number->scale()));
    else
        value_.set(value);
}

bool TGet::Assign()
{
    // An unbound field has nothing to read, so leaving it is allowed.
    if (!value_.set)
        return true;
    switch (kind_) {
    case text::FieldKind::Text:
        value_.set(picture_.parseText(text()));
        return true;
    case text::FieldKind::Number:
        // Text that does not parse as a number (or, below, a date) returns false and leaves the
        // variable as it was.
        if (const auto n = picture_.parseNumber(text())) {
            value_.set(n->rounded(decimals_ > 0 ? decimals_ : n->scale()));
            return true;
        }
        return false;
    case text::FieldKind::Date:
        if (const auto d = picture_.parseDate(text())) {
            value_.set(*d);
            return true;
        }
        return false;
    }
    return false;
}

void TGet::assignWhileTyping()
{
    // A date half typed may read as another day: dates are taken on leaving.
    if (kind_ != text::FieldKind::Date)
        Assign();
}

void TGet::setBuffer(const QString& buffer, int cursor)
{
    setText(buffer);
    setCursorPosition(std::clamp(cursor, 0, static_cast<int>(buffer.size())));
}

bool TGet::GotFocus()
{
    focused_ = true;
    replacing_ = 0;
    // Numbers, and pictures that ask for it, blank the whole field on the first key typed. The
    // cursor starts at the first editable position, capped at the width.
    clearPending_ = kind_ == text::FieldKind::Number || picture_.clearsOnFirstKey();
    setCursorPosition(std::max(0, std::min(mask_.nextEditable(0), mask_.width())));
    return true;
}

bool TGet::LostFocus(QWidget* newFocus)
{
    focused_ = false;
    const bool sameWindow = newFocus && newFocus->window() == window();
    const bool ownButton = newFocus && isAncestorOf(newFocus);
    // The check is skipped, though the value is still taken, when the focus leaves the window or
    // goes nowhere, while a refusal takes it back, and when it goes to a cancel control or to the
    // field's own button.
    if (!sameWindow || returningFocus || isCancelControl(newFocus) || ownButton) {
        Assign();
        return true;
    }
    if (!checkLeaving()) {
        // Marks the target so its click does not act. returningFocus lets the target, on losing
        // the focus back here, skip its own check.
        noteFocusRefused(newFocus);
        returningFocus = true;
        setFocus(Qt::OtherFocusReason);
        returningFocus = false;
        return false;
    }
    return true;
}

bool TGet::checkLeaving()
{
    const bool readable = Assign();
    if (!readable || (valid_ && !guarded(false, valid_)))
        return false;
    Refresh();
    // The new value may enable or disable other controls in the window.
    evalWhenAll(*window());
    return true;
}

void TGet::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // GotFocus runs only when the field is not already marked as entered.
    if (focused_)
        return;
    GotFocus();
    // Selected with the cursor at the start, so that a field wider than its
    // control shows the start of its text.
    if (selectsOnEntry(event->reason(), enteredBefore_))
        setSelection(static_cast<int>(text().size()), -static_cast<int>(text().size()));
    enteredBefore_ = true;
}

void TGet::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only a field that was entered runs the leaving steps, so a focus-out while not entered does
    // nothing.
    if (focused_)
        LostFocus(QApplication::focusWidget());
}

QAbstractButton* TGet::addButton(const QIcon& icon, const QString& name, std::function<void()> action)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setCursor(Qt::ArrowCursor);
    // Tab focus only, so a click on the button leaves the focus in the field. The event filter
    // makes Enter press it.
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] { guarded(action); });
    button_ = button;
    placeButton();
    return button;
}

void TGet::placeButton()
{
    if (!button_)
        return;
    // The button is a square two pixels inside the right edge, and the text margin keeps the text
    // out from under it. At height 24 it is 20x20 at x = width - 22.
    const int side = std::max(0, height() - 4);
    button_->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
}

void TGet::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

bool TGet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == button_ && event->type() == QEvent::KeyPress &&
        pressOnEnter(*button_, *static_cast<QKeyEvent*>(event)))
        return true;
    return QLineEdit::eventFilter(watched, event);
}

void TGet::passFocusOn()
{
    focusNextChild();
}

int TGet::endOfText() const
{
    const QString t = text();
    int end = static_cast<int>(t.size());
    // Trailing blanks and literal positions are skipped back, then the cursor moves on to the next
    // editable position. In an all-editable "AB   " the end is 2.
    while (end > 0 && (t[end - 1] == u' ' || !mask_.isEditable(end - 1)))
        --end;
    return std::min(mask_.nextEditable(end), mask_.width());
}

// Text fields whose picture inserts no literals close up on erasing and push on when typed into.
bool TGet::closesUp() const { return kind_ == text::FieldKind::Text && !picture_.insertsLiterals(); }

void TGet::type(QChar c)
{
    // The change_ hook may refuse any character before anything else is checked.
    if (isReadOnly() || (change_ && !change_(c)))
        return;
    const bool decimalKey =
        kind_ == text::FieldKind::Number && (c == u'.' || c == u',') && mask_.decimalPosition().has_value();
    const bool replacing = hasSelectedText();
    // A key the picture refuses where it would land leaves the field, and
    // what is selected in it, as it was.
    const int landing = mask_.nextEditable(replacing ? selectionStart() : clearPending_ ? 0 : cursorPosition());
    if (!decimalKey && (landing >= mask_.width() || !mask_.accept(landing, c)))
        return;
    if (replacing) {
        const int erased = eraseSelection();
        // replacing_ counts the positions erased, and that many following keys push the rest
        // right. In "ABCDE" with "BC" selected, typing X gives "ADE  " then "AXDE ", and then Y
        // gives "AXYDE"; after that, keys overwrite again.
        replacing_ = closesUp() ? erased : 0;
        clearPending_ = false;
    }
    QString buffer = text();
    if (clearPending_) {
        clearPending_ = false;
        buffer = mask_.blank();
        // The first key of a pending clear blanks every position before it is placed.
        setBuffer(buffer, mask_.nextEditable(0));
    }
    if (decimalKey) {
        // The separator key types nothing: it right-aligns the digits already typed and moves the
        // cursor past the separator.
        alignIntegerPart();
        setCursorPosition(std::min(mask_.nextEditable(*mask_.decimalPosition() + 1), mask_.width()));
        return;
    }
    // The cursor now stands at the landing position.
    const int pos = landing;
    const QChar accepted = *mask_.accept(pos, c);
    // Keys typed into the room a replaced selection left push the rest on.
    const bool pushing = inserting || replacing_ > 0;
    replacing_ = std::max(0, replacing_ - 1);
    // Only text fields push; numbers and dates always overwrite.
    if (pushing && kind_ == text::FieldKind::Text) {
        // Push the editable positions after pos one place to the right.
        int to = mask_.previousEditable(mask_.width() - 1);
        // Each editable position takes the one before it, from the last back to pos, so literals
        // stay in place.
        while (to > pos) {
            const int from = mask_.previousEditable(to - 1);
            buffer[to] = buffer[from];
            to = from;
        }
    }
    buffer[pos] = accepted;
    const int next = mask_.nextEditable(pos + 1);
    setBuffer(buffer, next);
    assignWhileTyping();
    // Reached when the last editable position has just been filled.
    if (next >= mask_.width() && !confirm)
        passFocusOn();
}

int TGet::eraseSelection()
{
    if (isReadOnly() || !hasSelectedText())
        return 0;
    const int first = selectionStart();
    const int end = selectionEnd();
    QString buffer = text();
    std::vector<int> editable;
    for (int i = 0; i < mask_.width(); ++i)
        if (mask_.isEditable(i))
            editable.push_back(i);
    int erased = 0;
    QString kept;
    for (const int i : editable) {
        const bool selected = i >= first && i < end;
        erased += selected ? 1 : 0;
        if (!selected)
            kept.append(buffer[i]);
        else if (!closesUp())
            buffer[i] = u' ';
    }
    // When closing up, the kept characters fill the first editable positions and blanks pad the
    // end; otherwise the selected positions are blanked in place.
    if (closesUp()) {
        // The text after the selection closes up to its start.
        kept = kept.leftJustified(static_cast<qsizetype>(editable.size()), u' ');
        for (std::size_t k = 0; k < editable.size(); ++k)
            buffer[editable[k]] = kept[static_cast<qsizetype>(k)];
    }
    clearPending_ = false;
    replacing_ = 0;
    // The cursor goes to the first editable position at or after the selection's start.
    setBuffer(buffer, std::min(mask_.nextEditable(first), mask_.width()));
    assignWhileTyping();
    return erased;
}

void TGet::erase(int pos)
{
    if (isReadOnly() || pos < 0 || pos >= mask_.width() || !mask_.isEditable(pos))
        return;
    QString buffer = text();
    clearPending_ = false;
    replacing_ = 0;
    if (closesUp()) {
        // Pull the rest of the text one place to the left.
        int to = pos;
        // Each later editable position moves into the one before it, and the last is blanked.
        for (int from = mask_.nextEditable(pos + 1); from < mask_.width(); from = mask_.nextEditable(from + 1)) {
            buffer[to] = buffer[from];
            to = from;
        }
        buffer[to] = u' ';
    } else {
        buffer[pos] = u' ';
    }
    setBuffer(buffer, pos);
    assignWhileTyping();
}

// Blanks among the integer digits are squeezed out to the left: in "###.##", "12 " or "1 2" both
// become " 12".
void TGet::alignIntegerPart()
{
    // The digits typed before the decimal separator move to its left.
    const int point = *mask_.decimalPosition();
    QString buffer = text();
    QString digits;
    std::vector<int> positions;
    for (int i = 0; i < point; ++i) {
        if (!mask_.isEditable(i))
            continue;
        positions.push_back(i);
        if (buffer[i] != u' ')
            digits.append(buffer[i]);
    }
    const int blanks = static_cast<int>(positions.size()) - static_cast<int>(digits.size());
    for (int k = 0; k < static_cast<int>(positions.size()); ++k)
        buffer[positions[k]] = k < blanks ? u' ' : digits[k - blanks];
    setBuffer(buffer, cursorPosition());
    assignWhileTyping();
}

void TGet::moveCursor(int to, bool select)
{
    clearPending_ = false;
    replacing_ = 0;
    if (!select) {
        setCursorPosition(to);
        return;
    }
    // The selection grows or shrinks from the end the cursor is not at.
    int anchor = cursorPosition();
    if (hasSelectedText())
        anchor = anchor == selectionStart() ? selectionEnd() : selectionStart();
    setSelection(anchor, to - anchor);
}

void TGet::keyPressEvent(QKeyEvent* event)
{
    // A key its button left unused goes to the dialog, never into the text.
    if (button_ && button_->hasFocus()) {
        // Ignored keys go to the button's parent, this field, so ignoring them again sends them on
        // to the dialog.
        event->ignore();
        return;
    }
    // The keyDown_ hook takes the key when it returns true.
    if (keyDown_ && keyDown_(*event))
        return;
    const int pos = cursorPosition();
    const bool select = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        passFocusOn();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Left:
        // Left stops at the first editable position; Right stops one past the last.
        moveCursor(std::max(mask_.previousEditable(pos - 1), mask_.nextEditable(0)), select);
        return;
    case Qt::Key_Right:
        moveCursor(std::min(mask_.nextEditable(pos + 1), mask_.width()), select);
        return;
    case Qt::Key_Home:
        moveCursor(mask_.nextEditable(0), select);
        return;
    case Qt::Key_End:
        moveCursor(endOfText(), select);
        return;
    case Qt::Key_Insert:
        setInsertMode(!inserting);
        return;
    case Qt::Key_Backspace: {
        if (hasSelectedText()) {
            eraseSelection();
            return;
        }
        // At the first editable position there is nothing before it, so nothing is erased.
        const int previous = mask_.previousEditable(pos - 1);
        if (previous >= 0)
            erase(previous);
        return;
    }
    case Qt::Key_Delete:
        if (hasSelectedText())
            eraseSelection();
        else
            erase(mask_.nextEditable(pos));
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Each pasted character goes through type, so the mask takes or refuses it one at a time.
        for (QChar c : QApplication::clipboard()->text())
            type(c);
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Keys with Ctrl or Alt are never typed, so the dialog's shortcuts reach it.
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        type(typed[0]);
        return;
    }
    event->ignore(); // Tab, Escape and shortcuts go to the dialog
}

} // namespace vz::gui
