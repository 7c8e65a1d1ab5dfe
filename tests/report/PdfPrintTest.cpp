/*
 * Prints numbered pages to PDF files in a temporary folder and reads them back, with PdfPageTexts
 * for the text and pdfinfo for the page size. Settings reach the print through a scripted dialog
 * or go straight into a PrintOutput. Several tests also list the folder after a print that
 * succeeded, was cancelled or failed, since a leftover beside the target is a failure too.
 * FileSizeLimit makes one of the failures happen by capping how far the process may write into a
 * file.
 */
#include "PrintSupport.h"
#include "platform/ui/SysUtils.h"
#include "tests/support/PrintResponders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace {

using Pages = std::vector<std::string>;

Pages Strony(std::initializer_list<int> numbers)
{
    Pages pages;
    for (int n : numbers)
        pages.push_back("Strona " + std::to_string(n));
    return pages;
}

// Five pages printed to a PDF file chosen in the print dialog: the file holds
// the pages of the range, each as often as the copies ask.
TEST(PdfPrint, TheFileHoldsThePagesOfTheRangeTimesTheCopies)
{
    struct Case {
        int first, last, copies;
        // First and last 0 stand for all pages, and a range past the end stops at page 5. Copies
        // repeat each page in place, 1 1 2 2, whereas the CUPS queue gives whole sets.
        Pages expected;
    } const cases[] = {
        {0, 0, 1, Strony({1, 2, 3, 4, 5})},
        {2, 3, 1, Strony({2, 3})},
        {5, 5, 1, Strony({5})},
        {4, 9, 1, Strony({4, 5})},
        {1, 2, 2, Strony({1, 1, 2, 2})},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const std::string file = dir.filePath(QStringLiteral("strony.pdf")).toStdString();
        QFile::remove(QString::fromStdString(file));
        ScriptedPrintDialogs dialogs;
        dialogs.ThenConfirm(PdfFileSettings(file, c.first, c.last, c.copies));
        ASSERT_TRUE(PrintTextPagesThroughDialog(5));
        EXPECT_EQ(PdfPageTexts(file), c.expected) << c.first << "-" << c.last << " x" << c.copies;
        EXPECT_EQ(FolderEntries(dir.path().toStdString()), std::vector<std::string>{"strony.pdf"});
    }
}

// The paper and orientation chosen in the dialog are those of the file's pages.
TEST(PdfPrint, ThePagesHaveThePaperAndOrientationChosen)
{
    struct Case {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        const char* size; // as pdfinfo gives it, in points
    } const cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, "595 x 842 pts (A4)"},
        {QPageSize::A4, QPageLayout::Landscape, "842 x 595 pts (A4)"},
        {QPageSize::A5, QPageLayout::Landscape, "595 x 420 pts (A5)"},
        {QPageSize::Letter, QPageLayout::Portrait, "612 x 792 pts (letter)"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const std::string file = dir.filePath(QStringLiteral("papier.pdf")).toStdString();
        PrinterSettings settings = PdfFileSettings(file);
        settings.paperSize = QPageSize(c.paper);
        settings.orientation = c.orientation;
        PrintOutput output(settings);
        ASSERT_TRUE(PrintTextPages(output, 2));
        // The output still exists here, so the file has to be complete once PrintTextPages
        // returns, not only after destruction.
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {QString::fromStdString(file)});
        ASSERT_TRUE(pdfinfo.waitForFinished(30000));
        // pdfinfo pads its columns with spaces; simplified() brings each run down to one, so that
        // the expected text can match.
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput()).simplified();
        EXPECT_TRUE(info.contains(QStringLiteral("Page size: ") + QString::fromLatin1(c.size))) << info.toStdString();
        EXPECT_EQ(PdfPageTexts(file), Strony({1, 2}));
    }
}

TEST(PdfPrint, ACancelledDialogPrintsNothing)
{
    QTemporaryDir dir;
    ScriptedPrintDialogs dialogs;
    dialogs.ThenCancel();
    EXPECT_FALSE(PrintTextPagesThroughDialog(5));
    EXPECT_TRUE(FolderEntries(dir.path().toStdString()).empty());
}

