/*
 * Prints through a private CUPS scheduler and checks both the file its queue writes and the job it
 * was given. Tests on the fixture reach the scheduler as cups_; the last test owns one, since it
 * stops it halfway. A print is sent by PrintTextPagesThroughDialog, by PrintTextPages on a
 * PrintOutput, or by a report's Print. WaitForJobs then has to run before the output or the job
 * list is read, because the scheduler works in its own time. Tests of prints that must not arrive
 * compare the list of completed jobs before and after.
 */
#include "PrintSupport.h"
#include "ReportSupport.h"
#include "platform/ui/SysUtils.h"
#include "tests/support/CupsSuite.h"
#include "tests/support/PrintResponders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

using CupsPrint = CupsSuite<>;

// The temporary files of print jobs not yet handed to a queue.
QStringList JobFiles()
{
    return QDir::temp().entryList({QStringLiteral("kody-job-*")}, QDir::Files);
}

// Only the platform's Exception is turned into text; any other type passes through and fails the
// test. A normal return gives "(no error)", so a print that should have failed shows up in the
// comparison.
std::string ErrorOfPrint(TQuickRep& report)
{
    try {
        report.Print();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The queue makes the copies: each page is drawn once into its job.
TEST_F(CupsPrint, TheQueueIsAnInstalledPrinterThatMakesItsOwnCopies)
{
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(QString::fromLatin1(kQueue)));
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, QueueSettings(kQueue, 0, 0, 3));
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(printer.printerName(), QString::fromLatin1(kQueue));
    EXPECT_EQ(ReadPrinterSettings(printer), QueueSettings(kQueue, 0, 0, 3));
    // One pass in spite of three copies: three passes here would have the queue turn out nine of
    // each page.
    EXPECT_EQ(PagePasses(QueueSettings(kQueue, 0, 0, 3)), 1);
}

// The queue chosen in the print dialog with pages 2 to 3 of five: the file
// that CUPS writes holds exactly those pages; two copies are made by CUPS.
TEST_F(CupsPrint, TheQueueChosenInTheDialogPrintsThePagesOfTheRange)
{
    struct Case {
        int copies;
        // The queue's copies are collated: pages 2 and 3 twice give 2, 3, 2, 3, not 2, 2, 3, 3.
        std::vector<std::string> expected;
    } const cases[] = {
        {1, {"Strona 2", "Strona 3"}},
        {2, {"Strona 2", "Strona 3", "Strona 2", "Strona 3"}},
    };
    for (const Case& c : cases) {
        // The output file has the same name in each case, so one left from the case before could
        // pass for this one's.
        QFile::remove(QString::fromStdString(Output()));
        ScriptedPrintDialogs dialogs;
        dialogs.ThenConfirm(QueueSettings(kQueue, 2, 3, c.copies));
        ASSERT_TRUE(PrintTextPagesThroughDialog(5));
        ASSERT_TRUE(cups_->WaitForJobs(30s)) << cups_->Log();
        ASSERT_TRUE(QFile::exists(QString::fromStdString(Output()))) << cups_->CompletedJobs() << cups_->Log();
        std::vector<std::string> pages = PdfPageTexts(Output());
        EXPECT_EQ(pages, c.expected) << "copies " << c.copies;
    }
}

// The user picks the queue and pages 2 to 3 in Qt's own dialog.
TEST_F(CupsPrint, TheRealDialogListsTheQueueAndHandsItBack)
{
    ScriptedPrintDialogs dialogs;
    dialogs.ThenFillIn({.printer = kQueue, .file = "", .firstPage = 2, .lastPage = 3, .copies = 1});
    ASSERT_TRUE(PrintTextPagesThroughDialog(5));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    ASSERT_TRUE(cups_->WaitForJobs(30s)) << cups_->Log();
    EXPECT_EQ(PdfPageTexts(Output()), (std::vector<std::string>{"Strona 2", "Strona 3"})) << cups_->Log();
}

