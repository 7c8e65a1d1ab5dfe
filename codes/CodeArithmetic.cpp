/*
 * Computes on codes as text, so leading zeros and the separator at index 3 survive. A range is
 * counted by subtraction and walked by incrementing and comparing range texts; adding the check
 * digit turns a range text into a list entry, and stripping the spaces gives the bare digits back.
 * The functions share no state beyond constant tables.
 */
#include "CodeArithmetic.h"

#include "platform/ui/SysUtils.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::size_t kSeparator = 3; // zero-based position of the space
}

std::string AppendCheckDigit(std::string_view rangeText)
{
    // The code's digits: the first three and at most eighteen from the fifth
    // on, read in place from the right, the rightmost weighted 3.
    const std::string_view tail = rangeText.size() > 4 ? rangeText.substr(4, 18) : std::string_view();
    std::uint16_t sum = 0;
    int weight = 3;
    // The weight carries on from the tail into the first three digits. For "590 123412345" the sum
    // is 83, so the check digit is 7.
    for (const std::string_view part : {tail, rangeText.substr(0, 3)})
        for (auto it = part.rbegin(); it != part.rend(); ++it) {
            sum = std::uint16_t(sum + (static_cast<unsigned char>(*it) - 48) * weight);
            weight = 4 - weight;
        }
    const int r = sum % 10;
    const int check = r == 0 ? 0 : 10 - r;
    std::string entry;
    entry.reserve(rangeText.size() + 2);
    entry += rangeText;
    entry += ' ';
    entry += char('0' + check);
    return entry;
}

void IncrementCode(std::string& rangeText)
{
    // A 9 becomes 0 and carries left past the separator: "590 999999999" turns into "591
    // 000000000".
    for (std::size_t i = rangeText.size(); i-- > 0;) {
        if (i == kSeparator)
            continue;
        const int next = static_cast<unsigned char>(rangeText[i]) + 1;
        if (next > '9') {
            rangeText[i] = '0';
            continue;
        }
        rangeText[i] = char(next);
        return;
    }
    rangeText.insert(rangeText.begin(), '1');
}

std::int32_t CountCodesInRange(std::string_view end, std::string_view start)
{
    const std::size_t length = std::min(end.size(), start.size());
    std::string difference(length, ' ');
    int borrow = 0;
    for (std::size_t i = length; i-- > 0;) {
        if (i == kSeparator)
            continue;
        // Expects end not below start: a borrow out of the first digit is dropped, so the result
        // is never negative. "590 000000100" minus "590 000000099" borrows twice and leaves 1.
        int v = (static_cast<unsigned char>(end[i]) - 48) - (static_cast<unsigned char>(start[i]) - 48) - borrow;
        borrow = v < 0;
        if (v < 0)
            v += 10;
        difference[i] = char(v + 48);
    }
    // The difference's characters, separator left out, as a decimal number.
    std::int64_t value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i == kSeparator)
            continue;
        const char c = difference[i];
        // A blank set against a digit lands outside 0 to 9 and is caught here.
        if (c < '0' || c > '9')
            throw EConvertError("'" + difference + "' is not a valid integer value");
        value = value * 10 + (c - '0');
        // Checking after each digit also keeps the 64-bit value from overflowing on long codes.
        if (value > std::numeric_limits<std::int32_t>::max())
            throw EConvertError("'" + difference + "' is not a valid integer value");
    }
    return std::int32_t(value);
}

bool RangeTextGreater(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return a.size() > b.size();
    // At equal length the digits line up, so text order is numeric order.
    return a.compare(b) > 0;
}

std::string PriceCheckDigit(std::string_view field)
{
    auto digit = [&](std::size_t i) { return std::size_t(static_cast<unsigned char>(field[i]) - '0') % 10; };
    const int sum = Weight5Plus[digit(0)] + Weight2Minus[digit(1)] + Weight5Minus[digit(2)] +
                    Weight5Plus[digit(3)] + Weight2Minus[digit(4)];
    const int r = (10 - sum % 10) % 10;
    // The digit is the index whose 5- weight equals r; the table holds each of 0 to 9 once, so the
    // search succeeds. For "14685" the sum is 5+8+7+4+9 = 33, r is 7 and the digit 6.
    const auto it = std::find(Weight5Minus.begin(), Weight5Minus.end(), r);
    return std::string(1, char('0' + (it - Weight5Minus.begin())));
}

std::string CodeDigits(std::string_view entry)
{
    std::string digits;
    digits.reserve(entry.size());
    for (char c : entry)
        if (c != ' ')
            digits += c;
    return digits;
}

bool IsVariableQuantityEntry(std::string_view entry)
{
    return entry.find("  ") != std::string_view::npos;
}
