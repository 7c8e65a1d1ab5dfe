// The preview control: which pages and zooms it takes, the zoom that fits,
// and the page it shows, drawn from the page's display list at the zoom.
#include "PreviewSupport.h"
#include "ReportSupport.h"
#include "platform/ui/FormResource.h"
#include "tests/support/Responders.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A built report of three pages (14, 15 and 11 rows) in a preview control.
class QRPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        report.FeedRows(40);
        ASSERT_TRUE(report.report->Prepare(printer));
        ASSERT_EQ(printer.PageCount(), 3);
        window.preview->SetQRPrinter(&printer);
    }

    // The page as drawn straight from its display list at a scale, on white.
    QImage Reference(int page, double scale) const
    {
        QImage image(int(std::lround(printer.PaperWidth() * scale)), int(std::lround(printer.PaperHeight() * scale)),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        printer.DrawPage(page, painter, scale);
        return image;
    }

    SmallReport report;
    TQRPrinter printer;
    PreviewWindow window{600, 800};
};

TEST_F(QRPreviewTest, PageNumberTakesOnlyThePagesBuilt)
{
    TQRPreview& preview = *window.preview;
    EXPECT_EQ(preview.PageNumber(), 1);
    struct Case {
        int set;
        int expected;
    } const cases[] = {{2, 2}, {3, 3}, {4, 3}, {0, 3}, {-1, 3}, {1, 1}, {99, 1}};
    for (const Case& c : cases) {
        preview.SetPageNumber(c.set);
        EXPECT_EQ(preview.PageNumber(), c.expected) << c.set;
    }
    // Another printer object shows its own first page.
    preview.SetPageNumber(3);
    TQRPrinter other;
    report.fed = 0;
    ASSERT_TRUE(report.report->Prepare(other));
    preview.SetQRPrinter(&other);
    EXPECT_EQ(preview.PageNumber(), 1);
    EXPECT_EQ(other.PreviewControl(), &preview);
    EXPECT_EQ(printer.PreviewControl(), nullptr);
    // Without a printer object no page is taken.
    preview.SetQRPrinter(nullptr);
    preview.SetPageNumber(2);
    EXPECT_EQ(preview.PageNumber(), 1);
}

TEST_F(QRPreviewTest, ZoomTakesTwoToTwoThousandPerCent)
{
    TQRPreview& preview = *window.preview;
    EXPECT_EQ(preview.Zoom(), 100);
    struct Case {
        int set;
        int expected;
    } const cases[] = {{2, 2}, {1, 2}, {0, 2}, {-10, 2}, {2000, 2000}, {2001, 2000}, {150, 150}, {11, 11}};
    for (const Case& c : cases) {
        preview.SetZoom(c.set);
        EXPECT_EQ(preview.Zoom(), c.expected) << c.set;
    }
}

// 95 per cent of the smaller of control width / page width and control
// height / page height; A4 at 96 dpi is 794 x 1123 pixels.
TEST_F(QRPreviewTest, ZoomToFitTakesNinetyFivePerCentOfTheTighterSide)
{
    struct Case {
        int width, height;
        int expected;
    } const cases[] = {
        {794, 1123, 95},   // the page's own size
        {600, 800, 67},    // 95 * 800 / 1123 = 67.7
        {1600, 1123, 95},  // height is tighter
        {397, 2000, 47},   // width is tighter: 95 * 397 / 794 = 47.5
        {1588, 2246, 190}, // twice the page
    };
    for (const Case& c : cases) {
        window.preview->SetBounds(0, 0, c.width, c.height);
        window.preview->SetZoom(100);
        window.preview->ZoomToFit();
        EXPECT_EQ(window.preview->Zoom(), c.expected) << c.width << " x " << c.height;
    }
}

