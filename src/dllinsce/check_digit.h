#pragma once
// The weighted-sum check digits that most state registrations are built on.
#include <cstddef>
#include <span>
#include <string_view>

namespace vz::dllinsce {

// How a weighted sum becomes a check digit.
enum class Fold {
    Mod10,          // r = sum mod 10: 0 when r is 0, else 10 - r
    Mod11,          // r = sum mod 11: 0 when r < 2, else 11 - r
    Mod11Wrapped,   // 11 - r, less 10 when that comes to 10 or 11
    Mod11TimesTen,  // (sum × 10) mod 11, 10 counting as 0
    Mod11LastDigit, // the last figure of sum mod 11
    Mod9,           // sum mod 9
};

// The value of the digit at index (the text holds digits only there).
int digitAt(std::string_view digits, std::size_t index);

// Σ digit[i] × weights[i] over the first weights.size() digits.
int weightedSum(std::string_view digits, std::span<const int> weights);

int foldSum(int sum, Fold how);

// The digit right after the weighted ones is their folded sum.
bool checkDigitHolds(std::string_view digits, std::span<const int> weights, Fold how);

} // namespace vz::dllinsce
