#pragma once
// Arithmetic on codes kept as text, digit by digit.
//
// A range text for a code of L digits (check digit included) has L
// characters: three digits, a separating space, L - 4 digits; a blank
// position reads as a space. A code entry is a range text, a space and the
// check digit; an entry for goods of variable quantity is
// "PP IIII  cWWWWW  k" (18 characters, two double spaces).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Code lengths by the index of the length choice: 8, 13, 14, 18 digits.
inline constexpr std::array<std::uint8_t, 4> CodeLengths = {8, 13, 14, 18};

// The range text, a space and its GS1 modulo-10 check digit. The fourth
// character (the separator) never counts.
std::string AppendCheckDigit(std::string_view rangeText);

// Adds one to the code of a range text in place; the separator stays. When
// every digit was 9 the text grows by a leading "1".
void IncrementCode(std::string& rangeText);

// End minus start of a range, two range texts of one length. Throws
// EConvertError when the difference is no 32-bit signed integer or holds a
// character that is no digit.
std::int32_t CountCodesInRange(std::string_view end, std::string_view start);

// Whether range text a is greater than b: by the first differing character,
// a longer text (one the increment grew) above any shorter one.
bool RangeTextGreater(std::string_view a, std::string_view b);

// GS1 weighting factors of the price/weight check digit, indexed by digit.
inline constexpr std::array<std::uint8_t, 10> Weight5Plus = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};
inline constexpr std::array<std::uint8_t, 10> Weight2Minus = {0, 2, 4, 6, 8, 9, 1, 3, 5, 7};
inline constexpr std::array<std::uint8_t, 10> Weight5Minus = {0, 5, 9, 4, 8, 3, 7, 2, 6, 1};

// The check digit of a five-digit price or weight field (weights 5+, 2-, 5-,
// 5+, 2-), as a one-character text. The field must hold five digits.
std::string PriceCheckDigit(std::string_view field);

// An entry without its spaces: the digits of the code.
std::string CodeDigits(std::string_view entry);
// Whether an entry is one for goods of variable quantity (two spaces in a row).
bool IsVariableQuantityEntry(std::string_view entry);
