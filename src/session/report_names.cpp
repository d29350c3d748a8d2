#include "session/report_names.h"

#include "platform/os/clock.h"
#include "platform/os/paths.h"
#include "platform/os/reserved_file.h"

#include <array>

namespace vz::session {
namespace {

constexpr int kLetters = 5;
using Letters = std::array<char, kLetters>;

QString reportFileName(const Letters& letters)
{
    return QStringLiteral("Relatorio Tela ") + QString::fromLatin1(letters.data(), kLetters) + QStringLiteral(".txt");
}

// The next five letters in alphabetical order, "ZZZZZ" wrapping to "AAAAA".
void advance(Letters& letters)
{
    for (int i = kLetters - 1; i >= 0; --i) {
        if (letters[i] != 'Z') {
            ++letters[i];
            return;
        }
        letters[i] = 'A';
    }
}

// Tries names from `first` on until one is reserved; a refused folder gives
// back the first name unreserved.
template <typename Key, typename Name, typename Next>
QString reserveFrom(Key key, Name name, Next next, long long attempts)
{
    const QString first = name(key);
    for (long long i = 0; i < attempts; ++i, next(key)) {
        switch (os::reserveFile(os::resolve(name(key)))) {
        case os::Reservation::Created:
            return name(key);
        case os::Reservation::Failed:
            return first;
        case os::Reservation::Taken:
            break;
        }
    }
    return first;
}

} // namespace

QString VVIDEO()
{
    const QString time = os::clock::now().time().toString(QStringLiteral("hh:mm:ss"));
    Letters letters{};
    const std::array<int, kLetters> positions{1, 3, 4, 6, 7};
    for (int i = 0; i < kLetters; ++i)
        letters[i] = static_cast<char>('A' + time[positions[i]].digitValue());
    return reserveFrom(letters, reportFileName, advance, 26LL * 26 * 26 * 26 * 26);
}

QString CTMPNAME(const QString& folder)
{
    constexpr long long kHundredthsPerDay = 24LL * 3600 * 100;
    const long long hundredths = os::clock::now().time().msecsSinceStartOfDay() / 10;
    const auto name = [&folder](long long h) {
        return folder + QString::number(h / 100) + QStringLiteral("%1").arg(h % 100, 2, 10, QChar(u'0'))
               + QStringLiteral(".dbf");
    };
    return reserveFrom(hundredths, name, [](long long& h) { ++h; }, kHundredthsPerDay);
}

} // namespace vz::session
