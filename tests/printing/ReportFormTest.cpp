// The code-list report on the pages it builds: page breaks, column order,
// running numbers, the title and page texts, symbols on or off, and lists
// of any shape.
#include "ReportFormSupport.h"

#include "platform/graphics/Screen.h"
#include "platform/report/DisplayList.h"
#include "platform/report/QRLabels.h"
#include "platform/report/Tenths.h"

#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string Number(int item)
{
    return std::to_string(item) + ".";
}

// The rows a page should hold when it begins with item s, has n rows and the
// list has count entries.
std::vector<PrintedRow> Expected(const std::vector<std::string>& list, int s, int n)
{
    std::vector<PrintedRow> rows;
    const int count = int(list.size());
    for (int i = 0; i < n && s + i <= count; ++i) {
        PrintedRow row;
        row.leftNumber = Number(s + i);
        row.leftEntry = list[std::size_t(s + i - 1)];
        if (s + n + i <= count) {
            row.rightNumber = Number(s + n + i);
            row.rightEntry = list[std::size_t(s + n + i - 1)];
        }
        rows.push_back(row);
    }
    return rows;
}

void ExpectRows(const std::vector<PrintedRow>& actual, const std::vector<PrintedRow>& expected, const std::string& where)
{
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].leftNumber, expected[i].leftNumber) << where << " row " << i;
        EXPECT_EQ(actual[i].leftEntry, expected[i].leftEntry) << where << " row " << i;
        EXPECT_EQ(actual[i].rightNumber, expected[i].rightNumber) << where << " row " << i;
        EXPECT_EQ(actual[i].rightEntry, expected[i].rightEntry) << where << " row " << i;
    }
}

TEST_F(ReportFormTest, AnEmptyListGivesOnePageWithItsTextsAndOneBlankRow)
{
    for (bool symbols : {true, false}) {
        SetList({});
        SetSymbols(symbols);
        const auto printer = Build();
        ASSERT_EQ(printer->PageCount(), 1);
        const std::vector<std::string> texts = Texts(*printer, 1);
        EXPECT_EQ(texts, (std::vector<std::string>{ShortDateText(), "Lista kodów EAN", "Kod EAN", "Lp.", "Strona: 1"}));
        // The date in its Polish short form, whatever the desktop's language.
        EXPECT_EQ(texts.front(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString());
        const std::vector<PrintedRow> rows = Rows(*printer, 1);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].leftNumber + rows[0].leftEntry + rows[0].rightNumber + rows[0].rightEntry, "");
        EXPECT_EQ(SymbolFills(*printer, 1, report->EanBC1), 0);
        EXPECT_EQ(SymbolFills(*printer, 1, report->EanBC2), 0);
    }
}

TEST_F(ReportFormTest, PagesBreakWhereTheFormWorksThemOut)
{
    struct Case {
        int entries;
        bool symbols;
        std::vector<std::pair<int, int>> pages; // first item and rows of each page
    };
    const Case cases[] = {
        {28, true, {{1, 14}}},
        {29, true, {{1, 14}, {29, 1}}},
        {20, true, {{1, 14}}},
        {100, true, {{1, 14}, {29, 15}, {59, 15}, {89, 12}}},
        {100, false, {{1, 38}, {77, 24}}},
        {76, false, {{1, 38}}},
        {77, false, {{1, 38}, {77, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> list = Ean13Entries(c.entries);
        SetList(list);
        SetSymbols(c.symbols);
        const auto printer = Build();
        const std::string where = std::to_string(c.entries) + (c.symbols ? " with symbols" : " without");
        ASSERT_EQ(printer->PageCount(), int(c.pages.size())) << where;
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            const auto [first, rows] = c.pages[p];
            // A page's row count is the full n unless its left column ends
            // the list; n is 14 or 38 on the first page, 15 or 39 later.
            const int n = p == 0 ? (c.symbols ? 14 : 38) : (c.symbols ? 15 : 39);
            ExpectRows(Rows(*printer, int(p) + 1), Expected(list, first, n), where + " page " + std::to_string(p + 1));
            EXPECT_EQ(int(Rows(*printer, int(p) + 1).size()), rows) << where;
            EXPECT_TRUE(Has(Texts(*printer, int(p) + 1), "Strona: " + std::to_string(p + 1))) << where;
            EXPECT_EQ(Has(Texts(*printer, int(p) + 1), "Lista kodów EAN"), p == 0) << where;
        }
    }
}

TEST_F(ReportFormTest, RowsBeyondTheRowCountAreNotPrintedWhateverTextTheyHold)
{
    SetList(Ean13Entries(40));
    main->ListaKodow->SetRowCount(21); // rows 21 to 40 keep their text
    SetSymbols(true);
    const auto printer = Build();
    ASSERT_EQ(printer->PageCount(), 1);
    const std::vector<PrintedRow> rows = Rows(*printer, 1);
    ASSERT_EQ(rows.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].leftNumber, Number(i + 1));
        EXPECT_EQ(rows[std::size_t(i)].rightNumber, i < 6 ? Number(15 + i) : "");
        EXPECT_EQ(rows[std::size_t(i)].rightEntry, i < 6 ? Ean13Entry(15 + i) : "");
    }
    const std::vector<int> left = SymbolFillsPerRow(*printer, 1, report->EanBC1);
    const std::vector<int> right = SymbolFillsPerRow(*printer, 1, report->EanBC2);
    ASSERT_EQ(right.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_GT(left[i], 20) << i;
        if (i < 6)
            EXPECT_GT(right[i], 20) << i;
        else
            EXPECT_EQ(right[i], 0) << i;
    }
}

