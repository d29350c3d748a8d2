#include "platform/text/picture.h"

#include "platform/text/codepage.h"
#include "platform/text/date_text.h"

#include <algorithm>

namespace vz::text {
namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A capital that the tables can still store; letters without one in
// Windows-1252 (the micro sign) stay as they are.
QChar toCapital(QChar c)
{
    const QChar up = c.toUpper();
    return isWindows1252(up) ? up : c;
}

// Template positions that take a character of a text value.
bool isTextSlot(QChar t)
{
    switch (t.toUpper().unicode()) {
    case u'9': case u'#': case u'A': case u'N': case u'X': case u'!': case u'L': case u'Y':
        return true;
    default:
        return false;
    }
}

EditMask::Slot textSlot(QChar t, bool upper)
{
    using A = EditMask::Accepts;
    EditMask::Slot slot;
    slot.upper = upper;
    switch (t.toUpper().unicode()) {
    case u'9': slot.accepts = A::Digit; break;
    case u'#': slot.accepts = A::DigitOrSign; break;
    case u'A': slot.accepts = A::Letter; break;
    case u'N': slot.accepts = A::Alphanumeric; break;
    case u'!': slot.accepts = A::Any; slot.upper = true; break;
    default: slot.accepts = A::Any; break;
    }
    return slot;
}

EditMask::Slot fixedSlot(QChar shown)
{
    EditMask::Slot slot;
    slot.accepts = EditMask::Accepts::Fixed;
    slot.fixed = shown;
    return slot;
}

// Number template positions that take a digit.
bool isDigitSlot(char16_t t) { return t == u'9' || t == u'#'; }

// The roles of a number template's positions.
enum class NumberRole { Digit, Thousands, Point, Literal };

std::vector<NumberRole> numberRoles(const QString& tmpl)
{
    std::vector<NumberRole> roles;
    bool pointSeen = false;
    for (QChar t : tmpl) {
        if (isDigitSlot(t.unicode()))
            roles.push_back(NumberRole::Digit);
        else if (t == u',' && !pointSeen)
            roles.push_back(NumberRole::Thousands);
        else if (t == u'.' && !pointSeen) {
            roles.push_back(NumberRole::Point);
            pointSeen = true;
        } else
            roles.push_back(NumberRole::Literal);
    }
    return roles;
}

QChar thousandsMark(bool european) { return european ? u'.' : u','; }
QChar pointMark(bool european) { return european ? u',' : u'.'; }

// A number laid into a number template (the rules are in the header). The
// roles are those of numberRoles(), read straight off the template: this runs
// for every amount of a report.
QString layNumber(const QString& tmpl, bool european, const Decimal& value)
{
    const char16_t* t = reinterpret_cast<const char16_t*>(tmpl.constData());
    const qsizetype size = tmpl.size();
    qsizetype point = size; // the first '.', or the end
    for (qsizetype i = 0; i < size && point == size; ++i) {
        if (t[i] == u'.')
            point = i;
    }
    int intSlots = 0;
    int decimals = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (isDigitSlot(t[i]))
            ++(i < point ? intSlots : decimals);
    }

    const Decimal rounded = value.rounded(decimals);
    const std::string digits = (rounded.isNegative() ? -rounded : rounded).toString();
    const std::string_view all(digits);
    const auto dot = all.find('.');
    std::string_view intDigits = all.substr(0, dot);
    const std::string_view fracDigits = dot == std::string_view::npos ? std::string_view() : all.substr(dot + 1);
    if (intSlots == 0 && intDigits == "0")
        intDigits = {}; // ".99": no place for the leading zero

    const auto overflow = [size] { return QString(size, u'*'); };
    if (intDigits.size() > static_cast<size_t>(intSlots))
        return overflow();