// Where the middle of the view lies on the page, as fractions of the page's
// width and height (0.5 is the page's middle; a page narrower than the view
// stands in its middle).
QPointF MiddleOnPage(const PreviewWindow& window)
{
    const TQRPreview& preview = *window.preview;
    const QSize view = window.Area()->viewport()->size();
    const int width = preview.PageWidthOnScreen();
    const int height = preview.PageHeightOnScreen();
    const int left = width < view.width() ? (view.width() - width) / 2 : -window.Area()->horizontalScrollBar()->value();
    const int top = height < view.height() ? (view.height() - height) / 2 : -window.Area()->verticalScrollBar()->value();
    return {(view.width() / 2.0 - left) / width, (view.height() / 2.0 - top) / height};
}

TEST_F(QRPreviewTest, ZoomingKeepsTheMiddleOfTheViewInPlace)
{
    TQRPreview& preview = *window.preview;
    QScrollBar* h = window.Area()->horizontalScrollBar();
    QScrollBar* v = window.Area()->verticalScrollBar();
    struct Case {
        const char* name;
        int from;
        double scrollX, scrollY; // fractions of the scroll ranges at the first zoom
        int to;
        QPointF middle; // where the middle of the view then lies on the page
    } const cases[] = {
        {"in from the fitted page", 67, 0, 0, 77, {0.5, 0.5}},
        {"far in from the fitted page", 67, 0, 0, 400, {0.5, 0.5}},
        {"in from a page scrolled to the left and down", 200, 0.25, 0.75, 300, {0, 0}},
        {"out, still wider than the view", 300, 0.6, 0.4, 250, {0, 0}},
        {"out to a page smaller than the view", 300, 0.9, 0.1, 50, {0.5, 0.5}},
    };
    for (const Case& c : cases) {
        preview.SetZoom(c.from);
        h->setValue(int(std::lround(h->maximum() * c.scrollX)));
        v->setValue(int(std::lround(v->maximum() * c.scrollY)));
        const QPointF before = MiddleOnPage(window);
        preview.SetZoom(c.to);
        ASSERT_EQ(preview.Zoom(), c.to) << c.name;
        const QPointF expected = c.middle.isNull() ? before : c.middle;
        const QPointF after = MiddleOnPage(window);
        // Within a screen pixel of the page.
        EXPECT_NEAR(after.x(), expected.x(), 1.0 / preview.PageWidthOnScreen()) << c.name;
        EXPECT_NEAR(after.y(), expected.y(), 1.0 / preview.PageHeightOnScreen()) << c.name;
    }
    // Near an edge the scroll bars stop at the page's edge.
    preview.SetZoom(200);
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    preview.SetZoom(120);
    EXPECT_EQ(h->value(), h->maximum());
    EXPECT_EQ(v->value(), v->maximum());
    preview.SetZoom(800);
    EXPECT_GT(h->value(), h->maximum() / 2) << "the right-hand part of the page stays in view";
    EXPECT_GT(v->value(), v->maximum() / 2) << "the bottom of the page stays in view";
}