TEST_F(ReportFormTest, RunningNumbersGoOnAcrossPages)
{
    for (bool symbols : {true, false}) {
        SetList(Ean13Entries(300));
        SetSymbols(symbols);
        const auto printer = Build();
        ASSERT_GE(printer->PageCount(), 2);
        const PrintedRow first = Rows(*printer, 2).front();
        EXPECT_EQ(first.leftNumber, symbols ? "29." : "77.");
        EXPECT_EQ(first.rightNumber, symbols ? "44." : "116.");
        // Every entry once, in order down the columns.
        std::vector<std::string> order;
        for (int page = 1; page <= printer->PageCount(); ++page) {
            const std::vector<PrintedRow> rows = Rows(*printer, page);
            for (const PrintedRow& r : rows)
                order.push_back(r.leftNumber);
            for (const PrintedRow& r : rows)
                if (!r.rightNumber.empty())
                    order.push_back(r.rightNumber);
        }
        ASSERT_EQ(order.size(), 300u);
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(order[std::size_t(i)], Number(i + 1));
    }
}

TEST_F(ReportFormTest, WithoutSymbolsTheControlsStillGetTheirTypeAndTextButPrintNothing)
{
    SetList({Ean13Entry(1), Code18Entry(2), VariableQuantityEntry(3)});
    SetSymbols(false);
    const std::vector<GivenSymbol>& given = WatchLeftSymbol();
    const auto printer = Build();
    ASSERT_EQ(printer->PageCount(), 1);
    EXPECT_EQ(SymbolFills(*printer, 1, report->EanBC1), 0);
    EXPECT_EQ(SymbolFills(*printer, 1, report->EanBC2), 0);
    ASSERT_GE(given.size(), 3u);
    EXPECT_EQ(given[0], std::pair(EAN, Digits(Ean13Entry(1))));
    EXPECT_EQ(given[1], std::pair(ITF14, Digits(Code18Entry(2))));
    EXPECT_EQ(given[2], std::pair(EAN, Digits(VariableQuantityEntry(3))));
    // With symbols the same list prints three of them.
    SetSymbols(true);
    const auto with = Build();
    EXPECT_GT(SymbolFills(*with, 1, report->EanBC1), 3 * 20);
}

TEST_F(ReportFormTest, RowsOfAnyShapeGetTheirTypeAndTextAndTheRunFinishes)
{
    struct Case {
        std::string entry;
        TBarCodeType type;
        std::string text;
        int symbol; // 1 the control draws it, 0 it cannot, -1 as the control decides
    };
    const Case cases[] = {
        {"", EAN, "", 0},
        {"590", EAN, "590", 0},
        {"abc def", EAN, "abcdef", 0},
        {"590 123456789 1", EAN, "5901234567891", 1},
        {"12345678901234567", ITF14, "12345678901234567", -1},
        {"590  12345678901234", EAN, "59012345678901234", 0},
        {"   ", EAN, "", 0},
        {"zażółć gęślą jaźń", ITF14, "za\xbf\xf3\xb3\xe6g\xea\x9cl\xb9ja\x9f\xf1", -1},
        {std::string(400, '7'), ITF14, std::string(280, '7'), 0},
    };
    std::vector<std::string> list;
    for (const Case& c : cases)
        list.push_back(c.entry);
    SetList(list);
    SetSymbols(true);
    const std::vector<GivenSymbol>& given = WatchLeftSymbol();
    const auto printer = Build();
    ASSERT_EQ(printer->PageCount(), 1);
    ASSERT_GE(given.size(), std::size(cases));
    const std::vector<PrintedRow> rows = Rows(*printer, 1);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(given[i].first, cases[i].type) << i;
        EXPECT_EQ(given[i].second, cases[i].text) << i;
        EXPECT_EQ(rows[i].leftEntry, cases[i].entry) << i;
        EXPECT_EQ(rows[i].leftNumber, cases[i].entry.empty() ? "" : Number(int(i) + 1)) << i;
    }
    // Each row prints what the control draws for its text alone, nothing
    // where it cannot draw.
    const std::vector<int> fills = SymbolFillsPerRow(*printer, 1, report->EanBC1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SetList({c.entry});
        const auto alone = Build();
        const int expected = SymbolFills(*alone, 1, report->EanBC1);
        EXPECT_EQ(fills[i], expected) << i;
        if (c.symbol == 0) {
            EXPECT_EQ(expected, 0) << i;
        } else if (c.symbol == 1) {
            EXPECT_GT(expected, 20) << i;
        }
    }
}