// The print's choices reach the scheduler as the job's options; the page
// range does not, as only its pages go into the job.
TEST_F(CupsPrint, TheJobCarriesTheCopiesPaperOrientationAndSides)
{
    struct Case {
        int copies;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        QPrinter::DuplexMode duplex;
        // Only the attributes listed are compared, so the third case says nothing of its media.
        // That case also shows that automatic duplex follows the orientation: landscape sheets
        // turn on the short edge.
        std::map<std::string, std::string> expected;
    } const cases[] = {
        {1, QPageSize::A4, QPageLayout::Portrait, QPrinter::DuplexNone,
         {{"copies", "1"}, {"media", "iso_a4_210x297mm"}, {"orientation-requested", "portrait"}, {"sides", "one-sided"}}},
        {2, QPageSize::Letter, QPageLayout::Landscape, QPrinter::DuplexLongSide,
         {{"copies", "2"}, {"media", "na_letter_8.5x11in"}, {"orientation-requested", "landscape"},
          {"sides", "two-sided-long-edge"}, {"multiple-document-handling", "separate-documents-collated-copies"}}},
        {1, QPageSize::A4, QPageLayout::Landscape, QPrinter::DuplexAuto,
         {{"copies", "1"}, {"orientation-requested", "landscape"}, {"sides", "two-sided-short-edge"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "copies " << c.copies << ", duplex " << c.duplex);
        QFile::remove(QString::fromStdString(Output()));
        PrinterSettings settings = QueueSettings(kQueue, 2, 3, c.copies);
        settings.paperSize = QPageSize(c.paper);
        settings.orientation = c.orientation;
        settings.duplex = c.duplex;
        PrintOutput output(settings, "Strony");
        ASSERT_TRUE(PrintTextPages(output, 5)) << output.Error();
        ASSERT_TRUE(cups_->WaitForJobs(30s)) << cups_->Log();
        const std::map<std::string, std::string> job = cups_->NewestJobAttributes();
        // A range sent along would be applied a second time: pages 2-3 of a job that holds just
        // the two chosen pages would leave Strona 3 alone.
        EXPECT_EQ(job.count("page-ranges"), 0u);
        EXPECT_EQ(job.count("job-name") ? job.at("job-name") : "(none)", "Strony");
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(job.count(name) ? job.at(name) : "(none)", value) << name;
        std::vector<std::string> expected;
        for (int copy = 0; copy < c.copies; ++copy)
            expected.insert(expected.end(), {"Strona 2", "Strona 3"});
        EXPECT_EQ(PdfPageTexts(Output()), expected);
        EXPECT_TRUE(JobFiles().isEmpty()) << JobFiles().join(u' ').toStdString();
    }
}

// A queue that refuses jobs fails the print with its name and the
// scheduler's reason; nothing reaches it and no temporary file stays.
TEST_F(CupsPrint, AQueueThatRefusesJobsFailsThePrintWithItsNameAndTheReason)
{
    ASSERT_TRUE(cups_->RejectJobs(kQueue, "w naprawie")) << cups_->Failure();
    const std::string jobsBefore = cups_->CompletedJobs();
    PrintOutput output(QueueSettings(kQueue));
    EXPECT_FALSE(PrintTextPages(output, 3));
    // The queue is opened again straight after the print, ahead of the ASSERT on the jobs, which
    // could otherwise leave the test with the queue still refusing.
    ASSERT_TRUE(cups_->AcceptJobs(kQueue)) << cups_->Failure();
    EXPECT_EQ(output.Error().rfind(std::string("Cannot print on ") + kQueue + ": ", 0), 0u) << output.Error();
    EXPECT_NE(output.Error().find("not accepting jobs"), std::string::npos) << output.Error();
    ASSERT_TRUE(cups_->WaitForJobs(30s)) << cups_->Log();
    EXPECT_EQ(cups_->CompletedJobs(), jobsBefore);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Output())));
    EXPECT_TRUE(JobFiles().isEmpty()) << JobFiles().join(u' ').toStdString();
}

