// The report's print dialog and print: the choices kept in the report, the
// report built again at the printer's resolution, the page range and the
// copies honoured, and a print that is cancelled or fails leaving nothing
// behind.
#include "PreviewSupport.h"
#include "PrintSupport.h"
#include "ReportSupport.h"
#include "platform/report/Printable.h"
#include "platform/report/PrintProgress.h"
#include "platform/ui/SysUtils.h"
#include "tests/support/PrintResponders.h"
#include "tests/support/SmallTmpfs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The first line of each page's text (the page header's "header"), and the
// detail rows a page holds, as pdftotext reads them.
std::vector<std::string> RowsOfPages(const std::string& file)
{
    std::vector<std::string> pages;
    for (const std::string& text : PdfPageTexts(file)) {
        std::string rows;
        std::size_t at = 0;
        while ((at = text.find("row ", at)) != std::string::npos) {
            const std::size_t end = text.find_first_not_of("0123456789", at + 4);
            rows += (rows.empty() ? "" : ",") + text.substr(at + 4, end - at - 4);
            at = end;
        }
        pages.push_back(rows);
    }
    return pages;
}

// Rows 1 to 40 on three pages: 1-14, 15-29, 30-40.
const std::string kPage1 = "1,2,3,4,5,6,7,8,9,10,11,12,13,14";
const std::string kPage2 = "15,16,17,18,19,20,21,22,23,24,25,26,27,28,29";
const std::string kPage3 = "30,31,32,33,34,35,36,37,38,39,40";

TEST(ReportPrinterSetup, ConfirmingKeepsTheChoicesAndCancellingKeepsTheFormerOnes)
{
    SmallReport r;
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("raport.pdf")).toStdString();
    PrinterSettings landscapeA5 = PdfFileSettings(file, 2, 3, 2);
    landscapeA5.paperSize = QPageSize(QPageSize::A5);
    landscapeA5.orientation = QPageLayout::Landscape;
    PrinterSettings letter = QueueSettings("kolejka");
    letter.paperSize = QPageSize(QPageSize::Letter);

    ScriptedPrintDialogs dialogs;
    dialogs.ThenConfirm(landscapeA5).ThenCancel().ThenConfirm(letter);
    r.report->SetTag(-1);
    r.report->PrinterSetup();
    EXPECT_EQ(r.report->Tag(), 0);
    EXPECT_EQ(r.report->PrinterSettings(), landscapeA5);
    EXPECT_EQ(r.report->Page().PaperSize(), A5);
    EXPECT_EQ(r.report->Page().Orientation(), poLandscape);
    EXPECT_DOUBLE_EQ(r.report->Page().Native(TQRPage::kWidth), 2100);
    EXPECT_DOUBLE_EQ(r.report->Page().Native(TQRPage::kLength), 1480);

    r.report->SetTag(-1);
    r.report->PrinterSetup();
    EXPECT_EQ(r.report->Tag(), 1);
    EXPECT_EQ(r.report->PrinterSettings(), landscapeA5);
    EXPECT_EQ(r.report->Page().PaperSize(), A5);

    r.report->PrinterSetup();
    EXPECT_EQ(r.report->Tag(), 0);
    EXPECT_EQ(r.report->Page().PaperSize(), Letter);
    EXPECT_EQ(r.report->Page().Orientation(), poPortrait);
    EXPECT_DOUBLE_EQ(r.report->Page().Native(TQRPage::kLength), 2794);

    // Each dialog opens with the choices last confirmed.
    ASSERT_EQ(dialogs.Shown().size(), 3u);
    EXPECT_EQ(dialogs.Shown()[0].settings.paperSize.id(), QPageSize::A4);
    EXPECT_EQ(dialogs.Shown()[1].settings, landscapeA5);
    EXPECT_EQ(dialogs.Shown()[2].settings, landscapeA5);
}

// A paper the report has no name for comes into the page by its size.
TEST(ReportPrinterSetup, APaperWithoutANameComesInByItsSize)
{
    SmallReport r;
    ScriptedPrintDialogs dialogs;
    PrinterSettings b5 = PdfFileSettings("/tmp/nic.pdf");
    b5.paperSize = QPageSize(QPageSize::B5);
    dialogs.ThenConfirm(b5);
    r.report->PrinterSetup();
    EXPECT_EQ(r.report->Page().PaperSize(), Custom);
    EXPECT_NEAR(r.report->Page().Native(TQRPage::kWidth), 1760, 1);
    EXPECT_NEAR(r.report->Page().Native(TQRPage::kLength), 2500, 1);
}

