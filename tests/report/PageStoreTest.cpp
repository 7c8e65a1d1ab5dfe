// The page store: pages kept as display lists that give back exactly what
// was drawn, spilled to a temporary file beyond a bound without leaving it
// behind, and drawn again on a painter at any scale.
#include "ReportSupport.h"

#include "platform/graphics/PainterDevice.h"
#include "platform/report/DisplayList.h"
#include "platform/ui/SysUtils.h"
#include "tests/support/SmallTmpfs.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Op = RecordingDevice::Operation;

bool Same(const Op& a, const Op& b)
{
    return a.kind == b.kind && a.rect == b.rect && a.color == b.color && a.pen == b.pen && a.cell == b.cell &&
           a.text == b.text && a.font == b.font && a.background == b.background;
}

// Draws the same operations on a recorder directly and through a display list.
void DrawSample(CanvasDevice& d)
{
    TPen dotted;
    dotted.SetStyle(psDot);
    dotted.SetColor(clRed);
    TPen wide;
    wide.SetWidth(3);
    TFont bold;
    bold.SetName("Arial");
    bold.SetHeight(-15);
    bold.SetStyle(fsBold);
    TFont other = bold;
    other.SetColor(clNavy);
    other.SetCharset(238);
    d.FillRect({10, 20, 30, 40}, clBlack);
    d.FillRect({30, 20, 33, 40}, clBlack);
    d.FillRect({-5, -7, 4000, 9000}, clWhite);
    d.FillRect({100000, 200000, 100001, 200002}, clWindowText);
    d.FrameRect({1, 2, 3, 4}, dotted);
    d.Line({5, 5}, {500, 5}, wide);
    d.Line({-3, 8}, {-300, -800}, TPen());
    d.Text({40, 50}, "Lista kodów EAN", bold, clWhite, std::nullopt);
    d.Text({41, 51}, "Zażółć gęślą jaźń", other, std::nullopt, TRect{0, 0, 10, 10});
    d.Text({42, 52}, "", bold, std::nullopt, std::nullopt);
    d.InvertFocusRect({7, 8, 9, 10});
}

TEST(DisplayList, GivesBackEveryOperationAsDrawn)
{
    RecordingDevice direct;
    DrawSample(direct);
    DisplayListDevice list(96, 96, {0, 0, 794, 1123});
    DrawSample(list);
    const std::string page = list.TakePage();
    RecordingDevice replayed;
    ReplayDisplayList(page, replayed);
    ASSERT_EQ(replayed.Operations().size(), direct.Operations().size());
    for (std::size_t i = 0; i < direct.Operations().size(); ++i)
        EXPECT_TRUE(Same(replayed.Operations()[i], direct.Operations()[i])) << "operation " << i;
    EXPECT_EQ(list.Size(), 0u) << "taking the page starts an empty one";
}

TEST(DisplayList, ABarOfASymbolTakesAFewBytes)
{
    DisplayListDevice list(96, 96, {0, 0, 794, 1123});
    for (int i = 0; i < 60; ++i)
        list.FillRect({200 + 3 * i, 400, 202 + 3 * i, 457}, clBlack);
    EXPECT_LE(list.Size(), 60u * 6u);
}