TEST_F(ReportFormTest, EveryRunStartsAgainAtTheFirstItemAndBuildsTheSamePages)
{
    SetList(Ean13Entries(60));
    SetSymbols(true);
    const auto preview = Build();
    const auto print = Build();
    ASSERT_EQ(preview->PageCount(), 3);
    ASSERT_EQ(print->PageCount(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(preview->Pages().Page(page - 1), print->Pages().Page(page - 1)) << page;
}

// Entries of every kind, on a page with and without symbols. Beside a
// symbol an entry too wide for the room before the symbol's box breaks at
// its blanks into lines that end before the box; without symbols every entry
// stands on one line where it always stood.
TEST_F(ReportFormTest, BesideItsSymbolAnEntryBreaksAtItsBlanksBeforeTheSymbolsBox)
{
    std::vector<std::string> list;
    for (int i = 1; list.size() < 28; ++i)
        for (const std::string& e : {Ean8Entry(i), Ean13Entry(i), Itf14Entry(i), Code18Entry(i), VariableQuantityEntry(i)})
            list.push_back(e);
    list.resize(28);
    SetList(list);
    for (int dpi : {96, 300, 600}) {
        for (bool symbols : {true, false}) {
            SetSymbols(symbols);
            const auto printer = Build(dpi);
            const std::string where = std::to_string(dpi) + (symbols ? " dpi with symbols" : " dpi without");
            ASSERT_EQ(printer->PageCount(), 1) << where;
            RecordingDevice device(dpi, dpi);
            printer->ReplayPage(1, device);
            DisplayListDevice metrics(dpi, dpi, device.Extent());
            const std::vector<PrintedRow> rows = Rows(*printer, 1);
            const std::size_t n = symbols ? 14 : 28;
            ASSERT_EQ(rows.size(), n) << where;
            const auto px = [&](double tenths) { return TenthsToPixels(100 + tenths, dpi); };
            // Below the column header, whose "Kod EAN" stands over the entries.
            const int detailTop = TenthsToPixels(100 + 71 + 106 + 85, dpi);
            for (const auto& [label, symbol] :
                 {std::pair(report->KodEAN1, report->EanBC1), std::pair(report->KodEAN2, report->EanBC2)}) {
                const bool left = label == report->KodEAN1;
                const int x = px(label->Size().Left);
                const int boxLeft = px(symbol->Size().Left);
                // The lines of each entry, top to bottom: a line that does
                // not follow right below the one before begins the next row.
                std::vector<std::vector<RecordingDevice::Operation>> lines;
                int below = -1;
                for (const auto& op : device.Texts()) {
                    if (op.cell.X != x || op.cell.Y < detailTop)
                        continue;
                    if (op.cell.Y != below)
                        lines.emplace_back();
                    lines.back().push_back(op);
                    below = op.cell.Y + metrics.TextExtent(op.text, op.font).cy;
                }
                const std::size_t first = left ? 0 : n;
                ASSERT_EQ(lines.size(), std::min(n, list.size() - first)) << where;
                for (std::size_t r = 0; r < lines.size(); ++r) {
                    const std::string& entry = list[first + r];
                    SCOPED_TRACE(where + " " + entry);
                    EXPECT_EQ(left ? rows[r].leftEntry : rows[r].rightEntry, entry);
                    // An entry that fits beside its symbol, and any entry
                    // without symbols, is one line where it always stood.
                    const TFont& font = lines[r].front().font;
                    const bool fits = x + metrics.TextExtent(entry, font).cx <= boxLeft;
                    EXPECT_EQ(lines[r].size() == 1, !symbols || fits);
                    EXPECT_EQ(lines[r].front().text, !symbols || fits ? entry : lines[r].front().text);
                    for (const auto& line : lines[r]) {
                        const std::string ink = line.text.substr(0, line.text.find_last_not_of(' ') + 1);
                        if (symbols) {
                            EXPECT_LE(x + metrics.TextExtent(ink, font).cx, boxLeft) << line.text;
                        }
                        EXPECT_NE(line.text.front(), ' ') << line.text;
                    }
                }
            }
        }
    }
}

// A list of 100 040 entries: its last page has six-digit running numbers in
// both columns, each wider than its label; they print whole, reaching out to
// the left of the label, and their right edge stays where the label's is.
TEST_F(ReportFormTest, ASixDigitRunningNumberPrintsWholeToTheLeftOfItsLabel)
{
    SetList(Ean13Entries(100040));
    SetSymbols(false);
    const auto printer = Build();
    const int last = printer->PageCount();
    const std::vector<PrintedRow> rows = Rows(*printer, last);
    ASSERT_EQ(rows.size(), 39u);
    EXPECT_EQ(rows.front().leftNumber, "99995.");
    EXPECT_EQ(rows.front().rightNumber, "100034.");
    EXPECT_EQ(rows[5].leftNumber, "100000.");
    EXPECT_EQ(rows[6].rightNumber, "100040.");
    RecordingDevice device(printer->DpiX(), printer->DpiY());
    printer->ReplayPage(last, device);
    DisplayListDevice metrics(printer->DpiX(), printer->DpiY(), device.Extent());
    const auto px = [&](double tenths) { return TenthsToPixels(100 + tenths, printer->DpiX()); };
    int sixDigits = 0;
    for (const auto& op : device.Texts()) {
        const bool right = op.cell.X > px(report->EanBC1->Size().Left);
        const TQRLabel* label = right ? report->QRLp2 : report->QRLp1;
        const int labelLeft = px(label->Size().Left);
        const int labelRight = px(label->Size().Left + label->Size().Width);
        if (op.text.size() != 7 || op.text.back() != '.')
            continue;
        ++sixDigits;
        const int width = metrics.TextExtent(op.text, op.font).cx;
        EXPECT_EQ(op.cell.X + width, labelRight) << op.text;
        EXPECT_LT(op.cell.X, labelLeft) << op.text;
        // Nothing of it is cut off.
        EXPECT_LE(op.rect.Left, op.cell.X) << op.text;
        EXPECT_GE(op.rect.Right, labelRight) << op.text;
    }
    EXPECT_EQ(sixDigits, 34 + 7);
}

// The page header, title, column header and page footer keep their heights
// in millimetres on every screen, the detail band's height is set in screen
// pixels: rows per page as the layout works them out at 96, 120 and 144
// pixels per inch, on three full pages.
TEST_F(ReportFormTest, FixedBandHeightsDoNotDependOnTheScreen)
{
    struct Case {
        int dpi;
        bool symbols;
        int first;
        int later;
    };
    const Case cases[] = {
        {96, true, 14, 15},   {96, false, 38, 39},  {120, true, 18, 18},
        {120, false, 47, 49}, {144, true, 21, 22}, {144, false, 58, 60},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.dpi) + (c.symbols ? " dpi with symbols" : " dpi without");
        Screen->SetPixelsPerInch(c.dpi);
        report.reset();
        report = std::make_unique<TQRWin>(nullptr);
        QRWin = report.get();
        for (TQRBand* band : {report->PageHeaderBand1, report->TitleBand1, report->ColumnHeaderBand1, report->PageFooterBand1})
            EXPECT_NEAR(band->Size().Width(), 189.97, 0.005) << where << " " << band->Name();
        EXPECT_NEAR(report->PageHeaderBand1->NativeHeight(), 71.4375, 1e-4) << where;
        EXPECT_NEAR(report->TitleBand1->NativeHeight(), 105.8333, 1e-4) << where;
        EXPECT_NEAR(report->ColumnHeaderBand1->NativeHeight(), 84.6667, 1e-4) << where;
        EXPECT_NEAR(report->PageFooterBand1->NativeHeight(), 66.1458, 1e-4) << where;
        const int count = 2 * c.first + 4 * c.later;
        const std::vector<std::string> list = Ean13Entries(count);
        SetList(list);
        SetSymbols(c.symbols);
        const auto printer = Build();
        ASSERT_EQ(printer->PageCount(), 3) << where;
        ExpectRows(Rows(*printer, 1), Expected(list, 1, c.first), where + " page 1");
        ExpectRows(Rows(*printer, 2), Expected(list, 1 + 2 * c.first, c.later), where + " page 2");
        ExpectRows(Rows(*printer, 3), Expected(list, 1 + 2 * (c.first + c.later), c.later), where + " page 3");
    }
}

} // namespace