    QString out(size, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        if (isDigitSlot(t[i]) || (t[i] == u',' && i < point))
            o[i] = u' ';
        else if (i == point)
            o[i] = pointMark(european).unicode();
        else
            o[i] = t[i];
    }
    // Integer digits into the last slots before the point, right to left.
    qsizetype firstDigit = -1;
    size_t left = intDigits.size();
    for (qsizetype i = point - 1; i >= 0 && left > 0; --i) {
        if (isDigitSlot(t[i])) {
            o[i] = static_cast<char16_t>(intDigits[--left]);
            firstDigit = i;
        }
    }
    size_t k = 0;
    for (qsizetype i = point + 1; i < size; ++i) {
        if (!isDigitSlot(t[i]))
            continue;
        if (firstDigit < 0 && k == 0 && intDigits.empty())
            firstDigit = i - 1; // the point
        o[i] = static_cast<char16_t>(k < fracDigits.size() ? fracDigits[k] : '0');
        ++k;
    }
    if (firstDigit < 0)
        firstDigit = size;
    for (qsizetype i = firstDigit + 1; i < point; ++i) {
        if (t[i] == u',')
            o[i] = thousandsMark(european).unicode();
    }
    if (rounded.isNegative()) {
        if (firstDigit <= 0)
            return overflow();
        o[firstDigit - 1] = u'-';
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- EditMask

bool EditMask::isEditable(int pos) const
{
    return pos >= 0 && pos < width() && slots_[static_cast<size_t>(pos)].accepts != Accepts::Fixed;
}

QString EditMask::blank() const
{
    QString out;
    for (const Slot& slot : slots_)
        out.append(slot.accepts == Accepts::Fixed ? slot.fixed : QChar(u' '));
    return out;
}

std::optional<QChar> EditMask::accept(int pos, QChar typed) const
{
    if (!isEditable(pos) || typed.category() == QChar::Other_Control || !isWindows1252(typed))
        return std::nullopt;
    const Slot& slot = slots_[static_cast<size_t>(pos)];
    bool ok = false;
    switch (slot.accepts) {
    case Accepts::Fixed: ok = false; break;
    case Accepts::Digit: ok = isAsciiDigit(typed); break;
    case Accepts::DigitOrSign:
        ok = isAsciiDigit(typed) || typed == u' ' || typed == u'-' || typed == u'+';
        break;
    case Accepts::Letter: ok = typed.isLetter(); break;
    case Accepts::Alphanumeric: ok = typed.isLetter() || isAsciiDigit(typed); break;
    case Accepts::Any: ok = true; break;
    }
    if (!ok)
        return std::nullopt;
    return slot.upper ? toCapital(typed) : typed;
}

int EditMask::nextEditable(int pos) const
{
    for (pos = std::max(pos, 0); pos < width(); ++pos) {
        if (isEditable(pos))
            return pos;
    }
    return width();
}

int EditMask::previousEditable(int pos) const
{
    for (pos = std::min(pos, width() - 1); pos >= 0; --pos) {
        if (isEditable(pos))
            return pos;
    }
    return -1;
}

// ----------------------------------------------------------------- Picture

Picture::Picture(QStringView text) : text_(text.toString())
{
    qsizetype i = 0;
    if (text.startsWith(u'@')) {
        // Function letters up to a blank or to the first template character.
        for (i = 1; i < text.size(); ++i) {
            const QChar c = text[i].toUpper();
            if (c == u'E')
                european_ = true;
            else if (c == u'R')
                insert_ = true;
            else if (c == u'!')
                upper_ = true;
            else if (c == u'K')
                clearOnKey_ = true;
            else if (c == u'S') {
                scroll_ = true;
                while (i + 1 < text.size() && isAsciiDigit(text[i + 1]))
                    scrollWidth_ = scrollWidth_ * 10 + (text[++i].unicode() - u'0');
            } else if (!c.isLetter())
                break; // "@E999,999.99": the template follows at once
        }
        if (i < text.size() && text[i] == u' ')
            ++i;
    }
    template_ = text.sliced(i).toString();
}

QString Picture::numberTemplate(int length, int decimals) const
{
    if (hasTemplate())
        return template_;
    if (decimals <= 0)
        return QString(std::max(length, 1), u'9');
    return QString(std::max(length - decimals - 1, 1), u'9') + u'.' + QString(decimals, u'9');
}

QString Picture::formatNumber(const Decimal& value) const
{
    if (hasTemplate())
        return layNumber(template_, european_, value);
    QString plain = QString::fromStdString(value.toString());
    if (european_)
        plain.replace(u'.', u',');
    return plain;
}

QString Picture::formatText(QStringView value) const
{
    if (!hasTemplate()) {
        QString out = value.toString();
        if (upper_)
            std::transform(out.begin(), out.end(), out.begin(), toCapital);
        return out;
    }
    QString out;
    qsizetype next = 0; // next character of the value
    for (qsizetype i = 0; i < template_.size(); ++i) {
        const QChar t = template_[i];
        // With "@R" a literal takes no character of the value; otherwise it
        // stands in place of the value's character at that position.
        if (!isTextSlot(t)) {
            out.append(t);
            if (!insert_)
                ++next;
            continue;
        }
        const QChar c = next < value.size() ? value[next] : QChar(u' ');
        ++next;
        out.append(upper_ || t == u'!' ? toCapital(c) : c);
    }
    return out;
}

QString Picture::formatDate(const Date& value) const { return vz::text::formatDate(value); }

EditMask Picture::numberMask(int length, int decimals) const
{
    const QString tmpl = numberTemplate(length, decimals);
    std::vector<EditMask::Slot> positions;
    std::optional<int> decimalPos;
    const std::vector<NumberRole> roles = numberRoles(tmpl);
    for (size_t i = 0; i < roles.size(); ++i) {
        switch (roles[i]) {
        case NumberRole::Digit: positions.push_back({EditMask::Accepts::DigitOrSign, QChar(), false}); break;
        case NumberRole::Thousands: positions.push_back(fixedSlot(thousandsMark(european_))); break;
        case NumberRole::Point:
            decimalPos = static_cast<int>(i);
            positions.push_back(fixedSlot(pointMark(european_)));
            break;
        case NumberRole::Literal: positions.push_back(fixedSlot(tmpl[static_cast<qsizetype>(i)])); break;
        }
    }
    return EditMask(std::move(positions), decimalPos);
}

EditMask Picture::textMask(int length) const
{
    std::vector<EditMask::Slot> positions;
    if (!hasTemplate()) {
        positions.assign(static_cast<size_t>(std::max(length, 0)), {EditMask::Accepts::Any, QChar(), upper_});
        return EditMask(std::move(positions));
    }
    for (QChar t : template_)
        positions.push_back(isTextSlot(t) ? textSlot(t, upper_) : fixedSlot(t));
    return EditMask(std::move(positions));
}

EditMask Picture::editMask(FieldKind kind, int length, int decimals) const
{
    switch (kind) {
    case FieldKind::Number: return numberMask(length, decimals);
    case FieldKind::Date: {
        std::vector<EditMask::Slot> positions(10, {EditMask::Accepts::Digit, QChar(), false});
        positions[2] = positions[5] = fixedSlot(u'/');
        return EditMask(std::move(positions));
    }
    case FieldKind::Text: break;
    }
    return textMask(length);
}

QString Picture::editText(const Decimal& value, int length, int decimals) const
{
    return layNumber(numberTemplate(length, decimals), european_, value);
}

QString Picture::editText(QStringView value, int length) const
{
    if (hasTemplate())
        return formatText(value);
    return value.toString().leftJustified(std::max(length, 0), u' ', true);
}

QString Picture::editText(const Date& value) const { return vz::text::formatDate(value); }

std::optional<Decimal> Picture::parseNumber(QStringView edited) const
{
    // Without a template the buffer is a plain number: its decimal mark is
    // wherever it was typed.
    const EditMask mask = numberMask(static_cast<int>(edited.size()), 0);
    const qsizetype typedPoint = edited.indexOf(pointMark(european_));
    const int point = hasTemplate() ? mask.decimalPosition().value_or(static_cast<int>(edited.size()))
                      : typedPoint >= 0 ? static_cast<int>(typedPoint)
                                        : static_cast<int>(edited.size());
    std::string digits;
    std::string decimals;
    bool negative = false;
    for (int i = 0; i < edited.size(); ++i) {
        const QChar c = edited[i];
        if (c == u'-') {
            // The sign stands directly before the first digit, which may be a
            // separator position; a second sign is not a number.
            if (negative)
                return std::nullopt;
            negative = true;
        } else if (isAsciiDigit(c)) {
            (i < point ? digits : decimals).push_back(static_cast<char>(c.unicode()));
        } else if (c != u' ' && c != u'+' && (hasTemplate() ? mask.isEditable(i) : i != point)) {
            return std::nullopt;
        }
    }
    if (digits.empty() && decimals.empty())
        return Decimal();
    const std::string text = (negative ? "-" : "") + (digits.empty() ? std::string("0") : digits)
                             + (decimals.empty() ? "" : "." + decimals);
    return Decimal::parse(text);
}

QString Picture::parseText(QStringView edited) const
{
    const EditMask mask = textMask(static_cast<int>(edited.size()));
    QString out;
    for (int i = 0; i < edited.size(); ++i) {
        if (i < mask.width() && !mask.isEditable(i)) {
            if (!insert_)
                out.append(edited[i]);
            continue;
        }
        const bool upper = upper_ || (hasTemplate() && i < template_.size() && template_[i] == u'!');
        out.append(upper ? toCapital(edited[i]) : edited[i]);
    }
    return out;
}

std::optional<Date> Picture::parseDate(QStringView edited) const { return parseDateText(edited); }

} // namespace vz::text
