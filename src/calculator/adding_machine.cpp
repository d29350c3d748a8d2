#include "calculator/adding_machine.h"

#include "platform/os/sound.h"
#include "platform/table/expression_functions.h"

namespace vz::shell {
namespace {

using text::Decimal;

const QString kLineEnd = QStringLiteral("\r\n");

bool isDigitOrPoint(QChar c) { return c.isDigit() || c == u'.'; }

// The number at the start of a text, as the table expressions' VAL reads it; 0
// when there is none or it is too large for a Decimal.
Decimal numberIn(const QString& text)
{
    return table::expr::readNumber(text.toLatin1().toStdString()).value_or(Decimal());
}

// What the entry holds: its text without blanks, commas read as points, and a
// stray character (a sign, a letter) dropped from either end.
Decimal entryValue(const QString& entry)
{
    QString keyed = entry.trimmed().replace(u',', u'.');
    if (!keyed.isEmpty() && !isDigitOrPoint(keyed.front()))
        keyed.remove(0, 1);
    if (!keyed.isEmpty() && !isDigitOrPoint(keyed.back()))
        keyed.chop(1);
    return numberIn(keyed);
}

Decimal combined(QChar op, const Decimal& result, const Decimal& v)
{
    static const Decimal hundred(100);
    switch (op.unicode()) {
    case u'+': return result + v;
    case u'-': return result - v;
    case u'*': return result * v;
    case u'/': return result / v;
    case u'%': return result * v / hundred;
    default: return result; // "=": the number only goes on the tape
    }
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

void CALCRES(QChar pending, Decimal& result, QString& entry, QString& tape, const text::Picture& picture, bool total,
             std::optional<QChar> pressed)
{
    Decimal v = entryValue(entry);
    if (!v.isZero())
        result = pressed == u'%' ? combined(u'%', result, v) : combined(pending, result, v);
    else if (pending == u'=')
        v = result;
    entry = blankEntry();

    const QString operatorLine = picture.formatNumber(v) + pressed.value_or(pending);
    if (total) {
        if (!v.isZero())
            addLine(tape, operatorLine);
        addLine(tape, QString(30, u'-'));
        addLine(tape, picture.formatNumber(result) + u'=');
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

} // namespace vz::shell
