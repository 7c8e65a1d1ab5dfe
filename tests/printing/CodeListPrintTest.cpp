// The code-list report printed as the preview window prints it: the print
// dialog answered through the seam, then the print, to a PDF file and to a
// CUPS queue of a private scheduler; the pages read back by pdftotext and
// their symbols by zbarimg.
#include "ReportFormSupport.h"

#include "platform/report/QRLabels.h"
#include "platform/report/Tenths.h"
#include "platform/ui/SysUtils.h"
#include "tests/support/CupsSuite.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/PrintResponders.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/Zbar.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

using namespace std::chrono_literals;

// The list items (from 1) a page holds.
struct PageItems {
    int first;
    int last;
};

// What the preview window's "&Drukuj" does: the dialog, and the print when
// it was confirmed.
void PrintLikeThePreviewWindow(TQuickRep& report)
{
    report.SetTag(-1);
    report.PrinterSetup();
    if (report.Tag() == 0)
        report.Print();
}

// The words of a page's text, runs of blanks and line breaks as one blank.
std::string Flat(const std::string& text)
{
    return QString::fromStdString(text).simplified().toStdString();
}

bool HasWord(const std::string& flat, const std::string& word)
{
    const QStringList words = QString::fromStdString(flat).split(QLatin1Char(' '));
    return words.contains(QString::fromStdString(word));
}

std::vector<std::string> SortedScan(const QImage& page)
{
    std::vector<std::string> read = ZbarDecodeAll(page, {"-Sdisable", "-Sean13.enable", "-Sean8.enable", "-Si25.enable"});
    std::sort(read.begin(), read.end());
    return read;
}

class CodeListPrint : public ReportFormTest {
protected:
    // Checks a printed page (pageText, the page number printedAs) against
    // the list items it must hold.
    void ExpectPage(const std::string& pageText, int printedAs, PageItems items, int itemCount)
    {
        SCOPED_TRACE(testing::Message() << "page " << printedAs);
        const std::string flat = Flat(pageText);
        for (int i = 1; i <= itemCount; ++i) {
            const bool here = i >= items.first && i <= items.last;
            const std::string entry = Flat(entries_[std::size_t(i - 1)]);
            EXPECT_EQ(flat.find(entry) != std::string::npos, here) << entry;
            EXPECT_EQ(HasWord(flat, std::to_string(i) + "."), here) << i;
        }
        EXPECT_EQ(flat.find("Lista kodów EAN") != std::string::npos, printedAs == 1);
        EXPECT_TRUE(HasWord(flat, ShortDateText())) << flat.substr(0, 80);
        EXPECT_NE(flat.find("Strona: " + std::to_string(printedAs)), std::string::npos);
        EXPECT_EQ(flat.find("Strona: " + std::to_string(printedAs + 1)), std::string::npos);
    }

