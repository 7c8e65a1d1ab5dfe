// What a run does in what order: the report's before-print event first, the
// need-data event once per detail row with its flag preset, the bands'
// before-print events preset to Enabled, only enabled printable controls
// printed, pending messages run before each row and no second run while one
// is being built.
#include "ReportSupport.h"

#include "platform/report/DisplayList.h"
#include "platform/report/Tenths.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(ReportRun, BeforePrintComesFirstAndFalseBuildsNothing)
{
    struct Case {
        bool leaveTrue;
        int pages;
        int needDataCalls;
    };
    // FeedRows(2) is asked three times, the third call declining, so the log holds four entries,
    // and 3 without "before". With the flag left false only "before" is logged, giving 0.
    for (const Case c : {Case{true, 1, 3}, Case{false, 0, 0}}) {
        SmallReport r;
        std::vector<std::string> log;
        r.report->BeforePrint = [&](TObject* sender, bool& printReport) {
            EXPECT_EQ(sender, r.report);
            EXPECT_TRUE(printReport);
            log.push_back("before");
            printReport = c.leaveTrue;
        };
        r.FeedRows(2);
        // The handler FeedRows installed is kept and called from the logging one, so FeedRows has
        // to come first; called later, it would replace the logging handler.
        auto feed = r.report->OnNeedData;
        r.report->OnNeedData = [&](TObject* s, bool& m) {
            log.push_back("need");
            feed(s, m);
        };
        TQRPrinter printer;
        ASSERT_TRUE(r.report->Prepare(printer));
        EXPECT_EQ(printer.PageCount(), c.pages);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "before");
        EXPECT_EQ(int(log.size()) - 1, c.needDataCalls);
        EXPECT_EQ(printer.Status(), TQRPrinter::mpFinished);
    }
}

TEST(ReportRun, MoreDataIsPresetTrueOnTheFirstCallOnlyAndEachTrueCallPrintsOneRow)
{
    // 0 is a run declined at once, 40 one that goes over several pages. The size is compared after
    // the push, so rows = 5 gives true for sizes 1 to 5 and false at 6.
    for (int rows : {0, 1, 5, 40}) {
        SmallReport r;
        std::vector<bool> presets;
        r.report->OnNeedData = [&](TObject*, bool& moreData) {
            presets.push_back(moreData);
            r.detailLabel->SetCaption("row " + std::to_string(presets.size()));
            moreData = int(presets.size()) <= rows;
        };
        TQRPrinter printer;
        r.report->Prepare(printer);
        ASSERT_EQ(int(presets.size()), rows + 1);
        EXPECT_TRUE(presets.front());
        // A single true among the presets means that later calls find false, so a handler that
        // leaves the flag alone after the first row ends the run.
        EXPECT_EQ(std::count(presets.begin(), presets.end(), true), 1);
        // One counter runs through the pages, so a row repeated, skipped or out of order at a page
        // break makes its text differ from the expected number.
        int printed = 0;
        for (int page = 1; page <= printer.PageCount(); ++page)
            for (const std::string& t : TextStrings(printer, page))
                if (t.rfind("row ", 0) == 0) {
                    ++printed;
                    EXPECT_EQ(t, "row " + std::to_string(printed)) << "rows print in order, each once";
                }
        EXPECT_EQ(printed, rows) << "what the last call set is not printed";
    }
}

TEST(ReportRun, PrintIfEmptyDecidesWhetherARunWithoutRowsHasAPage)
{
    for (bool printIfEmpty : {true, false}) {
        SmallReport r;
        r.report->SetPrintIfEmpty(printIfEmpty);
        r.FeedRows(0);
        TQRPrinter printer;
        r.report->Prepare(printer);
        ASSERT_EQ(printer.PageCount(), printIfEmpty ? 1 : 0);
        if (printIfEmpty) {
            // The one need-data call set the caption "row 1" and declined, so no detail text is
            // among these four. The page is first and last at once and has both header and footer.
            EXPECT_EQ(TextStrings(printer, 1), (std::vector<std::string>{"header", "title", "column", "footer"}));
        }
    }
}

