// The report's preview: the hook gets the run's printer object first, the
// pages are announced by posted messages to the preview control, and the
// preview lasts until the control lets go of the printer object.
#include "PreviewSupport.h"
#include "ReportSupport.h"
#include "tests/support/PrintResponders.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the preview control had been told, and what the printer object was
// doing, when a page-available message was handled.
struct Announcement {
    int pageNum;
    int pagesBuilt;
    bool nextPageOpen;
    int status;
    bool pageShown;
    bool operator==(const Announcement&) const = default;
};

TEST(Preview, TheHookComesFirstThePagesArePostedAndThePreviewLastsUntilTheDetach)
{
    SmallReport r;
    r.FeedRows(40); // three pages: 14, 15 and 11 rows
    PreviewWindow window;
    std::vector<std::string> log;
    TQRPrinter* run = nullptr;
    std::vector<Announcement> announced;
    r.report->OnPreview = [&](TQRPrinter* printer) {
        run = printer;
        log.push_back("hook");
        EXPECT_EQ(printer->PageCount(), 0);
        EXPECT_EQ(printer->Status(), TQRPrinter::mpReady);
        EXPECT_EQ(r.fed, 0);
        window.preview->SetQRPrinter(printer);
    };
    window.preview->OnPageAvailable = [&](TObject* sender, int pageNum) {
        EXPECT_EQ(sender, window.preview);
        announced.push_back({pageNum, run->PageCount(), run->PageOpen(), run->Status(), window.ShowsAPage()});
        if (run->Status() == TQRPrinter::mpFinished)
            QTimer::singleShot(0, [&] {
                log.push_back("detach");
                window.preview->SetQRPrinter(nullptr);
            });
    };
    r.report->Preview();
    log.push_back("returned");

    EXPECT_EQ(log, (std::vector<std::string>{"hook", "detach", "returned"}));
    // Each message is handled from the message loop, while the next page is
    // already being built; the last one once the build is over.
    EXPECT_EQ(announced, (std::vector<Announcement>{{1, 1, true, TQRPrinter::mpBusy, true},
                                                    {2, 2, true, TQRPrinter::mpBusy, true},
                                                    {3, 3, false, TQRPrinter::mpFinished, true}}));
    EXPECT_EQ(window.preview->QRPrinter(), nullptr);
    EXPECT_EQ(r.report->QRPrinter(), nullptr);
    EXPECT_FALSE(r.report->Busy());
}

// Letting go of the printer object ends the preview; during the build it
// also stops the build, whether the control detaches or goes away.
TEST(Preview, ADetachEndsThePreviewAndDuringTheBuildCancelsIt)
{
    enum class How { Detach, FreeTheControl };
    struct Case {
        How how;
        bool duringBuild;
    } const cases[] = {
        {How::Detach, true}, {How::FreeTheControl, true}, {How::Detach, false}, {How::FreeTheControl, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "free " << (c.how == How::FreeTheControl) << " during " << c.duringBuild);
        SmallReport r;
        r.FeedRows(300); // 21 pages
        auto window = std::make_unique<PreviewWindow>();
        TQRPrinter* run = nullptr;
        int pagesAtEnd = 0;
        r.report->OnPreview = [&](TQRPrinter* printer) {
            run = printer;
            window->preview->SetQRPrinter(printer);
        };
        auto end = [&] {
            pagesAtEnd = run->PageCount();
            if (c.how == How::Detach)
                window->preview->SetQRPrinter(nullptr);
            else
                window.reset();
        };
        window->preview->OnPageAvailable = [&](TObject*, int pageNum) {
            if (c.duringBuild ? pageNum == 2 : run->Status() == TQRPrinter::mpFinished)
                QTimer::singleShot(0, end);
        };
        r.report->Preview();
        EXPECT_FALSE(r.report->Busy());
        if (c.duringBuild) {
            EXPECT_LE(pagesAtEnd, 3);
            // The row in progress is the last one.
            EXPECT_LE(r.fed, 15 * pagesAtEnd + 1);
        } else {
            EXPECT_EQ(pagesAtEnd, 21);
            EXPECT_EQ(r.fed, 301);
        }
        if (window) {
            EXPECT_EQ(window->preview->QRPrinter(), nullptr);
        }
    }
}

