// Moving and resizing a barcode control with real mouse events on a shown
// form.
#include "BarcodeSupport.h"

#include "platform/ui/ExtCtrls.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kLeft = 100;
constexpr int kTop = 80;

// Each test gets a fresh form with the barcode at (100, 80), 131 wide and 57 high. Points sent to
// Widget() are relative to the control, points sent to Window() are relative to the form, and
// bounds are in form coordinates, so kLeft and kTop must be added when going from the first to the
// others.
class MouseEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        f_ = std::make_unique<BarcodeOnForm>(131, 57, kLeft, kTop);
        // Navy differs from the white of the band and from the black RenderParent() fills with, so
        // a pixel check can tell background, band and unpainted area apart.
        f_->form->SetColor(clNavy);
        f_->form->Show();
        // A fatal failure here keeps the test body from running. Window() also depends on the form
        // having been shown, since windowHandle() is null until the native window exists.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f_->form->Widget()));
        f_->barcode->SetBarCodeType(EAN);
        f_->barcode->SetText("590123412345");
    }
    void TearDown() override { f_.reset(); }

    TQRBarcode& Barcode() { return *f_->barcode; }
    QWidget* Widget() { return f_->barcode->Widget(); }
    QWindow* Window() { return f_->form->Widget()->windowHandle(); }

    // Both points are relative to the control as it stood at the press. That works because the
    // control keeps its place until the release; if it moved along with the mouse, the same point
    // would mean another place on the form.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Widget(), button, {}, from);
        QTest::mouseMove(Widget(), to);
        QTest::mouseRelease(Widget(), button, {}, to);
    }

    TRect Bounds() { return Bounds(Barcode()); }
    // Right and bottom are exclusive: left plus width, top plus height. The start bounds are
    // therefore (100, 80, 231, 137).
    static TRect Bounds(const TControl& c) { return Rect(c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()); }

    // The form as it paints itself, without its child controls.
    QImage RenderParent()
    {
        QImage image(f_->form->Widget()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        // The flags leave out DrawChildren, so the barcode can't cover the band, and the checks
        // see what lies on the form beneath it.
        f_->form->Widget()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }

    std::unique_ptr<BarcodeOnForm> f_;
};

const TRect kStart = Rect(kLeft, kTop, kLeft + 131, kTop + 57);

} // namespace

TEST_F(MouseEditing, ZonesGiveTheirCursorAndGrabTheirEdges)
{
    // The points 125 against 124 and 51 against 50 pin the inner border of the right and bottom
    // zones: the last 6 pixels of 131 and of 57 resize, one pixel further in moves the whole
    // control. A zone takes only the part of the drag that its edges use. At {125, 30} the drag by
    // (10, 5) moves the right edge from 231 to 241 and the 5 is dropped.
    const struct {
        QPoint at;
        TCursor cursor;
        Qt::CursorShape shape;
        TRect after; // a drag by (10, 5) from there
    } cases[] = {
        {{1, 1}, crSizeNWSE, Qt::SizeFDiagCursor, Rect(kLeft + 10, kTop + 5, kLeft + 131, kTop + 57)},
        {{125, 30}, crSizeWE, Qt::SizeHorCursor, Rect(kLeft, kTop, kLeft + 141, kTop + 57)},
        {{124, 30}, crArrow, Qt::ArrowCursor, Rect(kLeft + 10, kTop + 5, kLeft + 141, kTop + 62)},
        {{60, 51}, crSizeNS, Qt::SizeVerCursor, Rect(kLeft, kTop, kLeft + 131, kTop + 62)},
        {{60, 50}, crArrow, Qt::ArrowCursor, Rect(kLeft + 10, kTop + 5, kLeft + 141, kTop + 62)},
        {{60, 2}, crSizeNS, Qt::SizeVerCursor, Rect(kLeft, kTop + 5, kLeft + 131, kTop + 57)},
        {{2, 30}, crSizeWE, Qt::SizeHorCursor, Rect(kLeft + 10, kTop, kLeft + 131, kTop + 57)},
        {{1, 55}, crSizeNESW, Qt::SizeBDiagCursor, Rect(kLeft + 10, kTop, kLeft + 131, kTop + 62)},
        {{129, 1}, crSizeNESW, Qt::SizeBDiagCursor, Rect(kLeft, kTop + 5, kLeft + 141, kTop + 57)},
        {{129, 55}, crSizeNWSE, Qt::SizeFDiagCursor, Rect(kLeft, kTop, kLeft + 141, kTop + 62)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        // The drag of the case before has moved or resized the control, and the points are only
        // right for the start size.
        Barcode().SetBounds(kLeft, kTop, 131, 57);
        // Hovering over the control, no button held.
        QTest::mouseMove(Window(), QPoint(kLeft, kTop) + c.at);
        // Checked on both levels: the control's own cursor value and the shape that Qt shows for
        // it.
        EXPECT_EQ(Barcode().Cursor(), c.cursor);
        EXPECT_EQ(Widget()->cursor().shape(), c.shape);
        Drag(c.at, c.at + QPoint(10, 5));
        EXPECT_EQ(Bounds(), c.after);
    }
}

TEST_F(MouseEditing, CornerDragMovesTwoEdges)
{
    Drag({1, 1}, {11, 6});
    EXPECT_EQ(Barcode().Left(), kLeft + 10);
    EXPECT_EQ(Barcode().Top(), kTop + 5);
    // The right and bottom edges stay put, so what the left and top edges move inwards is lost
    // from the size: 121 by 52 remain.
    EXPECT_EQ(Barcode().Width(), 131 - 10);
    EXPECT_EQ(Barcode().Height(), 57 - 5);
    EXPECT_TRUE(Barcode().Visible());
}

TEST_F(MouseEditing, AnyButtonMovesTheWholeControl)
{
    int expectedLeft = kLeft;
    // The drags add up, as the bounds aren't reset: left goes from 100 to 120, 140 and 160. The
    // press point is relative to the control, so it hits the middle each time.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        Drag({60, 30}, {80, 30}, button);
        expectedLeft += 20;
        EXPECT_EQ(Bounds(), Rect(expectedLeft, kTop, expectedLeft + 131, kTop + 57)) << button;
    }
}

