// What the grid draws by itself, read back from the pixels of its surface,
// and the OnDrawCell calls it makes.
#include "GridSupport.h"
#include "tests/support/PaintCounter.h"

#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <set>

namespace {

// The box of the pixels of a cell that differ from the colour behind them.
struct InkBox {
    // Starts inside out, so the first pixel found sets all four sides. Right and bottom lie one
    // past the last pixel: a single one at (7, 9) gives 7, 9, 8, 10. They are set together, so
    // right alone tells whether the box is empty.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

// Takes every pixel within r that is not of the background colour for ink, with r's right and
// bottom excluded. Grid lines and raised edges would count too, so callers pass an area without
// them.
InkBox InkIn(const QImage& image, const TRect& r, TColor background)
{
    InkBox box;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (FromQColor(QColor(image.pixel(x, y))) != Rgb(background)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// The outline is one pixel wide and lies within r: for {0, 0, 10, 5} the point (9, 4) is on it and
// (10, 4) is not. Without the inside test, distant points in line with a side would pass.
bool OnOutline(const TRect& r, int x, int y)
{
    const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    return inside && (x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1);
}

// Several rounds, since handling one event can queue another, such as a repaint, and a leftover
// would be counted for the next change.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(GridFixture, CellsAreFilledByTheirStateAndShowTheirTextAtTwoPixelsIn)
{
    Fill(5);
    grid->SetCells(0, 0, "Lista");
    grid->SetSelection({0, 2, 0, 3});
    // Takes away the focus rectangle, which would count as ink at the edge of the selected cells.
    FocusOther();
    const QImage& image = Paint();

    struct Expect { int row; TColor fill; TColor ink; };
    const Expect expected[] = {
        {0, clBtnFace, clNavy}, {1, clWindow, clNavy}, {2, clHighlight, clHighlightText},
        {3, clHighlight, clHighlightText}, {4, clWindow, clNavy}, {5, clWindow, clNavy},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE("row " + std::to_string(e.row));
        const TRect r = grid->CellRect(0, e.row);
        ASSERT_FALSE(r.IsEmpty());
        EXPECT_EQ(PixelAt(r.Right - 4, (r.Top + r.Bottom) / 2), Rgb(e.fill));
        // Inside the header's raised edge, or the whole cell.
        const TRect inner = e.row == 0 ? TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1} : r;
        const InkBox ink = InkIn(image, inner, e.fill);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, r.Left + 2);
        EXPECT_LE(ink.left, r.Left + 4);
        EXPECT_GE(ink.top, r.Top + 2);
        EXPECT_LE(ink.bottom, r.Bottom);
        // The glyphs are in the font colour the state asks for.
        bool inkColour = false;
        // Smoothed glyph edges can blend ink and fill, so one pixel of the pure ink colour is
        // enough and ends the search.
        for (int y = ink.top; y < ink.bottom && !inkColour; ++y)
            for (int x = ink.left; x < ink.right && !inkColour; ++x)
                inkColour = PixelAt(x, y) == Rgb(e.ink);
        EXPECT_TRUE(inkColour);
    }

    // Grid lines after the cells, the header's raised edge, the window colour below the rows.
    const TRect r1 = grid->CellRect(0, 1);
    // Right and Bottom of a cell are exclusive, so the pixel at them is already the grid line; the
    // + 1 further down steps past it.
    EXPECT_EQ(PixelAt(r1.Left + 5, r1.Bottom), Rgb(clSilver));
    EXPECT_EQ(PixelAt(r1.Right, r1.Top + 5), Rgb(clSilver));
    const TRect h = grid->CellRect(0, 0);
    EXPECT_EQ(PixelAt(h.Left, h.Top + 5), Rgb(clBtnHighlight));
    EXPECT_EQ(PixelAt(h.Left + 5, h.Top), Rgb(clBtnHighlight));
    EXPECT_EQ(PixelAt(h.Right - 1, h.Top + 5), Rgb(clBtnShadow));
    EXPECT_EQ(PixelAt(h.Left + 5, h.Bottom - 1), Rgb(clBtnShadow));
    const TRect last = grid->CellRect(0, 5);
    EXPECT_TRUE(InkIn(image, {0, last.Bottom + 1, grid->Width(), grid->Height()}, clWindow).Empty());
    EXPECT_TRUE(InkIn(image, {last.Right + 1, 0, grid->Width(), grid->Height()}, clWindow).Empty());
}

TEST_F(GridFixture, TextIsClippedToItsCell)
{
    // The second column gives the long text a neighbour to run into: its cell in row 2 has to stay
    // empty.
    grid->SetColCount(2);
    grid->SetDefaultColWidth(40);
    Fill(2);
    grid->SetCells(0, 2, "WWWWWWWWWWWWWWWW");
    FocusOther();
    const QImage& image = Paint();
    const TRect next = grid->CellRect(1, 2);
    EXPECT_TRUE(InkIn(image, next, clWindow).Empty());
    EXPECT_EQ(PixelAt(next.Left - 1, next.Top + 5), Rgb(clSilver));
    // Shows that the text was drawn at all; a blank cell would pass the checks above.
    EXPECT_FALSE(InkIn(image, grid->CellRect(0, 2), clWindow).Empty());
}

TEST_F(GridFixture, OnDrawCellRunsForTheRowsInViewWithTheirStates)
{
    Fill(50);
    grid->SetSelection({0, 3, 0, 5});
    RecordDrawCalls();
    Paint();

    std::set<int> rows;
    for (const DrawCellCall& call : calls) {
        SCOPED_TRACE("row " + std::to_string(call.row));
        EXPECT_TRUE(rows.insert(call.row).second) << "drawn twice";
        EXPECT_EQ(call.col, 0);
        EXPECT_EQ(call.rect, grid->CellRect(0, call.row));
        TGridDrawState want = 0;
        // The states are flags: rows 3 and 4 are selected, row 5 as the current one has gdSelected
        // and gdFocused, and the header gdFixed alone.
        if (call.row == 0) want = gdFixed;
        if (call.row >= 3 && call.row <= 5) want = gdSelected;
        if (call.row == 5) want |= gdFocused;
        EXPECT_EQ(call.state, want);
    }
    // Every row at least partly in view, and no other.
    std::set<int> inView;
    for (int r = 0; r < grid->RowCount(); ++r)
        if (!grid->CellRect(0, r).IsEmpty())
            inView.insert(r);
    EXPECT_EQ(rows, inView);
    // The view starts at row 1: if 8 whole rows fit, these are rows 1 to 8, and row 9 is the one
    // cut off.
    EXPECT_EQ(*rows.rbegin(), grid->VisibleRowCount() + 1); // the partly shown row below the last whole one

    // Without the keyboard focus no cell is focused.
    FocusOther();
    // The calls pile up from one paint to the next, and those of the first still carry gdFocused.
    calls.clear();
    Paint();
    for (const DrawCellCall& call : calls)
        EXPECT_EQ(call.state & gdFocused, 0u);
}

TEST_F(GridFixture, AHundredThousandRowsPaintOnlyTheRowsInView)
{
    Fill(100001);
    ASSERT_EQ(grid->RowCount(), 100002);
    grid->SetRow(50000);
    RecordDrawCalls();
    Paint();
    ASSERT_FALSE(calls.empty());
    // At most the header, the whole rows and one row cut off at the bottom, however many rows the
    // grid has.
    EXPECT_LE(int(calls.size()), grid->VisibleRowCount() + 2);
    EXPECT_EQ(calls.front().row, 0);
    // Starts at 1 because the first call is the header's, which stays in place while the rows
    // scroll.
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i].row, grid->TopRow());
        EXPECT_LE(calls[i].row, grid->TopRow() + grid->VisibleRowCount());
    }
    grid->SetRow(100001);
    calls.clear();
    Paint();
    EXPECT_EQ(calls.back().row, 100001);
    EXPECT_LE(int(calls.size()), grid->VisibleRowCount() + 2);
}

