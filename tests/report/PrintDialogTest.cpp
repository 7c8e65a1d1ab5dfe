/*
 * Checks the print dialog at two levels: BuildPrintDialog fills a Qt dialog from a request, and
 * ShowPrintDialog takes a request through to the chosen settings, or to an empty optional on a
 * cancel. The first test reads the built dialog and its printer directly. The other two go through
 * ScriptedPrintDialogs, so their answers must be queued before ShowPrintDialog is called.
 */
#include "platform/report/PrintDialog.h"
#include "tests/support/PrintResponders.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PrintDialog, OpensWithTheReportsSettingsAndPageNumbers)
{
    PrintDialogRequest request;
    // First page 2, last page 3 and 4 copies all differ, so swapped fields would fail the
    // expectations below.
    request.settings = PdfFileSettings("/tmp/raport.pdf", 2, 3, 4);
    request.settings.orientation = QPageLayout::Landscape;
    request.maxPage = 7;
    auto dialog = BuildPrintDialog(request, nullptr);
    EXPECT_EQ(dialog->minPage(), 1);
    EXPECT_EQ(dialog->maxPage(), 7);
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    const PrinterSettings opened = ReadPrinterSettings(*dialog->printer());
    EXPECT_EQ(opened.outputFile, "/tmp/raport.pdf");
    EXPECT_EQ(opened.copies, 4);
    EXPECT_EQ(opened.firstPage, 2);
    EXPECT_EQ(opened.lastPage, 3);
    EXPECT_EQ(opened.orientation, QPageLayout::Landscape);
}

TEST(PrintDialog, TheSeamGivesTheConfirmedSettingsOrNothingForACancel)
{
    ScriptedPrintDialogs dialogs;
    // Answers are taken in the order queued: the first call is confirmed with these settings, the
    // second is cancelled.
    dialogs.ThenConfirm(QueueSettings("biuro", 2, 3, 2)).ThenCancel();
    PrintDialogRequest request;
    request.maxPage = 5;
    const std::optional<PrinterSettings> confirmed = ShowPrintDialog(request, nullptr);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(*confirmed, QueueSettings("biuro", 2, 3, 2));
    EXPECT_FALSE(ShowPrintDialog(request, nullptr));
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(dialogs.Shown()[0].maxPage, 5);
    // Nothing pending means both queued answers were used up.
    EXPECT_EQ(dialogs.Pending(), 0);
}

// Qt's own dialog, as the user fills it in: the PDF file destination is
// always offered, whatever printers the machine has, and what the user
// chose comes back as the settings.
TEST(PrintDialog, TheRealDialogOffersAPdfFileAndHandsBackTheChoices)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("wybrany.pdf")).toStdString();
    ScriptedPrintDialogs dialogs;
    // The range 2 to 4 stays within the 1 to 6 that maxPage allows.
    dialogs.ThenFillIn({.printer = "", .file = file, .firstPage = 2, .lastPage = 4, .copies = 3});
    PrintDialogRequest request;
    request.maxPage = 6;
    const std::optional<PrinterSettings> chosen = ShowPrintDialog(request, nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->outputFile, file);
    EXPECT_TRUE(chosen->printerName.empty());
    EXPECT_EQ(chosen->firstPage, 2);
    EXPECT_EQ(chosen->lastPage, 4);
    EXPECT_EQ(chosen->copies, 3);
}

} // namespace