// The file's size may not grow past this while the guard lives: a write
// beyond it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &former_);
        // SIGXFSZ ends the process by default. Ignored, it lets the write fail with EFBIG instead,
        // so this has to come before the limit is set.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = former_;
        // Only the soft limit is lowered: a process without privileges may raise it again up to
        // the hard limit, which the destructor relies on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so no write can meet the limit with the
        // former handler in force.
        setrlimit(RLIMIT_FSIZE, &former_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit former_{};
    void (*previousHandler_)(int) = nullptr;
};

// A print to a file that is cancelled or fails leaves a file of that name as
// it was, byte for byte, and no half-written file beside it.
TEST(PdfPrint, ACancelledOrFailedPrintLeavesTheFormerFileAndNoOther)
{
    enum class Way { CancelAfterPage2, CancelByDestruction, TargetIsAFolder, DiskFull };
    for (Way way : {Way::CancelAfterPage2, Way::CancelByDestruction, Way::TargetIsAFolder, Way::DiskFull}) {
        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("raport.pdf")).toStdString();
        // The former file: a complete print of two pages.
        {
            PrintOutput former(PdfFileSettings(file));
            ASSERT_TRUE(PrintTextPages(former, 2));
        }
        if (way == Way::TargetIsAFolder) {
            QFile::remove(QString::fromStdString(file));
            ASSERT_TRUE(QDir().mkdir(QString::fromStdString(file)));
            QFile inside(QString::fromStdString(file + "/plik"));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
            inside.write("zawartość");
        }
        const std::string before = way == Way::TargetIsAFolder ? FileBytes(file + "/plik") : FileBytes(file);
        // Two empty strings would compare equal below, so the comparison means something only with
        // real bytes.
        ASSERT_FALSE(before.empty());

        bool printed = true;
        {
            PrintOutput output(PdfFileSettings(file));
            switch (way) {
            case Way::CancelAfterPage2: printed = PrintTextPages(output, 5, 2); break;
            case Way::CancelByDestruction:
                // Three pages are drawn without Finish, so only the destructor is left to drop
                // them; printed is set by hand, as no call reports a result.
                for (int page = 1; page <= 3; ++page)
                    output.AddPage(page, [](QPainter& p) { p.drawText(100, 100, QStringLiteral("Strona")); });
                printed = false;
                break; // the output goes without Finish
            case Way::TargetIsAFolder:
                printed = PrintTextPages(output, 5);
                EXPECT_TRUE(output.Failed());
                break;
            case Way::DiskFull: {
                // The limit covers files written by the whole process, so it lives for this case
                // only; the former file was written before it. It is lifted before the output is
                // destroyed.
                const FileSizeLimit limit(600);
                printed = PrintTextPages(output, 5);
                EXPECT_EQ(output.Error(), "Cannot write " + file + ": " + SystemErrorText(EFBIG));
                break;
            }
            }
        }
        EXPECT_FALSE(printed) << int(way);
        const std::string after = way == Way::TargetIsAFolder ? FileBytes(file + "/plik") : FileBytes(file);
        EXPECT_TRUE(after == before) << "the former file changed, way " << int(way);
        EXPECT_EQ(FolderEntries(dir.path().toStdString()), std::vector<std::string>{"raport.pdf"}) << int(way);
    }
}

TEST(PdfPrint, AFolderThatDoesNotExistFailsWithoutCreatingAnything)
{
    QTemporaryDir dir;
    // The missing folder must not be created on the way: the print fails with a reason and the
    // parent folder stays empty.
    const std::string file = dir.filePath(QStringLiteral("brak/raport.pdf")).toStdString();
    PrintOutput output(PdfFileSettings(file));
    EXPECT_FALSE(PrintTextPages(output, 3));
    EXPECT_TRUE(output.Failed());
    EXPECT_FALSE(output.Error().empty());
    EXPECT_TRUE(FolderEntries(dir.path().toStdString()).empty());
}

} // namespace