TEST_F(MouseEditing, TheMouseIsFollowedOutsideTheControlUntilTheRelease)
{
    // Through the window, as the desktop delivers them: the press on the
    // control, the moves and the release far outside it.
    const QPoint press(kLeft + 129, kTop + 30); // right edge
    QTest::mousePress(Window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(Window(), press + QPoint(150, 100));
    QTest::mouseMove(Window(), QPoint(5, 5));
    QTest::mouseMove(Window(), press + QPoint(60, -70));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, press + QPoint(60, -70));
    // Only the last position counts, measured from the press: (60, -70). The right edge takes the
    // 60, going from 231 to 291, and ignores the -70. The detours to (150, 100) and to (5, 5)
    // leave no trace.
    EXPECT_EQ(Bounds(), Rect(kLeft, kTop, kLeft + 131 + 60, kTop + 57));
}

TEST_F(MouseEditing, BackAtThePressPointTheStartBoundsReturn)
{
    // x = 128 lies in the right zone. The moves give a width of 161, then 131 - 168 = -37, then
    // 131 again, so the bounds must be worked out from the start bounds each time and not from the
    // previous step.
    QTest::mousePress(Widget(), Qt::LeftButton, {}, {128, 30});
    QTest::mouseMove(Widget(), {158, 30});
    QTest::mouseMove(Widget(), {-40, 200});
    QTest::mouseMove(Widget(), {128, 30});
    // The band is back on the start bounds...
    const QImage band = RenderParent();
    EXPECT_TRUE(AllPixels(band, {kStart.Left, kStart.Top - 0, kStart.Right, kStart.Top + 2}, clWhite));
    EXPECT_TRUE(AllPixels(band, {kStart.Right - 2, kStart.Top, kStart.Right, kStart.Bottom}, clWhite));
    EXPECT_TRUE(AllPixels(band, {kStart.Right + 20, kStart.Top, kStart.Right + 40, kStart.Top + 2}, clNavy))
        << "the band at the wider bounds is erased";
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, {128, 30});
    // ... and so is the control.
    EXPECT_EQ(Bounds(), kStart);
}

