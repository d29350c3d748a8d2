#include "dllinsce/state_rules.h"

#include "dllinsce/check_digit.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace vz::dllinsce {
namespace {

constexpr int k9to2[] = {9, 8, 7, 6, 5, 4, 3, 2};
constexpr int k8to2[] = {8, 7, 6, 5, 4, 3, 2};
constexpr int k10to2[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kThirteenFirst[] = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kThirteenSecond[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kMatoGrosso[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kParanaFirst[] = {3, 2, 7, 6, 5, 4, 3, 2};
constexpr int kParanaSecond[] = {4, 3, 2, 7, 6, 5, 4, 3, 2};
constexpr int kPernambucoOld[] = {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kRioDeJaneiro[] = {2, 7, 6, 5, 4, 3, 2};
constexpr int kRioGrandeDoSul[] = {2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kRondonia[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
// The old nine-digit form: the municipality's three digits do not count.
constexpr int kRondoniaOld[] = {0, 0, 0, 6, 5, 4, 3, 2};
constexpr int kRoraima[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kSaoPauloFirst[] = {1, 3, 4, 5, 6, 7, 8, 10};
constexpr int kSaoPauloSecond[] = {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kMinasSecond[] = {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};

struct Check {
    std::span<const int> weights;
    Fold how;
};

// One published form of a state's registration: its length, the prefixes it
// may start with (any when none) and its check digits in order.
struct Form {
    std::size_t length;
    std::vector<std::string_view> prefixes;
    std::vector<Check> checks;
};

bool startsWithAny(std::string_view digits, const std::vector<std::string_view>& prefixes)
{
    return prefixes.empty() || std::any_of(prefixes.begin(), prefixes.end(),
                                           [digits](std::string_view p) { return digits.starts_with(p); });
}

bool fitsForm(std::string_view digits, const Form& form)
{
    return digits.size() == form.length && startsWithAny(digits, form.prefixes) &&
           std::all_of(form.checks.begin(), form.checks.end(),
                       [digits](const Check& c) { return checkDigitHolds(digits, c.weights, c.how); });
}

long numberOf(std::string_view digits)
{
    long n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// Amapá: a constant p is added to the sum and a remainder of 0 gives d,
// both by the range of the first eight digits.
bool amapa(std::string_view digits)
{
    if (digits.size() != 9 || !digits.starts_with("03"))
        return false;
    const long base = numberOf(digits.substr(0, 8));
    const auto [p, d] = base <= 3017000 ? std::array{5, 0} : base <= 3019022 ? std::array{9, 1} : std::array{0, 0};
    const int digit = 11 - (p + weightedSum(digits, k9to2)) % 11;
    return (digit == 10 ? 0 : digit == 11 ? d : digit) == digitAt(digits, 8);
}

// Amazonas: a sum below 11 gives 11 - sum (so a sum of 0 or 1 fits no digit).
bool amazonas(std::string_view digits)
{
    if (digits.size() != 9)
        return false;
    const int sum = weightedSum(digits, k9to2);
    return (sum < 11 ? 11 - sum : foldSum(sum, Fold::Mod11)) == digitAt(digits, 8);
}

// Bahia: 8 or 9 digits ending in two check digits, the last one worked out
// first. The first digit (8 digits) or the second (9 digits) chooses modulo 10
// (0-5, 8) or modulo 11 (6, 7, 9).
bool bahia(std::string_view digits)
{
    if (digits.size() != 8 && digits.size() != 9)
        return false;
    const std::size_t body = digits.size() - 2;
    const int chooser = digitAt(digits, digits.size() == 8 ? 0 : 1);
    const Fold how = chooser == 6 || chooser == 7 || chooser == 9 ? Fold::Mod11 : Fold::Mod10;
    int last = 0;
    int first = 0;
    for (std::size_t i = 0; i < body; ++i) {
        last += digitAt(digits, i) * static_cast<int>(body + 1 - i);
        first += digitAt(digits, i) * static_cast<int>(body + 2 - i);
    }
    const int lastDigit = digitAt(digits, body + 1);
    return foldSum(last, how) == lastDigit && foldSum(first + 2 * lastDigit, how) == digitAt(digits, body);
}

// Goiás: a remainder of 1 gives 1 only in the range 10103105-10119997, and
// 11094402 takes either 0 or 1.
bool goias(std::string_view digits)
{
    static const std::vector<std::string_view> prefixes{"10", "11", "15", "20", "21", "22", "23",
                                                        "24", "25", "26", "27", "28", "29"};
    if (digits.size() != 9 || !startsWithAny(digits, prefixes))
        return false;
    const long base = numberOf(digits.substr(0, 8));
    const int typed = digitAt(digits, 8);
    if (base == 11094402)
        return typed == 0 || typed == 1;
    const int rest = weightedSum(digits, k9to2) % 11;
    const int expected = rest == 0 ? 0 : rest == 1 ? (base >= 10103105 && base <= 10119997 ? 1 : 0) : 11 - rest;
    return expected == typed;
}

// Minas Gerais: the first check digit spreads the number with a 0 after the
// municipality's three digits, weighs it 1, 2, 1, 2... and adds the figures of
// each product; the second is an ordinary modulo 11.
bool minasGerais(std::string_view digits)
{
    if (digits.size() != 13)
        return false;
    const std::string spread = std::string(digits.substr(0, 3)) + '0' + std::string(digits.substr(3, 8));
    int sum = 0;
    for (std::size_t i = 0; i < spread.size(); ++i) {
        const int product = digitAt(spread, i) * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    return foldSum(sum, Fold::Mod10) == digitAt(digits, 11) && checkDigitHolds(digits, kMinasSecond, Fold::Mod11);
}

// Mato Grosso: a shorter number is filled with zeros on the left to 11 digits.
bool matoGrosso(std::string_view digits)
{
    if (digits.size() > 11)
        return false;
    const std::string full = std::string(11 - digits.size(), '0') + std::string(digits);
    return checkDigitHolds(full, kMatoGrosso, Fold::Mod11);
}

// São Paulo: industry and trade have 12 digits with check digits at the 9th
// and 12th places; a rural producer's "P" is followed by 0, seven digits, the
// check digit and three more.
bool saoPaulo(std::string_view digits)
{
    if (digits.starts_with('P')) {
        const std::string_view number = digits.substr(1);
        return number.size() == 12 && number.starts_with('0') &&
               checkDigitHolds(number, kSaoPauloFirst, Fold::Mod11LastDigit);
    }
    return digits.size() == 12 && checkDigitHolds(digits, kSaoPauloFirst, Fold::Mod11LastDigit) &&
           checkDigitHolds(digits, kSaoPauloSecond, Fold::Mod11LastDigit);
}

// Tocantins: 9 digits, or the older 11 whose 3rd and 4th digits give the kind
// of taxpayer (01, 02, 03, 99) and stay out of the sum.
bool tocantins(std::string_view digits)
{
    if (digits.size() == 9)
        return checkDigitHolds(digits, k9to2, Fold::Mod11);
    if (digits.size() != 11)
        return false;
    const std::string_view kind = digits.substr(2, 2);
    if (kind != "01" && kind != "02" && kind != "03" && kind != "99")
        return false;
    const std::string counted = std::string(digits.substr(0, 2)) + std::string(digits.substr(4));
    return checkDigitHolds(counted, k9to2, Fold::Mod11);
}

struct StateRule {
    std::string_view state;
    std::vector<Form> forms;                       // the registration fits one of them
    bool (*special)(std::string_view) = nullptr; // instead of the forms
};

const std::vector<StateRule>& stateRules()
{
    const Check nineToTwo{k9to2, Fold::Mod11};
    const Form plainNine{9, {}, {nineToTwo}};
    const std::vector<Check> thirteen{{kThirteenFirst, Fold::Mod11}, {kThirteenSecond, Fold::Mod11}};
    static const std::vector<StateRule> rules{
        {"AC", {{13, {"01"}, thirteen}}},
        {"AL", {{9, {"24"}, {{k9to2, Fold::Mod11TimesTen}}}}},
        {"AM", {}, amazonas},
        {"AP", {}, amapa},
        {"BA", {}, bahia},
        {"CE", {plainNine}},
        {"DF", {{13, {"07", "08"}, thirteen}}},
        {"ES", {plainNine}},
        {"GO", {}, goias},
        {"MA", {{9, {"12"}, {nineToTwo}}}},
        {"MG", {}, minasGerais},
        {"MS", {{9, {"28", "50"}, {nineToTwo}}}},
        {"MT", {}, matoGrosso},
        {"PA", {{9, {"15", "75", "76", "77", "78", "79"}, {nineToTwo}}}},
        {"PB", {plainNine}},
        {"PE", {{9, {}, {{k8to2, Fold::Mod11}, nineToTwo}}, {14, {}, {{kPernambucoOld, Fold::Mod11Wrapped}}}}},
        {"PI", {plainNine}},
        {"PR", {{10, {}, {{kParanaFirst, Fold::Mod11}, {kParanaSecond, Fold::Mod11}}}}},
        {"RJ", {{8, {}, {{kRioDeJaneiro, Fold::Mod11}}}}},
        {"RN", {{9, {"20"}, {{k9to2, Fold::Mod11TimesTen}}}, {10, {"20"}, {{k10to2, Fold::Mod11TimesTen}}}}},
        {"RO", {{14, {}, {{kRondonia, Fold::Mod11Wrapped}}}, {9, {}, {{kRondoniaOld, Fold::Mod11Wrapped}}}}},
        {"RR", {{9, {"24"}, {{kRoraima, Fold::Mod9}}}}},
        {"RS", {{10, {}, {{kRioGrandeDoSul, Fold::Mod11}}}}},
        {"SC", {plainNine}},
        {"SE", {plainNine}},
        {"SP", {}, saoPaulo},
        {"TO", {}, tocantins},
    };
    return rules;
}

const StateRule* ruleOf(std::string_view state)
{
    const auto& rules = stateRules();
    const auto rule = std::find_if(rules.begin(), rules.end(), [state](const StateRule& r) { return r.state == state; });
    return rule == rules.end() ? nullptr : &*rule;
}

} // namespace

bool isKnownState(std::string_view state)
{
    return ruleOf(state) != nullptr;
}

bool fitsState(std::string_view state, std::string_view digits)
{
    const StateRule* rule = ruleOf(state);
    if (!rule)
        return false;
    if (rule->special)
        return rule->special(digits);
    return std::any_of(rule->forms.begin(), rule->forms.end(), [digits](const Form& f) { return fitsForm(digits, f); });
}

bool takesProducerMark(std::string_view state)
{
    return state == "SP";
}

} // namespace vz::dllinsce