TEST(ReportPrint, TheFileHoldsThePagesOfTheRangeTimesTheCopies)
{
    struct Case {
        int first, last, copies;
        std::vector<std::string> pages;
        int rowsBuilt; // the build stops after the last page of the range
    } const cases[] = {
        {0, 0, 1, {kPage1, kPage2, kPage3}, 41},
        {2, 3, 1, {kPage2, kPage3}, 41},
        {1, 1, 1, {kPage1}, 15},
        {2, 2, 2, {kPage2, kPage2}, 30},
        {3, 9, 1, {kPage3}, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " x" << c.copies);
        SmallReport r;
        r.FeedRows(40);
        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("raport.pdf")).toStdString();
        r.report->SetPrinterSettings(PdfFileSettings(file, c.first, c.last, c.copies));
        r.report->Print();
        EXPECT_EQ(RowsOfPages(file), c.pages);
        EXPECT_EQ(r.fed, c.rowsBuilt);
        EXPECT_EQ(FolderEntries(dir.path().toStdString()), std::vector<std::string>{"raport.pdf"});
        EXPECT_FALSE(r.report->Busy());
    }
}

// A printable control that notes the resolution of the canvas it prints on.
class ResolutionProbe : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    void Print(int, int) override { dpi.push_back(Printer()->Canvas()->PixelsPerInchX()); }
    std::vector<int> dpi;
};

TEST(ReportPrint, TheReportIsBuiltAtThePrintersResolution)
{
    SmallReport r;
    r.FeedRows(3);
    auto* probe = NewComponent<ResolutionProbe>(r.form.get());
    probe->SetParent(r.detail);
    QTemporaryDir dir;
    r.report->SetPrinterSettings(PdfFileSettings(dir.filePath(QStringLiteral("a.pdf")).toStdString()));
    r.report->Print();
    EXPECT_EQ(probe->dpi, (std::vector<int>{1200, 1200, 1200}));
}

// The printing-progress window: a new page's number as it is built; its
// Cancel stops the build and prints nothing, and a file of that name stays
// as it was.
TEST(ReportPrint, CancellingTheProgressWindowStopsTheBuildAndLeavesNothing)
{
    for (bool formerFile : {false, true}) {
        SCOPED_TRACE(formerFile);
        SmallReport r;
        r.FeedRows(200);
        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("raport.pdf")).toStdString();
        if (formerFile) {
            QFile former(QString::fromStdString(file));
            ASSERT_TRUE(former.open(QIODevice::WriteOnly));
            former.write("poprzedni raport");
        }
        r.report->SetPrinterSettings(PdfFileSettings(file));
        std::vector<std::string> labels;
        auto feed = r.report->OnNeedData;
        r.report->OnNeedData = [&](TObject* sender, bool& moreData) {
            feed(sender, moreData);
            QProgressDialog* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                    window = progress;
            ASSERT_NE(window, nullptr);
            if (r.fed == 16 || r.fed == 31)
                labels.push_back(window->labelText().toStdString());
            if (r.fed == 40)
                for (QPushButton* b : window->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Cancel"))
                        QTest::mouseClick(b, Qt::LeftButton);
        };
        r.report->Print();
        EXPECT_EQ(labels, (std::vector<std::string>{"Printing page 2", "Printing page 3"}));
        EXPECT_LE(r.fed, 41);
        EXPECT_EQ(FolderEntries(dir.path().toStdString()),
                  formerFile ? std::vector<std::string>{"raport.pdf"} : std::vector<std::string>{});
        if (formerFile) {
            EXPECT_EQ(FileBytes(file), "poprzedni raport");
        }
        EXPECT_FALSE(r.report->Busy());
    }
}

