#include "PrintSupport.h"
#include "tests/support/CupsSuite.h"
#include "tests/support/PrintResponders.h"

#include <QFile>
#include <QPrinterInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

using CupsPrint = CupsSuite<>;

// The queue makes the copies: each page is drawn once into its job.
TEST_F(CupsPrint, TheQueueIsAnInstalledPrinterThatMakesItsOwnCopies)
{
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(QString::fromLatin1(kQueue)));
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, QueueSettings(kQueue, 0, 0, 3));
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
    EXPECT_EQ(printer.printerName(), QString::fromLatin1(kQueue));
    EXPECT_EQ(ReadPrinterSettings(printer), QueueSettings(kQueue, 0, 0, 3));
    EXPECT_EQ(PagePasses(QueueSettings(kQueue, 0, 0, 3)), 1);
}

// The queue chosen in the print dialog with pages 2 to 3 of five: the file
// that CUPS writes holds exactly those pages; two copies are made by CUPS.
TEST_F(CupsPrint, TheQueueChosenInTheDialogPrintsThePagesOfTheRange)
{
    struct Case {
        int copies;
        std::vector<std::string> expected;
    } const cases[] = {
        {1, {"Strona 2", "Strona 3"}},
        {2, {"Strona 2", "Strona 3", "Strona 2", "Strona 3"}},
    };
    for (const Case& c : cases) {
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

TEST_F(CupsPrint, ACancelledPrintSendsNoJob)
{
    const std::string jobsBefore = cups_->CompletedJobs();
    {
        PrintOutput output(QueueSettings(kQueue));
        EXPECT_FALSE(PrintTextPages(output, 5, 2));
    }
    ASSERT_TRUE(cups_->WaitForJobs(30s)) << cups_->Log();
    EXPECT_EQ(cups_->CompletedJobs(), jobsBefore);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Output())));
}

} // namespace
