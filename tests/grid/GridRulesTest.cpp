// The rules the code list relies on: what a change of the row count does to
// the current row and the selection, and what making a row current does.
#include "GridSupport.h"

#include <tuple>

namespace {

struct RowCountCase {
    const char* what;
    int rows;      // RowCount before
    int anchor;    // selection from this row...
    int current;   // ...to the current row
    int newRows;   // RowCount set to this
    int row;       // current row afterwards
    int top;       // selection afterwards
    int bottom;
};

const RowCountCase kRowCountCases[] = {
    {"shrinking past the current row makes the last row current", 6, 4, 5, 4, 3, 3, 3},
    {"the current row above the anchor, both cut off", 6, 5, 4, 4, 3, 3, 3},
    {"the current row still inside stays, the range shrinks to it", 6, 2, 4, 5, 4, 4, 4},
    {"shrinking to the empty list", 6, 1, 5, 2, 1, 1, 1},
    {"growing keeps the current row and shrinks the range", 4, 1, 3, 100002, 3, 3, 3},
    {"the same count changes nothing, the range stays", 2, 1, 1, 2, 1, 1, 1},
    {"the same count keeps a range", 6, 2, 4, 6, 4, 2, 4},
    {"a current row exactly at the new last row stays", 6, 3, 2, 3, 2, 2, 2},
};

} // namespace

TEST_F(GridFixture, RowCountKeepsTheCurrentRowWhereItCanAndShrinksTheSelection)
{
    for (const RowCountCase& c : kRowCountCases) {
        SCOPED_TRACE(c.what);
        Fill(c.rows - 1);
        grid->SetSelection({0, c.anchor, 0, c.current});
        ASSERT_EQ(grid->Row(), c.current);
        ASSERT_EQ(grid->Selection(), (TGridRect{0, std::min(c.anchor, c.current), 0, std::max(c.anchor, c.current)}));

        grid->SetRowCount(c.newRows);

        EXPECT_EQ(grid->RowCount(), c.newRows);
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Selection(), (TGridRect{0, c.top, 0, c.bottom}));
        // The current row is in view after the change.
        EXPECT_GE(grid->Row(), grid->TopRow());
        EXPECT_LT(grid->Row(), grid->TopRow() + std::max(1, grid->VisibleRowCount()));
    }
}

TEST_F(GridFixture, TheHeaderRowIsNeverCurrentNorSelected)
{
    Fill(5);
    grid->SetRow(0);
    EXPECT_EQ(grid->Row(), 1);
    grid->SetSelection({0, 0, 0, 3});
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 1, 0, 3}));
    grid->SetRow(99);
    EXPECT_EQ(grid->Row(), 5);
    // A single row left in the list: the current row is row 1, not the header.
    grid->SetRowCount(2);
    grid->SetRowCount(1000);
    grid->SetRowCount(2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Selection().Top, 1);
}

TEST_F(GridFixture, SetRowScrollsTheRowIntoViewAndSelectsItAlone)
{
    Fill(1000);
    const int page = grid->VisibleRowCount();
    ASSERT_GT(page, 3);
    grid->SetSelection({0, 1, 0, 4});

    grid->SetRow(500);
    EXPECT_EQ(grid->Row(), 500);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 500, 0, 500}));
    EXPECT_LE(grid->TopRow(), 500);
    EXPECT_GT(grid->TopRow() + page, 500);

    // Upwards the row comes in at the top; a row already in view scrolls nothing.
    grid->SetRow(20);
    EXPECT_EQ(grid->TopRow(), 20);
    grid->SetRow(22);
    EXPECT_EQ(grid->TopRow(), 20);
    grid->SetRow(1000);
    EXPECT_EQ(grid->TopRow(), 1000 - page + 1);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 1000, 0, 1000}));
}

TEST_F(GridFixture, RowsBeyondTheRowCountKeepTheirText)
{
    Fill(5);
    grid->SetRowCount(3);
    EXPECT_EQ(grid->Cells(0, 4), "e4");
    // The text out of the grid is not drawn.
    RecordDrawCalls();
    Paint();
    for (const DrawCellCall& call : calls)
        EXPECT_LT(call.row, 3);
    grid->SetRowCount(6);
    EXPECT_EQ(grid->Cells(0, 4), "e4");
    EXPECT_EQ(grid->Cells(0, 5), "e5");
    // Never written cells, and cells outside the grid, read empty.
    EXPECT_EQ(grid->Cells(0, 50), "");
    EXPECT_EQ(grid->Cells(3, 1), "");
    EXPECT_EQ(grid->Cells(-1, -1), "");
}

TEST_F(GridFixture, TopRowStaysWithinTheRows)
{
    Fill(100);
    const int page = grid->VisibleRowCount();
    grid->SetTopRow(0);
    EXPECT_EQ(grid->TopRow(), 1);
    grid->SetTopRow(10000);
    EXPECT_EQ(grid->TopRow(), 100 - page + 1);
    // Shrinking below the view pulls the top row back.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->VisibleRowCount(), 4);
}