TEST_F(MouseEditing, BoundsOfEightPixelsOrLessAreNotApplied)
{
    // The limit holds for width and height separately. Dragging the left edge by 123 leaves 131 -
    // 123 = 8 and is refused although the height is still 57; 122 and 48 leave 9 by 9, the
    // smallest size accepted here.
    const struct {
        QPoint from, to;
        TRect after;
    } cases[] = {
        {{1, 30}, {150, 30}, kStart},                                          // left edge past the right one
        {{1, 30}, {1 + 123, 30}, kStart},                                      // exactly 8 wide
        {{60, 1}, {60, 1 + 49}, kStart},                                       // exactly 8 high
        {{1, 1}, {1 + 122, 1 + 48}, Rect(kLeft + 122, kTop + 48, kLeft + 131, kTop + 57)}, // 9 x 9
    };
    for (const auto& c : cases) {
        Barcode().SetBounds(kLeft, kTop, 131, 57);
        QTest::mousePress(Widget(), Qt::LeftButton, {}, c.from);
        QTest::mouseMove(Widget(), c.to);
        if (c.after == kStart) {
            // No band is drawn for such bounds.
            const QImage parent = RenderParent();
            EXPECT_TRUE(AllPixels(parent, {0, 0, parent.width(), kTop}, clNavy));
        }
        QTest::mouseRelease(Widget(), Qt::LeftButton, {}, c.to);
        EXPECT_EQ(Bounds(), c.after);
    }
}

TEST_F(MouseEditing, PressAndReleaseWithoutAMoveKeepTheBounds)
{
    // One point in each of two opposite corners and one in the middle, so both resizing and moving
    // are begun and ended without a step between them.
    for (QPoint at : {QPoint(1, 1), QPoint(60, 30), QPoint(129, 55)}) {
        QTest::mousePress(Widget(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(Widget(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Bounds(), kStart);
        EXPECT_TRUE(Barcode().Visible());
        EXPECT_TRUE(Widget()->isVisible());
    }
}

TEST_F(MouseEditing, TheBandShowsWhiteOnTheParentDuringTheDragOnly)
{
    QTest::mousePress(Widget(), Qt::LeftButton, {}, {60, 30});
    QTest::mouseMove(Widget(), {60 + 30, 30 + 40});
    // The start bounds shifted by the drag of (30, 40): (130, 120, 261, 177).
    const TRect band = Rect(kStart.Left + 30, kStart.Top + 40, kStart.Right + 30, kStart.Bottom + 40);
    QImage image = RenderParent();
    // Two pixels of white along each edge, the parent's colour inside.
    EXPECT_TRUE(AllPixels(image, {band.Left, band.Bottom - 2, band.Right, band.Bottom}, clWhite));
    EXPECT_TRUE(AllPixels(image, {band.Right - 2, band.Top, band.Right, band.Bottom}, clWhite));
    EXPECT_TRUE(AllPixels(image, {band.Left, band.Top, band.Left + 2, band.Bottom}, clWhite));
    EXPECT_TRUE(AllPixels(image, {band.Left, band.Top, band.Right, band.Top + 2}, clWhite));
    // The third row from the bottom and the column just outside the left edge are still navy,
    // which pins the band to two pixels there and to its exact place.
    EXPECT_TRUE(AllPixels(image, {band.Left + 2, band.Bottom - 3, band.Right - 2, band.Bottom - 2}, clNavy));
    EXPECT_TRUE(AllPixels(image, {band.Left - 1, band.Top, band.Left, band.Bottom}, clNavy));

    // The next move erases the band it had drawn.
    QTest::mouseMove(Widget(), {60 + 60, 30 + 40});
    image = RenderParent();
    // The band has gone 30 further right at the same height, so its bottom rows overlap the old
    // ones. Only x 130 to 160 is given up and must be navy again; 160 to 291 is white.
    EXPECT_TRUE(AllPixels(image, {band.Left, band.Bottom - 2, band.Left + 30, band.Bottom}, clNavy));
    EXPECT_TRUE(AllPixels(image, {band.Left + 30, band.Bottom - 2, band.Right + 30, band.Bottom}, clWhite));

    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, {60 + 60, 30 + 40});
    EXPECT_EQ(Bounds(), Rect(kStart.Left + 60, kStart.Top + 40, kStart.Right + 60, kStart.Bottom + 40));
    image = RenderParent();
    EXPECT_TRUE(AllPixels(image, {0, 0, image.width(), image.height()}, clNavy));
    EXPECT_EQ(RubberBandBox, nullptr);
}

TEST_F(MouseEditing, ASecondPressStartsAnewAndFreesTheEarlierBox)
{
    // The rubber-band box shows up as a component of the form, so the count reveals one that was
    // left behind.
    const int before = f_->form->ComponentCount();
    QTest::mousePress(Widget(), Qt::LeftButton, {}, {60, 30});
    QTest::mouseMove(Widget(), {70, 30});
    EXPECT_EQ(f_->form->ComponentCount(), before + 1);
    QTest::mousePress(Widget(), Qt::RightButton, {}, {70, 30});
    EXPECT_EQ(f_->form->ComponentCount(), before + 1) << "one rubber-band box at a time";
    QTest::mouseMove(Widget(), {75, 40});
    QTest::mouseRelease(Widget(), Qt::RightButton, {}, {75, 40});
    // Measured from the second press: (75, 40) - (70, 30) = (5, 10), added to the start bounds.
    // The 10 pixels of the first drag were never applied.
    EXPECT_EQ(Bounds(), Rect(kLeft + 5, kTop + 10, kLeft + 136, kTop + 67));
    EXPECT_EQ(f_->form->ComponentCount(), before);
    // The second release finds nothing in progress.
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, {90, 90});
    EXPECT_EQ(Bounds(), Rect(kLeft + 5, kTop + 10, kLeft + 136, kTop + 67));
}

TEST_F(MouseEditing, BaseHandlersRunBeforePressAndMoveAndAfterRelease)
{
    // What the control's own mouse events see tells when the base ran.
    std::vector<std::string> seen;
    // Each handler records state that the editing code changes, so the text shows which of the two
    // ran first.
    Barcode().OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        seen.push_back(RubberBandBox ? "down: box" : "down: no box");
    };
    Barcode().OnMouseMove = [&](TObject*, TShiftState, int, int) {
        seen.push_back("move: cursor " + std::to_string(int(Barcode().Cursor())));
    };
    Barcode().OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
        seen.push_back("up: left " + std::to_string(Barcode().Left()) + (RubberBandBox ? ", box" : ", no box"));
    };
    // Gives the first move a known cursor to report, different from the one the left edge sets.
    Barcode().SetCursor(crArrow);
    QTest::mouseMove(Widget(), {1, 30}); // over the left edge, no button held
    QTest::mousePress(Widget(), Qt::LeftButton, {}, {60, 30});
    QTest::mouseMove(Widget(), {80, 30});
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, {80, 30});
    // The second move still reports crSizeWE: the hover over the edge set it, and nothing has
    // replaced it by the time the handler runs. Comparing the whole list also catches an event
    // that is missing, doubled or out of order.
    const std::vector<std::string> expected{
        "move: cursor " + std::to_string(int(crArrow)), // before the cursor of the zone is set
        "down: no box",                                 // before the operation starts
        "move: cursor " + std::to_string(int(crSizeWE)),
        "up: left " + std::to_string(kLeft + 20) + ", no box", // after the bounds are applied
    };
    EXPECT_EQ(seen, expected);
}

