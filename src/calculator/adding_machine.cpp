#include "calculator/adding_machine.h"

#include "platform/os/sound.h"

#include <QRegularExpression>

#include <limits>

namespace vz::calculator {
namespace {

using text::Decimal;

const QString kLineEnd = QStringLiteral("\r\n");

bool isDigitOrPoint(QChar c) { return c.isDigit() || c == u'.'; }

// A Decimal counts its units in 64 bits, and its arithmetic stops at the bound
// rather than wrapping: a value at the bound stands for one beyond it.
bool beyondBound(const Decimal& d)
{
    constexpr std::int64_t kBound = std::numeric_limits<std::int64_t>::max();
    return d.units() == kBound || d.units() == -kBound;
}

std::optional<Decimal> held(const Decimal& d)
{
    if (beyondBound(d))
        return std::nullopt;
    return d;
}

// The number at the start of a text, as the table expressions' VAL reads it
// ("1.2.3" is 1.2, no digit is 0); std::nullopt when it is too large to hold.
std::optional<Decimal> numberIn(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^[0-9]*(\\.[0-9]*)?"));
    const QString number = leading.match(text).captured();
    if (!number.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return Decimal();
    const std::optional<Decimal> read = Decimal::parse(number.toStdString());
    return read ? held(*read) : std::nullopt;
}

// What the entry holds: its text without blanks, commas read as points, and a
// stray character (a sign, a letter) dropped from either end.
std::optional<Decimal> entryValue(const QString& entry)
{
    QString keyed = entry.trimmed().replace(u',', u'.');
    if (!keyed.isEmpty() && !isDigitOrPoint(keyed.front()))
        keyed.remove(0, 1);
    if (!keyed.isEmpty() && !isDigitOrPoint(keyed.back()))
        keyed.chop(1);
    return numberIn(keyed);
}

// The result combined with v; std::nullopt when it goes beyond what is held.
std::optional<Decimal> combined(QChar op, const Decimal& result, const Decimal& v)
{
    static const Decimal hundred(100);
    switch (op.unicode()) {
    case u'+': return held(result + v);
    case u'-': return held(result - v);
    case u'*': return held(result * v);
    case u'/': return held(result / v);
    case u'%': {
        const std::optional<Decimal> product = held(result * v);
        return product ? held(*product / hundred) : std::nullopt;
    }
    default: return result; // "=": the number only goes on the tape
    }
}

bool isZero(const std::optional<Decimal>& v) { return v && v->isZero(); }

// A number on the tape; one that is not held fills the picture with asterisks,
// as a number too wide for it does.
QString tapeNumber(const std::optional<Decimal>& v, const text::Picture& picture)
{
    return v ? picture.formatNumber(*v) : QString(picture.templateText().size(), u'*');
}

void addLine(QString& tape, const QString& line)
{
    if (!tape.isEmpty())
        tape += kLineEnd;
    tape += line;
}

QString blankEntry() { return QString(kEntryLength, u' '); }

} // namespace

const text::Picture& tapePicture()
{
    static const text::Picture picture(u"999,999,999,999.99");
    return picture;
}

void SAYNUM(QString& entry, QStringView keyed)
{
    entry = (entry.trimmed() + keyed.toString()).leftJustified(kEntryLength, u' ', true);
}

void SAYNUM(QString& entry, int digit)
{
    SAYNUM(entry, QString::number(digit));
}

void CALCRES(QChar pending, std::optional<Decimal>& result, QString& entry, QString& tape,
             const text::Picture& picture, bool total, std::optional<QChar> pressed)
{
    std::optional<Decimal> v = entryValue(entry);
    if (!isZero(v)) {
        // Nothing is worked out from a number that is not held.
        const QChar op = pressed == u'%' ? u'%' : pending;
        if (op != u'=')
            result = v && result ? combined(op, *result, *v) : std::nullopt;
    } else if (pending == u'=') {
        v = result;
    }
    entry = blankEntry();

    const QString operatorLine = tapeNumber(v, picture) + pressed.value_or(pending);
    if (total) {
        if (!isZero(v))
            addLine(tape, operatorLine);
        addLine(tape, QString(30, u'-'));
        addLine(tape, tapeNumber(result, picture) + u'=');
        addLine(tape, QString(15, u'='));
    } else {
        addLine(tape, operatorLine);
    }
    os::sound::tone(400, 1);
}

std::optional<QChar> keypadOperator(int virtualKey)
{
    switch (virtualKey) {
    case 107: return u'+';
    case 109: return u'-';
    case 106: return u'*';
    case 111: return u'/';
    default: return std::nullopt;
    }
}

Calculator::Calculator() { clear(); }

void Calculator::digit(int value) { SAYNUM(entry_, value); }

void Calculator::point()
{
    if (entry_.contains(u'.')) {
        os::sound::tone(300, 1);
        return;
    }
    SAYNUM(entry_, u".");
}

void Calculator::press(QChar op)
{
    const bool total = op == u'=' || op == u'%';
    const std::optional<QChar> pressed = op == u'=' ? std::nullopt : std::optional<QChar>(op);
    CALCRES(pending_, result_, entry_, tape_, tapePicture(), total, pressed);
    pending_ = op;
}

void Calculator::clear()
{
    pending_ = u'+';
    result_ = Decimal();
    tape_.clear();
    entry_ = blankEntry();
}

} // namespace vz::calculator