TEST(Preview, WithoutAControlForThePagesNothingIsBuilt)
{
    SmallReport r;
    r.FeedRows(10);
    int hooked = 0;
    r.report->OnPreview = [&](TQRPrinter*) { ++hooked; };
    r.report->Preview();
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(r.fed, 0);
    r.report->OnPreview = nullptr;
    r.report->Preview();
    EXPECT_EQ(r.fed, 0);
}

// While the pages are being built a preview, the print dialog and a print
// asked for are refused at once: no hook, no dialog, no second run, Tag as
// it was.
TEST(Preview, PreviewPrinterSetupAndPrintAreRefusedWhileTheReportIsBeingBuilt)
{
    SmallReport r;
    r.FeedRows(40);
    PreviewWindow window;
    ScriptedPrintDialogs dialogs; // none scripted: a dialog would fail the test
    int hooked = 0;
    int attempts = 0;
    r.report->OnPreview = [&](TQRPrinter* printer) {
        ++hooked;
        window.preview->SetQRPrinter(printer);
    };
    auto feed = r.report->OnNeedData;
    r.report->OnNeedData = [&](TObject* sender, bool& moreData) {
        if (r.fed == 20) {
            const int fedBefore = r.fed;
            r.report->SetTag(-1);
            r.report->Preview();
            r.report->PrinterSetup();
            EXPECT_EQ(r.report->Tag(), -1);
            r.report->Print();
            EXPECT_EQ(r.fed, fedBefore);
            ++attempts;
        }
        feed(sender, moreData);
    };
    window.preview->OnPageAvailable = [&](TObject*, int) {
        if (window.preview->QRPrinter()->Status() == TQRPrinter::mpFinished)
            QTimer::singleShot(0, [&] { window.preview->SetQRPrinter(nullptr); });
    };
    r.report->Preview();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(hooked, 1);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(r.fed, 41);
}

// A preview asked for from a finished one is a run of its own; the first
// call returns only once both have ended, whichever closes first.
TEST(Preview, ASecondPreviewFromAFinishedOneRunsInsideTheFirst)
{
    for (bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst);
        SmallReport r;
        r.FeedRows(20);
        PreviewWindow first;
        PreviewWindow second;
        std::vector<std::string> log;
        int previews = 0;
        r.report->OnPreview = [&](TQRPrinter* printer) {
            r.fed = 0;
            (++previews == 1 ? first : second).preview->SetQRPrinter(printer);
        };
        auto closeBoth = [&] {
            PreviewWindow& a = firstClosesFirst ? first : second;
            PreviewWindow& b = firstClosesFirst ? second : first;
            log.push_back(firstClosesFirst ? "close first" : "close second");
            a.preview->SetQRPrinter(nullptr);
            QTimer::singleShot(0, [&] {
                log.push_back(firstClosesFirst ? "close second" : "close first");
                b.preview->SetQRPrinter(nullptr);
            });
        };
        first.preview->OnPageAvailable = [&](TObject*, int) {
            if (first.preview->QRPrinter()->Status() == TQRPrinter::mpFinished)
                QTimer::singleShot(0, [&] {
                    log.push_back("second");
                    r.report->Preview();
                    log.push_back("second returned");
                });
        };
        second.preview->OnPageAvailable = [&](TObject*, int) {
            if (second.preview->QRPrinter()->Status() == TQRPrinter::mpFinished)
                QTimer::singleShot(0, closeBoth);
        };
        r.report->Preview();
        log.push_back("first returned");
        EXPECT_EQ(previews, 2);
        auto at = [&log](const char* what) { return std::find(log.begin(), log.end(), what) - log.begin(); };
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log.front(), "second");
        EXPECT_EQ(log.back(), "first returned");
        EXPECT_GT(at("second returned"), at("close second"));
        EXPECT_GT(at("first returned"), at("close first"));
    }
}

} // namespace