TEST(ReportRun, BandBeforePrintFindsItsFlagPresetToEnabled)
{
    enum class Handler { None, Keep, SetTrue, SetFalse };
    struct Case {
        bool enabled;
        Handler handler;
        bool prints;
    };
    // What the handler leaves in the flag decides, not Enabled: with {false, SetTrue} the flag
    // comes in false, goes out true, and the column header prints though disabled.
    const Case cases[] = {
        {true, Handler::None, true},      {false, Handler::None, false},    {true, Handler::Keep, true},
        {false, Handler::Keep, false},    {false, Handler::SetTrue, true},  {true, Handler::SetFalse, false},
    };
    for (const Case& c : cases) {
        SmallReport r;
        r.FeedRows(1);
        r.columnHeader->SetEnabled(c.enabled);
        // Starts as the opposite of the expected value, so the check below fails if the handler is
        // not called or gets the wrong flag.
        bool preset = !c.enabled;
        if (c.handler != Handler::None)
            r.columnHeader->BeforePrint = [&](TObject* sender, bool& printBand) {
                EXPECT_EQ(sender, r.columnHeader);
                preset = printBand;
                if (c.handler == Handler::SetTrue)
                    printBand = true;
                if (c.handler == Handler::SetFalse)
                    printBand = false;
            };
        TQRPrinter printer;
        r.report->Prepare(printer);
        if (c.handler != Handler::None) {
            EXPECT_EQ(preset, c.enabled);
        }
        EXPECT_EQ(Has(TextStrings(printer, 1), "column"), c.prints) << c.enabled << " " << int(c.handler);
    }
}

TEST(ReportRun, OnlyEnabledPrintableControlsPrintAndLabelsPrintTheirCurrentCaption)
{
    SmallReport r;
    auto* second = NewComponent<TQRLabel>(r.form.get());
    second->SetParent(r.detail);
    second->SetSize({600, 10, 300, 40});
    int calls = 0;
    r.report->OnNeedData = [&](TObject*, bool& moreData) {
        ++calls;
        r.detailLabel->SetCaption("on " + std::to_string(calls));
        second->SetCaption("off " + std::to_string(calls));
        // Switched between rows: the second row prints it, the others not.
        second->SetEnabled(calls == 2);
        // The fourth call turns the flag false, so "on 4" and "off 4" are set but not printed. The
        // second label is enabled on call 2 alone, which leaves "off 2" as its one text on the
        // page.
        moreData = calls <= 3;
    };
    TQRPrinter printer;
    r.report->Prepare(printer);
    const std::vector<std::string> texts = TextStrings(printer, 1);
    for (const char* t : {"on 1", "on 2", "on 3", "off 2"})
        EXPECT_TRUE(Has(texts, t)) << t;
    for (const char* t : {"off 1", "off 3", "on 4", "off 4"})
        EXPECT_FALSE(Has(texts, t)) << t;
}