TEST(DisplayList, ABarDrawnAsARectangleIsKeptAsItsFillWithTheSamePixels)
{
    auto draw = [](TCanvas& canvas) {
        for (int i = 0; i < 10; ++i) {
            const TColor color = i % 3 ? clBlack : clWhite;
            canvas.Pen().SetColor(color);
            canvas.Brush().SetColor(color);
            canvas.Rectangle(10 + 2 * i, 10, 12 + 2 * i, 50);
        }
        // An outline in another colour than its fill stays.
        canvas.Pen().SetColor(clRed);
        canvas.Brush().SetColor(clWhite);
        canvas.Rectangle(40, 10, 60, 30);
    };
    TImageCanvas direct(80, 60);
    draw(direct);
    DisplayListDevice list(96, 96, {0, 0, 80, 60});
    TCanvas recorded(&list);
    draw(recorded);
    const std::string page = list.TakePage();
    RecordingDevice ops;
    ReplayDisplayList(page, ops);
    EXPECT_EQ(ops.Operations().size(), 10u + 2u);
    QImage replayed(80, 60, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    {
        QPainter painter(&replayed);
        PainterDevice device(&painter, 96, 96, {0, 0, 80, 60});
        ReplayDisplayList(page, device);
    }
    EXPECT_EQ(replayed, direct.Image().convertToFormat(QImage::Format_RGB32));
}

TEST(DisplayList, ADamagedPageIsRefusedNotReadPastItsEnd)
{
    DisplayListDevice list(96, 96, {0, 0, 10, 10});
    TFont font;
    list.Text({1, 1}, "tekst", font, std::nullopt, std::nullopt);
    const std::string page = list.TakePage();
    // A cut inside an operation is refused; one between operations is a
    // shorter page, without the text.
    for (std::size_t cut = 1; cut < page.size(); ++cut) {
        RecordingDevice device;
        try {
            ReplayDisplayList(page.substr(0, cut), device);
        } catch (const std::runtime_error&) {
            continue;
        }
        EXPECT_TRUE(device.Texts().empty()) << cut;
    }
    RecordingDevice device;
    EXPECT_THROW(ReplayDisplayList(std::string(1, '\x7f'), device), std::runtime_error);
}

// The descriptors of the files the process has open whose names lie in the
// folder, with the names as the system gives them ("... (deleted)" once
// removed).
std::vector<std::pair<int, QString>> OpenDescriptorsIn(const QString& folder)
{
    std::vector<std::pair<int, QString>> found;
    for (int fd = 0; fd < 4096; ++fd) {
        char target[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        const QString path = QString::fromUtf8(target, qsizetype(n));
        if (path.startsWith(folder + QLatin1Char('/')))
            found.emplace_back(fd, path);
    }
    return found;
}

QStringList OpenFilesIn(const QString& folder)
{
    QStringList found;
    for (const auto& [fd, path] : OpenDescriptorsIn(folder))
        found << path;
    return found;
}

// Whether the folder holds no file.
bool Empty(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
}

TEST(PageStore, PagesBeyondTheBoundSpillToAFileThatIsNeverLeftBehind)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());

    SmallReport r;
    std::vector<std::string> inMemory;
    {
        r.FeedRows(100);
        TQRPrinter printer;
        r.report->Prepare(printer);
        for (int page = 1; page <= printer.PageCount(); ++page)
            inMemory.push_back(printer.Pages().Page(page - 1));
        EXPECT_EQ(printer.Pages().SpilledCount(), 0);
    }
    bool leftOnDisk = false;
    QStringList open;
    {
        r.fed = 0;
        TQRPrinter printer;
        printer.Pages().SetMemoryBound(0);
        printer.OnPageFinished = [&](int) {
            leftOnDisk = leftOnDisk || !Empty(temp.path());
            open = OpenFilesIn(temp.path());
        };
        r.report->Prepare(printer);
        ASSERT_EQ(printer.PageCount(), int(inMemory.size()));
        EXPECT_EQ(printer.Pages().SpilledCount(), printer.PageCount());
        EXPECT_EQ(printer.Pages().MemoryBytes(), 0u);
        EXPECT_GT(printer.Pages().FileBytes(), 0u);
        for (int page = printer.PageCount(); page >= 1; --page)
            EXPECT_EQ(printer.Pages().Page(page - 1), inMemory[std::size_t(page - 1)]) << page;
        EXPECT_EQ(TextStrings(printer, 7).back(), "footer");
    }
    // The pages went to a file in the temporary folder that had no name
    // there any more while it was in use, and is closed with its printer object.
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open.front().endsWith(QStringLiteral("(deleted)"))) << open.front().toStdString();
    EXPECT_TRUE(OpenFilesIn(temp.path()).isEmpty());
    EXPECT_FALSE(leftOnDisk);
    EXPECT_TRUE(Empty(temp.path()));
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

// Pages smaller than a file buffer, each of its own bytes.
std::string PageOf(int index)
{
    std::string page(10000, char('a' + index % 26));
    page.replace(0, std::to_string(index).size(), std::to_string(index));
    return page;
}

// A temporary folder on a file system of 200 KB: the pages that do not fit
// are refused as they come, with the system's reason, and are neither kept
// in memory nor counted; the pages stored before them read back whole.
TEST(PageStore, APageAFullTemporaryFolderCannotTakeIsRefusedAsItComes)
{
    for (bool fullFromTheStart : {false, true}) {
        SCOPED_TRACE(fullFromTheStart ? "full from the start" : "filling up");
        SmallTmpfs fs(200 * 1024);
        SKIP_UNLESS_MOUNTED(fs);
        if (fullFromTheStart)
            fs.Fill();
        const TemporaryFolderAt temp(fs.Path());
        PageStore store;
        store.SetMemoryBound(0);
        int stored = 0;
        while (stored < 100 && store.Add(PageOf(stored)))
            ++stored;
        if (fullFromTheStart)
            EXPECT_EQ(stored, 0);
        else
            EXPECT_GT(stored, 10);
        EXPECT_LT(stored, 21) << "no more than fit in 200 KB";
        EXPECT_EQ(store.Error(), "No space left on device");
        EXPECT_EQ(store.Count(), stored);
        EXPECT_EQ(store.MemoryBytes(), 0u);
        for (int page = 0; page < stored; ++page)
            EXPECT_EQ(store.Page(page), PageOf(page)) << page;
    }
}