// The view shows the page's display list drawn at the zoom, wherever the
// scroll bars are: text and bars as sharp as a direct drawing at that size.
TEST_F(QRPreviewTest, TheViewShowsThePageDrawnAtTheZoomWhereverItIsScrolled)
{
    struct Case {
        int page;
        int zoom;
        double scrollX, scrollY; // fractions of the scroll ranges
    } const cases[] = {
        {1, 50, 0, 0}, {2, 75, 0, 0}, {1, 100, 0, 0}, {3, 100, 0, 1}, {2, 250, 0, 0.3}, {1, 400, 0, 1}, {3, 800, 0, 0.3},
    };
    TQRPreview& preview = *window.preview;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " zoom " << c.zoom);
        preview.SetPageNumber(c.page);
        preview.SetZoom(c.zoom);
        const double scale = c.zoom / 100.0;
        const QImage reference = Reference(c.page, scale);
        QScrollBar* h = window.Area()->horizontalScrollBar();
        QScrollBar* v = window.Area()->verticalScrollBar();
        const QSize viewSize = window.Area()->viewport()->size();
        // The scroll bars reach exactly the page's edges.
        EXPECT_EQ(h->maximum(), std::max(0, reference.width() - viewSize.width()));
        EXPECT_EQ(v->maximum(), std::max(0, reference.height() - viewSize.height()));
        h->setValue(int(h->maximum() * c.scrollX));
        v->setValue(int(v->maximum() * c.scrollY));
        const QImage view = window.View();
        // A page smaller than the view stands in its middle.
        const int left = reference.width() < view.width() ? (view.width() - reference.width()) / 2 : -h->value();
        const int top = reference.height() < view.height() ? (view.height() - reference.height()) / 2 : -v->value();
        int compared = 0;
        int differing = 0;
        int dark = 0;
        for (int y = std::max(0, top); y < std::min(view.height(), top + reference.height()); ++y)
            for (int x = std::max(0, left); x < std::min(view.width(), left + reference.width()); ++x) {
                const QRgb expected = reference.pixel(x - left, y - top);
                ++compared;
                dark += qGray(expected) < 128;
                differing += std::abs(qGray(view.pixel(x, y)) - qGray(expected)) > 64;
            }
        EXPECT_GT(compared, 100000);
        EXPECT_GT(dark, 50) << "nothing drawn where the view is";
        EXPECT_LE(differing, compared / 1000) << differing << " of " << compared;
    }
}

TEST_F(QRPreviewTest, WithoutAPrinterObjectOrBeforeThePageIsBuiltNoPageIsShown)
{
    EXPECT_TRUE(window.ShowsAPage());
    window.preview->SetQRPrinter(nullptr);
    EXPECT_FALSE(window.ShowsAPage());
    TQRPrinter empty;
    window.preview->SetQRPrinter(&empty);
    EXPECT_FALSE(window.ShowsAPage());
    window.preview->SetQRPrinter(nullptr);
}

// A page that fails as it is painted does not end the program: the failure
// reaches the application's handler once, however often the view is
// painted, and the other pages show as before.
TEST_F(QRPreviewTest, APageThatFailsWhilePaintedIsReportedOnceAndTheProgramGoesOn)
{
    ASSERT_TRUE(printer.Pages().Add(std::string(1, '\x7f')));
    ScriptedMessageBoxes boxes;
    boxes.Then(IDOK);
    window.preview->SetPageNumber(4);
    ASSERT_EQ(window.preview->PageNumber(), 4);
    for (int i = 0; i < 3; ++i) {
        window.View();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "damaged page");
    EXPECT_EQ(boxes.Shown()[0].flags & MB_ICONERROR, unsigned(MB_ICONERROR));
    window.preview->SetPageNumber(1);
    EXPECT_TRUE(window.ShowsAPage());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(QRPreviewResource, TheControlIsReadFromAFormResource)
{
    TForm form(nullptr);
    int calls = 0;
    form.PublishMethod("QRPreviewPageAvailable",
                       std::function<void(TObject*, int)>([&calls](TObject*, int) { ++calls; }));
    ReadFormText(form, "object F: TForm\n"
                       "  object QRPreview: TQRPreview\n"
                       "    Left = 0\n    Top = 24\n    Width = 300\n    Height = 200\n"
                       "    PageNumber = 1\n    Zoom = 150\n"
                       "    OnPageAvailable = QRPreviewPageAvailable\n"
                       "  end\n"
                       "end\n");
    auto* preview = form.Find<TQRPreview>("QRPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Top(), 24);
    EXPECT_EQ(preview->Height(), 200);
    EXPECT_EQ(preview->Zoom(), 150);
    EXPECT_EQ(preview->PageNumber(), 1);
    ASSERT_TRUE(preview->OnPageAvailable);
    preview->OnPageAvailable(preview, 1);
    EXPECT_EQ(calls, 1);
}

} // namespace
