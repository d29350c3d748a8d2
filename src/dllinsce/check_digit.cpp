#include "dllinsce/check_digit.h"

namespace vz::dllinsce {

int digitAt(std::string_view digits, std::size_t index)
{
    return digits[index] - '0';
}

int weightedSum(std::string_view digits, std::span<const int> weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += digitAt(digits, i) * weights[i];
    return sum;
}

int foldSum(int sum, Fold how)
{
    switch (how) {
    case Fold::Mod10:
        return (10 - sum % 10) % 10;
    case Fold::Mod11: {
        const int rest = sum % 11;
        return rest < 2 ? 0 : 11 - rest;
    }
    case Fold::Mod11Wrapped: {
        const int digit = 11 - sum % 11;
        return digit > 9 ? digit - 10 : digit;
    }
    case Fold::Mod11TimesTen:
        return sum * 10 % 11 % 10;
    case Fold::Mod11LastDigit:
        return sum % 11 % 10;
    case Fold::Mod9:
        return sum % 9;
    }
    return -1;
}

bool checkDigitHolds(std::string_view digits, std::span<const int> weights, Fold how)
{
    return weights.size() < digits.size() && foldSum(weightedSum(digits, weights), how) == digitAt(digits, weights.size());
}

} // namespace vz::dllinsce