    std::vector<std::string> Codes(PageItems items) const
    {
        std::vector<std::string> codes;
        for (int i = items.first; i <= items.last; ++i)
            codes.push_back(Digits(entries_[std::size_t(i - 1)]));
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    void UseList(std::vector<std::string> entries)
    {
        entries_ = std::move(entries);
        SetList(entries_);
    }

    std::vector<std::string> entries_;
};

// 62 entries with symbols: 1-28, 29-58 and 59-62 on three pages; the last
// page holds codes of every other kind. 100 entries without symbols: 1-76
// and 77-100.
TEST_F(CodeListPrint, APdfFileHoldsEveryCodeNumberTitleDateAndPageNumberAndItsSymbolsScan)
{
    struct Case {
        bool symbols;
        int count;
        std::vector<PageItems> pages;
    } const cases[] = {
        {true, 62, {{1, 28}, {29, 58}, {59, 62}}},
        {false, 100, {{1, 76}, {77, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbols ? "with symbols" : "without symbols");
        std::vector<std::string> list = Ean13Entries(c.count);
        if (c.symbols) {
            list[58] = Ean8Entry(7);
            list[59] = Itf14Entry(12);
            list[60] = Code18Entry(345);
            list[61] = VariableQuantityEntry(3);
        }
        UseList(list);
        SetSymbols(c.symbols);
        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("kody.pdf")).toStdString();
        ScriptedPrintDialogs dialogs;
        dialogs.ThenFillIn({.printer = "", .file = file, .firstPage = 0, .lastPage = 0, .copies = 1});
        PrintLikeThePreviewWindow(*report->RaportQR);
        ASSERT_EQ(dialogs.Shown().size(), 1u);

        const std::vector<std::string> texts = PdfPageTexts(file);
        ASSERT_EQ(texts.size(), c.pages.size());
        for (std::size_t p = 0; p < texts.size(); ++p)
            ExpectPage(texts[p], int(p) + 1, c.pages[p], c.count);
        EXPECT_EQ(FolderEntries(dir.path().toStdString()), std::vector<std::string>{"kody.pdf"});

        if (!ZbarAvailable())
            continue;
        for (std::size_t p : {std::size_t(0), c.pages.size() - 1}) {
            const QImage page = PdfPageImage(file, int(p) + 1, 300);
            ASSERT_FALSE(page.isNull());
            EXPECT_EQ(SortedScan(page), c.symbols ? Codes(c.pages[p]) : std::vector<std::string>{}) << "page " << p + 1;
        }
    }
}

// The longest list, with symbols, while the temporary folder is full: the
// pages beyond the memory bound cannot be stored, so the print stops with
// the reason and writes no file, and no page of it is printed blank.
TEST_F(CodeListPrint, WithTheTemporaryFolderFullTheLongestListRaisesAndWritesNoFile)
{
    SmallTmpfs fs(200 * 1024);
    SKIP_UNLESS_MOUNTED(fs);
    fs.Fill();
    SetList(Ean13Entries(100001));
    SetSymbols(true);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("kody.pdf")).toStdString();
    const TemporaryFolderAt temp(fs.Path());
    ScriptedPrintDialogs dialogs;
    dialogs.ThenFillIn({.printer = "", .file = file, .firstPage = 0, .lastPage = 0, .copies = 1});
    try {
        PrintLikeThePreviewWindow(*report->RaportQR);
        ADD_FAILURE() << "the print went on";
    } catch (const Exception& e) {
        const QRegularExpression expected(QStringLiteral("^Cannot store page [1-9][0-9]*: No space left on device$"));
        EXPECT_TRUE(expected.match(QString::fromUtf8(e.what())).hasMatch()) << e.what();
    }
    EXPECT_TRUE(FolderEntries(dir.path().toStdString()).empty());
    EXPECT_FALSE(report->RaportQR->Busy());
}

// A pixel of a page rendered at dpi, in tenths of a millimetre from the
// paper's edge.
int Px(double tenths, int dpi)
{
    return TenthsToPixels(tenths, dpi);
}

bool Ink(const QImage& page, int x, int y)
{
    return qGray(page.pixel(x, y)) < 160;
}

// A full first page of entries of every kind with their symbols, printed
// into a PDF file: each entry stands whole in the room before its symbol's
// box, in its text and in its ink, and every symbol scans.
TEST_F(CodeListPrint, BesideItsSymbolEveryEntryShowsWholeAndEverySymbolScans)
{
    std::vector<std::string> list;
    for (int i = 1; list.size() < 28; ++i)
        for (const std::string& e : {Code18Entry(12345678 + i), Itf14Entry(4321 + i), VariableQuantityEntry(i),
                                     Ean13Entry(987 + i), Ean8Entry(i)})
            list.push_back(e);
    list.resize(28);
    UseList(list);
    SetSymbols(true);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("kody.pdf")).toStdString();
    ScriptedPrintDialogs dialogs;
    dialogs.ThenFillIn({.printer = "", .file = file, .firstPage = 0, .lastPage = 0, .copies = 1});
    PrintLikeThePreviewWindow(*report->RaportQR);
    ASSERT_EQ(PdfPageTexts(file).size(), 1u);

    constexpr int dpi = 300;
    const QImage page = PdfPageImage(file, 1, dpi);
    ASSERT_FALSE(page.isNull());
    // The detail rows below the page header, the title and the column
    // header, each band at its height in whole tenths of a millimetre.
    const double detailTop = 100 + 71 + 106 + 85;
    const double rowHeight = 169;
    for (const auto& [label, symbol] : {std::pair(report->KodEAN1, report->EanBC1), std::pair(report->KodEAN2, report->EanBC2)}) {
        const int left = Px(100 + label->Size().Left, dpi);
        const int boxLeft = Px(100 + symbol->Size().Left, dpi);
        for (int row = 0; row < 14; ++row) {
            const std::string& entry = list[std::size_t(label == report->KodEAN1 ? row : 14 + row)];
            SCOPED_TRACE(entry);
            const int top = Px(detailTop + row * rowHeight, dpi);
            const int bottom = Px(detailTop + (row + 1) * rowHeight, dpi);
            EXPECT_EQ(Flat(PdfAreaText(file, 1, dpi, QRect(left - 4, top, boxLeft - left + 4, bottom - top))), Flat(entry));
            // The entry's ink ends before the box, and there is ink in
            // each of its lines.
            int inkRight = -1;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < boxLeft; ++x)
                    if (Ink(page, x, y))
                        inkRight = std::max(inkRight, x);
            EXPECT_GT(inkRight, left);
            EXPECT_LT(inkRight, boxLeft - 1);
        }
    }
    if (ZbarAvailable()) {
        EXPECT_EQ(SortedScan(page), Codes({1, 28}));
    }
}

