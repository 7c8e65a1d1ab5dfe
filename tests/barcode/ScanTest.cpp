// The symbols as a scanner sees them: random codes drawn at 2 and 3 pixels
// per module and read by an independent decoder (zbarimg).
#include "BarcodeSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kCodesPerModule = 12;

std::string RandomDigits(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> digit(0, 9);
    std::string s;
    for (int i = 0; i < count; ++i)
        s += char('0' + digit(random));
    return s;
}

// GS1 modulo 10, computed here on its own: weight 3 on the last digit.
char CheckDigit(const std::string& digits)
{
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return char('0' + (10 - sum % 10) % 10);
}

QImage Draw(TBarCodeType type, const std::string& text, int width, int height)
{
    BarcodeOnForm f(width, height);
    f.barcode->SetBarCodeType(type);
    f.barcode->SetText(text);
    TImageCanvas canvas(width, height + 20); // the digit cells reach below
    f.barcode->DrawBarcode(&canvas, 0);
    return canvas.Image().copy();
}

// The drawing width at which a wide/narrow symbol of count digits takes the
// pair (wide, narrow) with its quiet zones.
int WidthFor(int count, int wide, int narrow)
{
    return 21 * narrow + count * (2 * wide + 3 * narrow) + 8 * narrow;
}

class Scan : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZbarAvailable())
            GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    }
    std::mt19937 random_{20240611};
};

} // namespace

TEST_F(Scan, Ean13)
{
    for (int m : {2, 3})
        for (int i = 0; i < kCodesPerModule; ++i) {
            const std::string data = RandomDigits(random_, 12);
            const QImage image = Draw(EAN, data, 113 * m, 70 * m);
            EXPECT_EQ(ZbarDecode(image, {"-Sdisable", "-Sean13.enable"}), data + CheckDigit(data)) << data << " at " << m;
        }
}

TEST_F(Scan, Ean8)
{
    for (int m : {2, 3})
        for (int i = 0; i < kCodesPerModule; ++i) {
            const std::string data = RandomDigits(random_, 7);
            const QImage image = Draw(EAN, data, 81 * m, 60 * m);
            EXPECT_EQ(ZbarDecode(image, {"-Sdisable", "-Sean8.enable"}), data + CheckDigit(data)) << data << " at " << m;
        }
}

TEST_F(Scan, Itf14)
{
    // The report's road: 13 digits with their check digit, as 14 digits.
    for (const auto& [wide, narrow] : {std::pair{6, 2}, std::pair{8, 3}})
        for (int i = 0; i < kCodesPerModule; ++i) {
            const std::string head = RandomDigits(random_, 13);
            const std::string code = head + CheckDigit(head);
            const QImage image = Draw(ITF14, code, WidthFor(14, wide, narrow), 40 * narrow);
            EXPECT_EQ(ZbarDecode(image, {"-Sdisable", "-Si25.enable"}), code) << code << " at " << narrow;
        }
    // Twelve digits get their check digit and a leading 0.
    const std::string twelve = RandomDigits(random_, 12);
    const QImage image = Draw(ITF14, twelve, WidthFor(14, 6, 2), 80);
    EXPECT_EQ(ZbarDecode(image, {"-Sdisable", "-Si25.enable"}), "0" + twelve + CheckDigit(twelve));
}

TEST_F(Scan, Interleaved2Of5OfEvenAndOddLengths)
{
    std::uniform_int_distribution<int> length(6, 19);
    for (const auto& [wide, narrow] : {std::pair{6, 2}, std::pair{8, 3}})
        for (int i = 0; i < kCodesPerModule; ++i) {
            const std::string data = RandomDigits(random_, length(random_));
            const std::string drawn = data.size() % 2 == 1 ? "0" + data : data;
            const QImage image = Draw(Interleaved2Of5, data, WidthFor(int(drawn.size()), wide, narrow), 40 * narrow);
            EXPECT_EQ(ZbarDecode(image, {"-Sdisable", "-Si25.enable", "-Si25.min-length=4"}), drawn)
                << data << " at " << narrow;
        }
}
