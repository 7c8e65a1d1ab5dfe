/*
 * Builds a fresh form for each test, with the list grid and an edit on it, and gives the tests
 * their tools for filling, focusing, painting and measuring. SetUp configures the grid first, then
 * shows the form, waits until it is active and only then focuses the grid, as focus needs an
 * active window. Painting renders into the grid's surface image, which pixel checks read
 * afterwards, while recorded draw calls collect in a vector shared with the test.
 */
#include "GridSupport.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QTest>

void GridFixture::SetUp()
{
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(40, 40, 320, 260);
    grid = NewComponent<TStringGrid>(form.get());
    grid->SetName("ListaKodow");
    grid->SetParent(form.get());
    grid->SetBounds(8, 8, 228, 198);
    grid->SetColCount(1);
    grid->SetDefaultColWidth(200);
    grid->SetFixedCols(0);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goRowSelect);
    grid->SetScrollBars(ssVertical);
    grid->Font().SetName("MS Sans Serif");
    grid->Font().SetHeight(-13);
    grid->Font().SetStyle(fsBold);
    grid->Font().SetColor(clNavy);
    grid->SetParentFont(false);
    grid->FontChanged();
    other = NewComponent<TEdit>(form.get());
    other->SetParent(form.get());
    other->SetBounds(8, 220, 100, 24);
    other->SetTabStop(true);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    QApplication::setActiveWindow(form->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    FocusGrid();
}

void GridFixture::TearDown()
{
    form.reset();
}

void GridFixture::Fill(int entries)
{
    grid->SetRowCount(entries + 1);
    // Starts at 1 because row 0 is the header. A shorter Fill does not clear what a longer one
    // wrote: text beyond the row count stays.
    for (int r = 1; r <= entries; ++r)
        grid->SetCells(0, r, "e" + std::to_string(r));
}

void GridFixture::FocusGrid()
{
    grid->SetFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(grid->Focused());
}

void GridFixture::FocusOther()
{
    other->SetFocus();
    Application->ProcessMessages();
    ASSERT_FALSE(grid->Focused());
}

const QImage& GridFixture::Paint()
{
    grid->PaintNow();
    return grid->SurfaceImage();
}

TColor GridFixture::PixelAt(int x, int y)
{
    return FromQColor(QColor(grid->SurfaceImage().pixel(x, y)));
}

void GridFixture::RecordDrawCalls()
{
    calls.clear();
    // Replaces the handler set before, and the list was just emptied, so it holds only calls made
    // from here on.
    grid->OnDrawCell = [this](TObject* sender, int col, int row, TRect rect, TGridDrawState state) {
        EXPECT_EQ(sender, grid);
        calls.push_back({col, row, rect, state});
    };
}

QPoint GridFixture::CellCentre(int col, int row) const
{
    const TRect r = grid->CellRect(col, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TColor Rgb(TColor color)
{
    return ColorToRGB(color);
}