TEST_F(GridFixture, TheFocusRectangleSurroundsTheSelectionOnlyWhileFocused)
{
    Fill(10);
    grid->SetSelection({0, 2, 0, 4});
    FocusOther();
    const QImage unfocused = Paint().copy();
    FocusGrid();
    const QImage focused = Paint().copy();

    const TRect box{grid->CellRect(0, 2).Left, grid->CellRect(0, 2).Top, grid->CellRect(0, 4).Right,
                    grid->CellRect(0, 4).Bottom};
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(OnOutline(box, x, y)) << x << "," << y;
            }
    // A dotted line changes about every second pixel, so top and bottom together make about one
    // width; more than that needs the sides as well.
    EXPECT_GT(changed, box.Width()); // a dotted outline all round

    // Drawn by inversion: the same rectangle once more takes it away.
    grid->Canvas().DrawFocusRect(box);
    // Read without painting again: the grid still has the focus, and Paint would draw the
    // rectangle anew.
    EXPECT_EQ(grid->SurfaceImage(), unfocused);
}

TEST_F(GridFixture, AHandlersFocusRectangleCancelsTheGridsOnASingleRow)
{
    Fill(10);
    // As the code list draws: its own focus rectangle on the focused cell.
    grid->OnDrawCell = [this](TObject*, int, int, TRect rect, TGridDrawState state) {
        if (state & gdFocused)
            grid->Canvas().DrawFocusRect(rect);
    };
    // With one row selected, the handler's cell and the grid's range are the same rectangle, and
    // inverting it twice restores the pixels.
    grid->SetRow(3);
    FocusOther();
    const QImage unfocused = Paint().copy();
    FocusGrid();
    EXPECT_EQ(Paint(), unfocused);

    // With a range, the grid's rectangle surrounds the range and the handler's the current row.
    grid->SetSelection({0, 2, 0, 4});
    FocusOther();
    const QImage rangeUnfocused = Paint().copy();
    FocusGrid();
    Paint();
    grid->Canvas().DrawFocusRect({grid->CellRect(0, 2).Left, grid->CellRect(0, 2).Top, grid->CellRect(0, 4).Right,
                                  grid->CellRect(0, 4).Bottom});
    // The rectangle round the range is gone, but the handler's round row 4, the current row,
    // remains until it is inverted too.
    EXPECT_NE(grid->SurfaceImage(), rangeUnfocused);
    grid->Canvas().DrawFocusRect(grid->CellRect(0, 4));
    EXPECT_EQ(grid->SurfaceImage(), rangeUnfocused);
}