// The report printed on the queue: its pages are drawn while the progress
// window shows, and its Cancel there sends no job.
TEST_F(CupsPrint, CancellingTheProgressWindowOfAReportSendsNoJob)
{
    SmallReport r;
    r.FeedRows(200);
    r.report->SetPrinterSettings(QueueSettings(kQueue));
    const std::string jobsBefore = cups_->CompletedJobs();
    // The handler is saved after FeedRows and called first inside the wrapper, so r.fed already
    // counts the current row when it is tested.
    auto feed = r.report->OnNeedData;
    r.report->OnNeedData = [&](TObject* sender, bool& moreData) {
        feed(sender, moreData);
        // Row 40 is on the third page: 14 rows on the first and 15 on the second make 29, and the
        // third runs to row 44. The label checked below depends on this.
        if (r.fed != 40)
            return;
        QProgressDialog* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                window = progress;
        // An ASSERT inside the handler ends only this call of it, not the test; the print then
        // goes on without a click.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->labelText(), QStringLiteral("Printing page 3"));
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Cancel"))
                QTest::mouseClick(b, Qt::LeftButton);
    };
    r.report->Print();
    // The click takes effect inside the handler, so at most one more row of the 200 is asked for.
    // Print returns normally here; an exception would fail the test.
    EXPECT_LE(r.fed, 41);
    ASSERT_TRUE(cups_->WaitForJobs(30s)) << cups_->Log();
    EXPECT_EQ(cups_->CompletedJobs(), jobsBefore);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Output())));
    EXPECT_TRUE(JobFiles().isEmpty()) << JobFiles().join(u' ').toStdString();
}

TEST_F(CupsPrint, ACancelledPrintSendsNoJob)
{
    const std::string jobsBefore = cups_->CompletedJobs();
    {
        // The block destroys the output before the checks, so neither the cancelled print nor its
        // destruction may have sent a job.
        PrintOutput output(QueueSettings(kQueue));
        EXPECT_FALSE(PrintTextPages(output, 5, 2));
    }
    ASSERT_TRUE(cups_->WaitForJobs(30s)) << cups_->Log();
    EXPECT_EQ(cups_->CompletedJobs(), jobsBefore);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Output())));
}

// A scheduler that went down while the pages were built: the print raises
// the platform's error with the queue's name and the scheduler's reason.
TEST(CupsPrintWithoutScheduler, ASchedulerGoneDuringTheBuildFailsThePrintWithTheQueueAndTheReason)
{
    const char* const queue = "kody-pdf";
    CupsScheduler cups;
    if (!cups.Running())
        GTEST_SKIP() << "no private CUPS scheduler: " << cups.Failure();
    ASSERT_TRUE(cups.AddFileQueue(queue)) << cups.Failure();
    SmallReport r;
    r.FeedRows(40);
    r.report->SetPrinterSettings(QueueSettings(queue));
    auto feed = r.report->OnNeedData;
    r.report->OnNeedData = [&](TObject* sender, bool& moreData) {
        feed(sender, moreData);
        // Row 20 is on page 2 of 3 (14 + 15 + 11 rows): the scheduler is up when Print starts and
        // gone before the pages are complete.
        if (r.fed == 20)
            cups.Stop();
    };
    const std::string error = ErrorOfPrint(*r.report);
    const std::string start = std::string("Cannot print on ") + queue + ": ";
    EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    EXPECT_NE(error.find("the print server " + cups.Socket() + " cannot be reached ("), std::string::npos) << error;
    // The exception must not leave the report marked as running.
    EXPECT_FALSE(r.report->Busy());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cups.OutputFile(queue))));
    EXPECT_TRUE(JobFiles().isEmpty()) << JobFiles().join(u' ').toStdString();
}

} // namespace