// The progress window belongs to the window that prints (the active one, as
// the preview is when "&Drukuj" is clicked), so it stays in front of it.
TEST(ReportPrint, TheProgressWindowIsADialogOfTheWindowThatPrints)
{
    SmallReport r;
    r.FeedRows(20);
    QWidget printing;
    printing.show();
    QApplication::setActiveWindow(&printing);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&printing));
    QTemporaryDir dir;
    r.report->SetPrinterSettings(PdfFileSettings(dir.filePath(QStringLiteral("raport.pdf")).toStdString()));
    int seen = 0;
    auto feed = r.report->OnNeedData;
    r.report->OnNeedData = [&](TObject* sender, bool& moreData) {
        feed(sender, moreData);
        for (QProgressDialog* progress : printing.findChildren<QProgressDialog*>())
            if (progress->isVisible()) {
                ++seen;
                EXPECT_TRUE(progress->isWindow());
                ASSERT_NE(progress->windowHandle(), nullptr);
                EXPECT_EQ(progress->windowHandle()->transientParent(), printing.windowHandle());
                EXPECT_EQ(progress->windowModality(), Qt::NonModal);
            }
    };
    r.report->Print();
    EXPECT_EQ(seen, r.fed);
    EXPECT_TRUE(printing.findChildren<QProgressDialog*>().isEmpty() ||
                !printing.findChild<QProgressDialog*>()->isVisible());
}

// A file that cannot be written is reported by an exception of the platform
// once nothing is left behind.
TEST(ReportPrint, AFileThatCannotBeWrittenRaisesAfterLeavingNothing)
{
    SmallReport r;
    r.FeedRows(20);
    QTemporaryDir dir;
    r.report->SetPrinterSettings(PdfFileSettings(dir.filePath(QStringLiteral("brak/raport.pdf")).toStdString()));
    EXPECT_THROW(r.report->Print(), Exception);
    EXPECT_TRUE(FolderEntries(dir.path().toStdString()).empty());
    EXPECT_FALSE(r.report->Busy());
}

// A PDF file on a full disk is reported with the system's reason and the
// file's name, and nothing of it is left.
TEST(ReportPrint, AFileOnAFullDiskRaisesTheSystemsReason)
{
    SmallTmpfs fs(200 * 1024);
    SKIP_UNLESS_MOUNTED(fs);
    fs.Fill();
    SmallReport r;
    r.FeedRows(200);
    const std::string file = fs.Path().toStdString() + "/raport.pdf";
    r.report->SetPrinterSettings(PdfFileSettings(file));
    try {
        r.report->Print();
        ADD_FAILURE() << "the print went on";
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), "Cannot write " + file + ": No space left on device");
    }
    EXPECT_EQ(FolderEntries(fs.Path().toStdString()), std::vector<std::string>{"fill"});
}

// A print asked for from a finished preview is a run of its own, on its
// own printer object: the preview keeps its pages and goes on afterwards.
TEST(ReportPrint, APrintFromAFinishedPreviewLeavesThePreviewsPages)
{
    SmallReport r;
    r.FeedRows(40);
    PreviewWindow window;
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("raport.pdf")).toStdString();
    ScriptedPrintDialogs dialogs;
    dialogs.ThenConfirm(PdfFileSettings(file, 2, 2));
    r.report->OnPreview = [&](TQRPrinter* printer) { window.preview->SetQRPrinter(printer); };
    std::vector<std::string> previewTexts;
    int printedRows = 0;
    window.preview->OnPageAvailable = [&](TObject*, int) {
        TQRPrinter* shown = window.preview->QRPrinter();
        if (shown->Status() != TQRPrinter::mpFinished)
            return;
        QTimer::singleShot(0, [&, shown] {
            window.preview->SetPageNumber(2);
            const std::vector<std::string> before = TextStrings(*shown, 2);
            r.fed = 0;
            r.report->PrinterSetup();
            ASSERT_EQ(r.report->Tag(), 0);
            r.report->Print();
            printedRows = r.fed;
            EXPECT_EQ(window.preview->QRPrinter(), shown);
            EXPECT_EQ(shown->PageCount(), 3);
            EXPECT_EQ(window.preview->PageNumber(), 2);
            EXPECT_EQ(TextStrings(*shown, 2), before);
            EXPECT_TRUE(window.ShowsAPage());
            window.preview->SetQRPrinter(nullptr);
        });
    };
    r.report->Preview();
    EXPECT_EQ(printedRows, 30);
    EXPECT_EQ(RowsOfPages(file), std::vector<std::string>{kPage2});
}

} // namespace
