/*
 * Makes list entries with valid check digits, fills the main window's list with them, builds the
 * report and reads the result back from the drawing operations of a page. Reading replays a page
 * onto a recording device at the printer's own resolution, so that control positions converted to
 * pixels can be compared with recorded ones. The row tops found that way are the key to the rest:
 * texts and symbol bars are assigned to rows by their vertical position. List, symbols and
 * watchers must be set before Build, which runs the report.
 */
#include "ReportFormSupport.h"

#include "codes/CodeArithmetic.h"
#include "platform/graphics/RecordingDevice.h"
#include "platform/graphics/Screen.h"
#include "platform/report/Tenths.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

// The report form's barcode controls: their class joins those the test
// program registered at start, as the program registers it after the report
// layer's.
class BarcodeClasses : public ::testing::Environment {
public:
    void SetUp() override { RegisterBarcodeClasses(); }
};

// GoogleTest takes ownership of the environment and deletes it. The initialiser registers it
// during static initialisation, ahead of the test run.
[[maybe_unused]] ::testing::Environment* const barcodeClasses = ::testing::AddGlobalTestEnvironment(new BarcodeClasses);

// GS1 modulo 10, weight 3 on the last digit.
char Check(const std::string& digits)
{
    // Weights are counted from the right: for 5900001 the sum is 1*3 + 9*1 + 5*3 = 27, so the
    // check digit is 3. The outer modulo turns 10 into 0 when the sum is a multiple of ten.
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
    return char('0' + (10 - sum % 10) % 10);
}

std::string Padded(int value, int width)
{
    std::string s = std::to_string(value);
    // A value wider than the field is kept whole, which lengthens the entry; the max() stops a
    // negative count from becoming a huge unsigned one.
    return std::string(std::size_t(std::max(0, width - int(s.size()))), '0') + s;
}

// Three digits, a blank, the rest, a blank and the check digit.
std::string Entry(const std::string& body)
{
    return body.substr(0, 3) + " " + body.substr(3) + " " + Check(body);
}

// A page position in pixels, as the printer object converts it.
int X(const TQRPrinter& printer, double tenths)
{
    return TenthsToPixels(tenths, printer.DpiX());
}

} // namespace

// For example, 1 gives "590 0001 3".
std::string Ean8Entry(int i) { return Entry("590" + Padded(i, 4)); }
std::string Ean13Entry(int i) { return Entry("590" + Padded(i, 9)); }
std::string Itf14Entry(int i) { return Entry("590" + Padded(i, 10)); }
std::string Code18Entry(int i) { return Entry("590" + Padded(i, 14)); }

std::string VariableQuantityEntry(int i)
{
    // For i = 1 the head is 271001 and the field 00107. The price digit goes between them and must
    // be known first, since the final check digit covers all twelve digits before it. Up to i =
    // 8999 both numbers keep their widths.
    const std::string head = "27" + Padded(1000 + i, 4);
    const std::string field = Padded(100 + i * 7, 5);
    const char price = PriceCheckDigit(field).at(0);
    const std::string digits = head + price + field;
    return head.substr(0, 2) + " " + head.substr(2) + "  " + price + field + "  " + Check(digits);
}

std::vector<std::string> Ean13Entries(int n)
{
    std::vector<std::string> entries;
    for (int i = 1; i <= n; ++i)
        entries.push_back(Ean13Entry(i));
    return entries;
}

std::string Digits(const std::string& entry)
{
    std::string d;
    std::copy_if(entry.begin(), entry.end(), std::back_inserter(d), [](char c) { return c != ' '; });
    return d;
}

void ReportFormTest::SetUp()
{
    Screen->SetPixelsPerInch(96);
    main = std::make_unique<TMainWin>(nullptr);
    MainWin = main.get();
    report = std::make_unique<TQRWin>(nullptr);
    QRWin = report.get();
}

void ReportFormTest::TearDown()
{
    // Each global pointer is cleared before the form it points to is destroyed, so it never
    // dangles.
    QRWin = nullptr;
    report.reset();
    MainWin = nullptr;
    main.reset();
    Screen->SetPixelsPerInch(0);
}

void ReportFormTest::SetList(const std::vector<std::string>& entries)
{
    TStringGrid* grid = main->ListaKodow;
    // Row 0 is left alone and entry i goes to row i + 1. The grid keeps at least two rows, so an
    // empty list has to blank row 1 or an earlier entry would stay there.
    grid->SetRowCount(std::max(2, int(entries.size()) + 1));
    if (entries.empty())
        grid->SetCells(0, 1, "");
    for (std::size_t i = 0; i < entries.size(); ++i)
        grid->SetCells(0, int(i) + 1, entries[i]);
}

void ReportFormTest::SetSymbols(bool on)
{
    report->EanBC1->SetEnabled(on);
    report->EanBC2->SetEnabled(on);
    report->DB1->SetHeight(on ? 64 : 24);
}