TEST(PaintBox, DrawsOnTheParentsSurfaceInTheParentsCoordinates)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    form.SetColor(clNavy);
    auto* box = NewComponent<TPaintBox>(&form);
    box->SetParent(&form);
    box->SetBounds(20, 10, 100, 50);
    // The canvas has its origin at the box's corner, so (0, 0) on it is (20, 10) on the form, and
    // its clip ends at (120, 60) there.
    TCanvas& canvas = box->Canvas();
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 100, 50));
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(clYellow);
    canvas.Pen().SetWidth(3);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.Rectangle(90, 40, 130, 80); // beyond the box: clipped
    const QImage& surface = form.SurfaceImage();
    EXPECT_TRUE(AllPixels(surface, {20, 10, 30, 13}, clYellow));
    // The 3-pixel pen stays within the 10 by 10 rectangle, which leaves 4 by 4 pixels inside. The
    // clear brush keeps them in the form's colour.
    EXPECT_TRUE(AllPixels(surface, {23, 13, 27, 17}, clNavy)) << "outline only";
    // The second rectangle starts at (110, 50) on the form. Of its top edge only x 110 to 120 lies
    // in the box; the parts to the right and below must not reach the form.
    EXPECT_TRUE(AllPixels(surface, {110, 50, 120, 53}, clYellow));
    EXPECT_TRUE(AllPixels(surface, {120, 50, 140, 60}, clNavy));
    EXPECT_TRUE(AllPixels(surface, {110, 60, 120, 70}, clNavy));
}