TEST_F(GridFixture, DefaultDrawingOffLeavesTheCellsToTheHandler)
{
    Fill(3);
    grid->SetCells(0, 2, "WWW");
    grid->SetDefaultDrawing(false);
    FocusOther();
    RecordDrawCalls();
    const QImage& image = Paint();
    // The header and the 3 rows still reach the handler, yet the text of row 2 must leave no ink.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(InkIn(image, grid->CellRect(0, 2), clWindow).Empty());
}

TEST_F(GridFixture, ChangesInViewRepaintTheGridAndOthersDoNot)
{
    Fill(100);
    // Lets the paints caused by filling the grid pass before counting starts.
    Settle();
    PaintCounter counter(grid->Widget());
    Settle();
    counter.count = 0;

    grid->SetCells(0, 80, "out of view");
    Settle();
    EXPECT_EQ(counter.count, 0);
    grid->SetCells(0, 2, "in view");
    Settle();
    EXPECT_GT(counter.count, 0);

    // A change only queues a repaint, and several can be merged into one, so the count is read
    // after Settle and has to be above 0 rather than exact.
    const auto repaints = [&](const char* what, const std::function<void()>& change) {
        SCOPED_TRACE(what);
        counter.count = 0;
        change();
        Settle();
        EXPECT_GT(counter.count, 0);
    };
    // Each step has to change something given the ones before: 50 rows leave room for row 20 at
    // the top, and the focus must be lost before it can be gained.
    repaints("selection", [&] { grid->SetRow(4); });
    repaints("row count", [&] { grid->SetRowCount(50); });
    repaints("scrolling", [&] { grid->SetTopRow(20); });
    repaints("focus lost", [&] { FocusOther(); });
    repaints("focus gained", [&] { FocusGrid(); });
}