// The returned reference stays valid for the fixture's life and fills up while the report is
// built. Calling this twice wraps the handler twice and records each request twice.
const std::vector<ReportFormTest::GivenSymbol>& ReportFormTest::WatchLeftSymbol()
{
    auto need = report->RaportQR->OnNeedData;
    report->RaportQR->OnNeedData = [this, need](TObject* sender, bool& more) {
        // The original handler runs first, so the type and text recorded are those it has just
        // set. A request that ends the data is recorded too.
        need(sender, more);
        given_.emplace_back(report->EanBC1->BarCodeType(), report->EanBC1->Text());
    };
    return given_;
}

std::unique_ptr<TQRPrinter> ReportFormTest::Build(int dpi)
{
    auto printer = std::make_unique<TQRPrinter>(dpi, dpi);
    // A failed Prepare marks the test as failed but still returns the printer.
    EXPECT_TRUE(report->RaportQR->Prepare(*printer));
    return printer;
}

std::vector<std::string> ReportFormTest::Texts(const TQRPrinter& printer, int page) const
{
    RecordingDevice device(printer.DpiX(), printer.DpiY());
    printer.ReplayPage(page, device);
    std::vector<std::string> texts;
    for (const auto& op : device.Texts())
        texts.push_back(op.text);
    return texts;
}

std::vector<int> ReportFormTest::RowTops(const RecordingDevice& device, const TQRPrinter& printer) const
{
    // Every detail row prints the fixed-size, opaque number labels, even
    // empty: their backgrounds give the rows' tops. A number wider than its
    // label widens the background to the left.
    const TQRLabel* label = report->QRLp1;
    const int numberX = X(printer, 100 + label->Size().Left);
    const int numberRight = X(printer, 100 + label->Size().Left + label->Size().Width);
    std::vector<int> tops;
    for (const auto& op : device.Operations())
        if (op.kind == RecordingDevice::Operation::Kind::Fill && op.rect.Left <= numberX && op.rect.Right == numberRight)
            tops.push_back(op.rect.Top);
    // Callers search the tops with upper_bound, which needs them in ascending order.
    std::sort(tops.begin(), tops.end());
    return tops;
}

std::vector<PrintedRow> ReportFormTest::Rows(const TQRPrinter& printer, int page) const
{
    RecordingDevice device(printer.DpiX(), printer.DpiY());
    printer.ReplayPage(page, device);
    const std::vector<int> tops = RowTops(device, printer);
    std::vector<PrintedRow> rows(tops.size());
    // A running number wider than its label reaches to the left of it.
    const int middle = X(printer, 100 + report->EanBC1->Size().Left + report->EanBC1->Size().Width);
    const int entryLeft = X(printer, 100 + report->KodEAN1->Size().Left);
    const int entryRight = X(printer, 100 + report->KodEAN2->Size().Left);
    // An entry broken into lines is its lines joined by the blanks they
    // broke at.
    const auto append = [](std::string& entry, const std::string& line) { entry += (entry.empty() ? "" : " ") + line; };
    for (const auto& op : device.Texts()) {
        // Finds the last row top at or above the text: with tops 100, 200 and 300, a text at 200
        // or 250 belongs to the second row, and one at 90 is skipped as lying above the rows.
        // Texts below the last top count towards the last row.
        const auto next = std::upper_bound(tops.begin(), tops.end(), op.cell.Y);
        if (next == tops.begin())
            continue;
        PrintedRow& row = rows[std::size_t(next - tops.begin() - 1)];
        const bool onTop = op.cell.Y == *(next - 1);
        // The entry columns are tested first, by exact left edge and at any height, so that
        // continuation lines are caught. What remains is a number only if it starts at the row's
        // top; other texts are ignored.
        if (op.cell.X == entryLeft)
            append(row.leftEntry, op.text);
        else if (op.cell.X == entryRight)
            append(row.rightEntry, op.text);
        else if (onTop && op.cell.X < middle)
            row.leftNumber = op.text;
        else if (onTop && op.cell.X < entryRight)
            row.rightNumber = op.text;
    }
    return rows;
}

std::vector<int> ReportFormTest::SymbolFillsPerRow(const TQRPrinter& printer, int page, const TQRBarcode* control) const
{
    RecordingDevice device(printer.DpiX(), printer.DpiY());
    printer.ReplayPage(page, device);
    const std::vector<int> tops = RowTops(device, printer);
    std::vector<int> counts(tops.size(), 0);
    const int left = X(printer, 100 + control->Size().Left);
    const int right = X(printer, 100 + control->Size().Left + control->Size().Width);
    for (const auto& [rect, color] : device.Fills()) {
        // Only black fills lying wholly within the control's width count, whatever their height. A
        // row without a symbol keeps its zero, so the result has one count per row.
        if (color != clBlack || rect.Left < left || rect.Right > right)
            continue;
        const auto row = std::upper_bound(tops.begin(), tops.end(), rect.Top);
        if (row != tops.begin())
            ++counts[std::size_t(row - tops.begin() - 1)];
    }
    return counts;
}

int ReportFormTest::SymbolFills(const TQRPrinter& printer, int page, const TQRBarcode* control) const
{
    // Fills above the first row are left out, and a page without rows gives 0.
    const std::vector<int> counts = SymbolFillsPerRow(printer, page, control);
    return std::accumulate(counts.begin(), counts.end(), 0);
}