// A run into a printer object whose pages the temporary folder cannot take
// ends with an exception that names the page and the reason; the report is
// free for the next run.
TEST(PageStore, ARunWhosePageCannotBeStoredRaisesAndEnds)
{
    SmallTmpfs fs(200 * 1024);
    SKIP_UNLESS_MOUNTED(fs);
    fs.Fill();
    const TemporaryFolderAt temp(fs.Path());
    SmallReport r;
    r.FeedRows(100);
    TQRPrinter printer;
    printer.Pages().SetMemoryBound(1);
    try {
        r.report->Prepare(printer);
        ADD_FAILURE() << "the run went on";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot store page 1: No space left on device");
    }
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_LT(r.fed, 40) << "the run stopped at its first page";
    EXPECT_EQ(printer.Status(), TQRPrinter::mpFinished);
    EXPECT_FALSE(r.report->Busy());
}

// A page whose file can no longer be read raises instead of giving an empty
// page, for the store and for the printer object's replay and drawing.
TEST(PageStore, APageThatCannotBeReadBackRaises)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const TemporaryFolderAt at(temp.path());
    SmallReport r;
    r.FeedRows(100);
    TQRPrinter printer;
    printer.Pages().SetMemoryBound(0);
    r.report->Prepare(printer);
    ASSERT_GT(printer.PageCount(), 1);
    // The store's file is put out of reach: its descriptor now names a file
    // open for writing only.
    const auto open = OpenDescriptorsIn(temp.path());
    ASSERT_EQ(open.size(), 1u);
    const int storeFd = open.front().first;
    const int writeOnly = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(::dup2(writeOnly, storeFd), 0);
    ::close(writeOnly);
    const std::string expected = "Cannot read page 2: " + SystemErrorText(EBADF);
    try {
        printer.Pages().Page(1);
        ADD_FAILURE() << "an empty page was given";
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), expected);
    }
    RecordingDevice device;
    EXPECT_THROW(printer.ReplayPage(2, device), Exception);
    EXPECT_TRUE(device.Operations().empty());
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_THROW(printer.DrawPage(2, painter), Exception);
}

TEST(PageStore, AThreeThousandPageReportKeepsItsMemoryBounded)
{
    PageStore store;
    store.SetMemoryBound(256 * 1024);
    DisplayListDevice list(96, 96, {0, 0, 794, 1123});
    for (int page = 0; page < 3000; ++page) {
        for (int i = 0; i < 200; ++i)
            list.FillRect({i * 3, page % 500, i * 3 + 2, page % 500 + 57}, clBlack);
        list.Text({10, 10}, "Strona: " + std::to_string(page + 1), TFont(), clWhite, std::nullopt);
        ASSERT_TRUE(store.Add(list.TakePage()));
    }
    EXPECT_EQ(store.Count(), 3000);
    EXPECT_LE(store.MemoryBytes(), 256u * 1024u);
    EXPECT_GT(store.SpilledCount(), 2500);
    for (int page : {0, 1499, 2999}) {
        RecordingDevice device;
        ReplayDisplayList(store.Page(page), device);
        ASSERT_EQ(device.Texts().size(), 1u);
        EXPECT_EQ(device.Texts()[0].text, "Strona: " + std::to_string(page + 1));
        EXPECT_EQ(device.Fills().size(), 200u);
    }
    EXPECT_TRUE(store.Page(3000).empty());
    EXPECT_TRUE(store.Page(-1).empty());
}

TEST(PageStore, AStoredPageDrawsAgainOnAnyPainterAtAnyScale)
{
    SmallReport r;
    r.columnHeader->Frame().DrawBottom = true;
    r.FeedRows(3);
    TQRPrinter printer;
    r.report->Prepare(printer);
    ASSERT_EQ(printer.PageCount(), 1);
    const int lineY = printer.YPos(277 + 84.6667) - 1;
    const int left = printer.XPos(100);
    const int right = printer.XPos(1999.7);
    for (double scale : {0.5, 1.0, 2.0, 3.125}) {
        QImage image(int(printer.PaperWidth() * scale) + 1, int(printer.PaperHeight() * scale) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            printer.DrawPage(1, painter, scale);
        }
        const int y = int(lineY * scale + scale / 2);
        const int middle = int((left + right) / 2 * scale);
        EXPECT_EQ(QColor(image.pixel(middle, y)), QColor(Qt::black)) << scale;
        EXPECT_EQ(QColor(image.pixel(middle, int((lineY - 6) * scale))), QColor(Qt::white)) << scale;
        EXPECT_EQ(QColor(image.pixel(int((left - 3) * scale), y)), QColor(Qt::white)) << scale;
        EXPECT_EQ(QColor(image.pixel(int((left + 2) * scale), y)), QColor(Qt::black)) << scale;
    }
}

} // namespace
