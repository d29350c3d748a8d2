#include "reports/book_values.h"

#include "platform/os/clock.h"
#include "platform/print/printer_object.h"
#include "platform/text/picture.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace vz::reports {
namespace {

// Compared a block at a time against blanks: every entry asks it of two texts.
bool blank(const QString& text)
{
    static const QString blanks(256, u' ');
    for (qsizetype at = 0; at < text.size(); at += blanks.size()) {
        const qsizetype count = std::min(text.size() - at, blanks.size());
        if (std::memcmp(text.constData() + at, blanks.constData(), static_cast<std::size_t>(count) * sizeof(QChar)) != 0)
            return false;
    }
    return true;
}

} // namespace

text::Date today()
{
    const QDate date = os::clock::today();
    return text::Date::fromYmd(date.year(), date.month(), date.day()).value_or(text::Date());
}

bool BookEntry::hasHistor1() const { return !blank(HISTOR1); }
bool BookEntry::hasHistor2() const { return !blank(HISTOR2); }

void applySigns(BookState& state, const BookEntry& entry)
{
    if (entry.TIPOMOV == "E") {
        state.ENTRA += entry.VALORMO;
        state.SALDO += entry.VALORMO;
    } else if (entry.TIPOMOV == "S") {
        state.SAIDA += entry.VALORMO;
        state.SALDO -= entry.VALORMO;
    }
}

QString sequenceNumber(int TLANC)
{
    if (TLANC > 999999 || TLANC < 0)
        return QStringLiteral("******");
    QString digits(6, u'0');
    for (int i = 5; i >= 0 && TLANC > 0; --i, TLANC /= 10)
        digits[i] = QChar(u'0' + TLANC % 10);
    return digits;
}

QString amount(const QString& picture, const text::Decimal& value)
{
    // The reports use a handful of pictures: each is parsed once.
    static std::map<QString, text::Picture> pictures;
    auto found = pictures.find(picture);
    if (found == pictures.end())
        found = pictures.emplace(picture, text::Picture(picture)).first;
    return found->second.formatNumber(value);
}

void drawRule(print::TPrinter& prn, int row, int column)
{
    // One text shared by every rule of the run: a page holds several, each
    // as many characters as the page is wide in printer pixels.
    static QString rule;
    const qsizetype width = std::max(prn.nHorzRes(), 1);
    if (rule.size() != width)
        rule = QString(width, u'_');
    prn.CharSay(row, column, rule);
}

} // namespace vz::reports