// The last page of a list of 100 001 entries (pages of 38 and then 39 rows
// beside as many, without symbols) holds 99 995 to 100 001: the six-digit
// numbers print whole, wider than their labels, to the left of them.
TEST_F(CodeListPrint, TheLastPageOfA100001EntryListShowsItsSixDigitNumbersWhole)
{
    constexpr int count = 100001;
    constexpr int lastPage = 1 + (count - 76 + 77) / 78;
    UseList(Ean13Entries(count));
    SetSymbols(false);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("kody.pdf")).toStdString();
    ScriptedPrintDialogs dialogs;
    dialogs.ThenFillIn({.printer = "", .file = file, .firstPage = lastPage, .lastPage = lastPage, .copies = 1});
    PrintLikeThePreviewWindow(*report->RaportQR);
    const std::vector<std::string> texts = PdfPageTexts(file);
    ASSERT_EQ(texts.size(), 1u);
    const std::string flat = Flat(texts[0]);
    EXPECT_NE(flat.find("Strona: " + std::to_string(lastPage)), std::string::npos);
    for (int i = 99995; i <= count; ++i) {
        EXPECT_TRUE(HasWord(flat, std::to_string(i) + ".")) << i;
        EXPECT_NE(flat.find(Flat(entries_[std::size_t(i - 1)])), std::string::npos) << i;
    }

    constexpr int dpi = 300;
    const QImage page = PdfPageImage(file, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const int labelLeft = Px(100 + report->QRLp1->Size().Left, dpi);
    int sixDigits = 0;
    for (const PdfWord& word : PdfPageWords(file, 1)) {
        if (word.text != "100000." && word.text != "100001.")
            continue;
        ++sixDigits;
        // Ink of the leading "1" in the strip left of the label.
        const QRect box = QRectF(word.box.topLeft() * dpi / 72.0, word.box.bottomRight() * dpi / 72.0).toAlignedRect();
        bool ink = false;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x < labelLeft - 2; ++x)
                ink = ink || Ink(page, x, y);
        EXPECT_LT(box.left(), labelLeft) << word.text;
        EXPECT_TRUE(ink) << word.text;
    }
    EXPECT_EQ(sixDigits, 2);
}

using CodeListCups = CupsSuite<CodeListPrint>;

// Pages 2 to 3 of a four-page report (1-28, 29-58, 59-88, 89-100) chosen
// with the queue in the print dialog: the file CUPS writes holds exactly
// those pages, their codes and their symbols.
TEST_F(CodeListCups, TheQueueGetsExactlyThePagesOfTheRange)
{
    UseList(Ean13Entries(100));
    SetSymbols(true);
    ScriptedPrintDialogs dialogs;
    dialogs.ThenFillIn({.printer = kQueue, .file = "", .firstPage = 2, .lastPage = 3, .copies = 1});
    PrintLikeThePreviewWindow(*report->RaportQR);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    ASSERT_TRUE(cups_->WaitForJobs(60s)) << cups_->Log();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(Output()))) << cups_->CompletedJobs() << cups_->Log();

    const std::vector<std::string> texts = PdfPageTexts(Output());
    ASSERT_EQ(texts.size(), 2u);
    const PageItems pages[] = {{29, 58}, {59, 88}};
    for (int p = 0; p < 2; ++p) {
        ExpectPage(texts[std::size_t(p)], p + 2, pages[p], 100);
        if (ZbarAvailable()) {
            const QImage page = PdfPageImage(Output(), p + 1, 300);
            ASSERT_FALSE(page.isNull());
            EXPECT_EQ(SortedScan(page), Codes(pages[p])) << "page " << p + 2;
        }
    }
}

} // namespace