// A label of fixed size with word wrap: its lines, broken at blanks, joined
// by blanks give its text again, and a line wider than the label widens it
// away from the edge its alignment holds, cut off nowhere.
TEST(ReportRun, AFixedSizeLabelBreaksAtBlanksAndGrowsForALineWiderThanItself)
{
    struct Case {
        std::string text;
        std::string fitting; // the widest text the label's width holds
        TAlignment alignment;
        std::vector<std::string> lines;
    };
    // A break takes one blank away: "aa  bb" becomes "aa " and "bb", the other blank staying at
    // the end of its line. A text of blanks alone stays one line, and a word wider than the label
    // is not split.
    const Case cases[] = {
        {"aaa bbb ccc", "aaa bbb", taLeftJustify, {"aaa bbb", "ccc"}},
        {"aa  bb", "aa", taLeftJustify, {"aa ", "bb"}},
        {"   ", "a", taLeftJustify, {"   "}},
        {"wwwwwwww", "ww", taRightJustify, {"wwwwwwww"}},
        {"wwwwwwww", "ww", taCenter, {"wwwwwwww"}},
        {"ww wwwwwwww", "ww", taRightJustify, {"ww", "wwwwwwww"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SmallReport r;
        TQRLabel* label = r.detailLabel;
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetAlignment(c.alignment);
        DisplayListDevice metrics(96, 96, {0, 0, 800, 1200});
        const int fitting = metrics.TextExtent(c.fitting, label->Font()).cx;
        // A width in tenths of a millimetre just over the fitting text's.
        label->SetSize({300, 10, PixelsToTenths(fitting + 0.5, 96), 400});
        // One row only: the first call makes calls 1 and the flag true, the second makes it 2 and
        // declines. The count lives inside the handler itself, hence mutable.
        r.report->OnNeedData = [&, calls = 0](TObject*, bool& moreData) mutable {
            label->SetCaption(c.text);
            moreData = ++calls == 1;
        };
        TQRPrinter printer(96, 96);
        ASSERT_TRUE(r.report->Prepare(printer));
        // 100 is the page's left margin and 300 the label's place in its band, so the left edge is
        // at 400 tenths of a millimetre, about 151 pixels at 96 dpi.
        const int left = TenthsToPixels(100 + 300, 96);
        const int right = TenthsToPixels(100 + 300 + PixelsToTenths(fitting + 0.5, 96), 96);
        std::vector<std::string> lines;
        for (const RecordingDevice::Operation& op : OperationsOf(printer, 1)) {
            const bool other = op.text == "header" || op.text == "title" || op.text == "column" || op.text == "footer";
            if (op.kind != RecordingDevice::Operation::Kind::Text || other)
                continue;
            lines.push_back(op.text);
            // Blanks at a line's end take no room.
            const std::string ink = op.text.substr(0, op.text.find_last_not_of(' ') + 1);
            // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so ink is
            // empty and the line counts as fitting.
            const int width = metrics.TextExtent(ink, op.font).cx;
            if (width <= right - left) {
                continue;
            }
            // Grown: the right edge stays for a right-aligned label, the
            // left for a left-aligned one, the middle for a centred one.
            if (c.alignment == taRightJustify)
                EXPECT_EQ(op.cell.X + width, right);
            else if (c.alignment == taLeftJustify)
                EXPECT_EQ(op.cell.X, left);
            else
                EXPECT_NEAR(op.cell.X + width / 2.0, (left + right) / 2.0, 1);
            EXPECT_LE(op.rect.Left, op.cell.X);
            EXPECT_GE(op.rect.Right, op.cell.X + width);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ReportRun, PendingMessagesRunBeforeEachDetailRow)
{
    SmallReport r;
    int delivered = 0;
    std::vector<int> seen;
    // The context of the timer shots: Qt drops a shot whose context is gone. Declared after
    // delivered, it is destroyed before it, so no shot can write to a dead counter.
    QObject target;
    // Each row posts a message; the next row must find it handled.
    r.report->OnNeedData = [&](TObject*, bool& moreData) {
        seen.push_back(delivered);
        QTimer::singleShot(0, &target, [&delivered] { ++delivered; });
        moreData = seen.size() <= 4;
    };
    TQRPrinter printer;
    r.report->Prepare(printer);
    // Call n sees n - 1: each call posts one message and the next finds it counted. A run that
    // held messages back would show 0 each time.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    QCoreApplication::processEvents();
}

TEST(ReportRun, ASecondRunIsRefusedWhileOneIsBeingBuilt)
{
    SmallReport r;
    int rows = 0;
    // These start at values the checks below reject, so a shot that never fires cannot pass for a
    // refusal.
    bool busyDuringRun = false;
    bool secondAccepted = true;
    int secondPages = -1;
    TQRPrinter second;
    QObject target;
    r.report->OnNeedData = [&](TObject*, bool& moreData) {
        ++rows;
        r.detailLabel->SetCaption("row " + std::to_string(rows));
        if (rows == 2)
            // A click somewhere while the run lets pending messages run.
            QTimer::singleShot(0, &target, [&] {
                busyDuringRun = r.report->Busy();
                secondAccepted = r.report->Prepare(second);
                secondPages = second.PageCount();
            });
        moreData = rows <= 20;
    };
    TQRPrinter printer;
    EXPECT_FALSE(r.report->Busy());
    ASSERT_TRUE(r.report->Prepare(printer));
    EXPECT_TRUE(busyDuringRun);
    EXPECT_FALSE(secondAccepted);
    EXPECT_EQ(secondPages, 0);
    EXPECT_EQ(rows, 21) << "the handlers were not re-entered";
    EXPECT_FALSE(r.report->Busy());
    // Once the run is over, a new one is accepted and builds the same pages.
    rows = 0;
    // Without rows back at 0 the first call would count 22, above 20, and the run would end
    // without a row. The handler is unchanged, so it posts its shot at row 2 in this run too.
    TQRPrinter again;
    EXPECT_TRUE(r.report->Prepare(again));
    EXPECT_EQ(again.PageCount(), printer.PageCount());
}

TEST(ReportRun, TheRunAnnouncesEachFinishedPageAndCanBeCancelled)
{
    SmallReport r;
    r.FeedRows(100);
    TQRPrinter printer;
    std::vector<int> announced;
    std::vector<int> statuses;
    printer.OnPageFinished = [&](int count) {
        announced.push_back(count);
        statuses.push_back(printer.Status());
        // Cancelled from within the announcement, when page 2 is already counted: that page stays
        // and page 3 is never announced. The status is noted before the cancel, so both entries
        // show a run still going.
        if (count == 2)
            printer.Cancel();
    };
    r.report->Prepare(printer);
    EXPECT_EQ(announced, (std::vector<int>{1, 2}));
    EXPECT_EQ(statuses, (std::vector<int>{1, 1}));
    EXPECT_EQ(printer.PageCount(), 2);
    EXPECT_LT(r.fed, 100) << "the rows after the cancel were not asked for";
    EXPECT_EQ(printer.Status(), TQRPrinter::mpFinished);
}

TEST(ReportRun, AHandlerThatThrowsEndsTheRunAndLeavesTheReportReady)
{
    SmallReport r;
    int calls = 0;
    bool printingDuring = false;
    r.report->OnNeedData = [&](TObject*, bool& moreData) {
        printingDuring = r.detailLabel->IsPrinting();
        if (++calls == 3)
            throw std::runtime_error("no more");
        moreData = true;
    };
    TQRPrinter printer;
    r.report->SetUnits(MM);
    // Prepare lets the handler's exception out but ends the run first: a report still busy would
    // refuse the next Prepare.
    EXPECT_THROW(r.report->Prepare(printer), std::runtime_error);
    EXPECT_TRUE(printingDuring);
    EXPECT_FALSE(r.detailLabel->IsPrinting());
    EXPECT_FALSE(r.report->Busy());
    EXPECT_EQ(r.report->Units(), MM);
    EXPECT_EQ(r.report->QRPrinter(), nullptr);
    EXPECT_EQ(printer.Status(), TQRPrinter::mpFinished);
    // The next run goes through.
    r.FeedRows(2);
    // FeedRows has replaced the throwing handler, and fed is still 0 because that handler did not
    // touch it, so this run has two rows and one page.
    TQRPrinter again;
    EXPECT_TRUE(r.report->Prepare(again));
    EXPECT_EQ(again.PageCount(), 1);
}

TEST(ReportRun, ThePrinterObjectIsTheReportsOnlyWhileItsRunLasts)
{
    SmallReport r;
    TQRPrinter printer;
    TQRPrinter* during = nullptr;
    r.report->OnNeedData = [&](TObject*, bool& moreData) {
        during = r.report->QRPrinter();
        // Declining at once still gives a page, as SetPrintIfEmpty(false) is not called, so the
        // count below can show that pages outlast the run.
        moreData = false;
    };
    r.report->Prepare(printer);
    EXPECT_EQ(during, &printer);
    EXPECT_EQ(r.report->QRPrinter(), nullptr);
    // The pages stay with the printer object, at the screen's resolution
    // as a preview's.
    EXPECT_EQ(printer.DpiX(), 96);
    EXPECT_EQ(printer.PageCount(), 1);
}

} // namespace
