// Keys, clicks, drags, the wheel and the scroll bar on a shown grid.
#include "GridSupport.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// One step of a key sequence played on a single grid. The state expected after a step is where the
// next one starts, so steps cannot be reordered or dropped on their own.
struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;    // current row afterwards
    // The smaller row number, whichever end is current: Shift+Up from row 2 to row 1 gives 1 and
    // 2.
    int top;    // selection afterwards
    int bottom;
};

} // namespace

TEST_F(GridFixture, KeysMoveTheCurrentRowAndShiftExtendsTheRange)
{
    Fill(100);
    const int page = grid->VisibleRowCount();
    ASSERT_GT(page, 3);
    grid->SetRow(1);
    // A key without Shift collapses the range onto the new row and makes that the anchor; with
    // Shift the anchor holds and the other end moves. PageDown from row 1 puts the anchor on 1 +
    // page, so Shift+PageUp selects 1 to 1 + page, and Shift+End then turns the range round to 1 +
    // page to 100.
    const KeyStep steps[] = {
        {Qt::Key_Down, Qt::NoModifier, 2, 2, 2},
        {Qt::Key_Down, Qt::ShiftModifier, 3, 2, 3},
        {Qt::Key_Down, Qt::ShiftModifier, 4, 2, 4},
        {Qt::Key_Up, Qt::ShiftModifier, 3, 2, 3},
        {Qt::Key_Up, Qt::ShiftModifier, 2, 2, 2},
        {Qt::Key_Up, Qt::ShiftModifier, 1, 1, 2},
        {Qt::Key_Up, Qt::NoModifier, 1, 1, 1}, // the header is not reached
        {Qt::Key_PageDown, Qt::NoModifier, 1 + page, 1 + page, 1 + page},
        {Qt::Key_PageUp, Qt::ShiftModifier, 1, 1, 1 + page},
        {Qt::Key_End, Qt::ShiftModifier, 100, 1 + page, 100}, // the anchor stays
        {Qt::Key_Home, Qt::NoModifier, 1, 1, 1},
        {Qt::Key_End, Qt::ControlModifier, 100, 100, 100},
        {Qt::Key_Down, Qt::NoModifier, 100, 100, 100},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 1, 1, 100},
        {Qt::Key_PageDown, Qt::NoModifier, 1 + page, 1 + page, 1 + page},
    };
    for (const KeyStep& step : steps) {
        // QTest::toString returns an array made with new[], which the caller has to delete.
        const std::unique_ptr<char[]> name(QTest::toString(QKeySequence(step.key | step.modifiers)));
        SCOPED_TRACE(name.get());
        QTest::keyClick(grid->Widget(), step.key, step.modifiers);
        EXPECT_EQ(grid->Row(), step.row);
        EXPECT_EQ(grid->Selection(), (TGridRect{0, step.top, 0, step.bottom}));
        EXPECT_GE(grid->Row(), grid->TopRow());
        EXPECT_LT(grid->Row(), grid->TopRow() + page);
    }
}

TEST_F(GridFixture, WithoutRangeSelectShiftOnlyMoves)
{
    Fill(10);
    // Clears one flag and keeps the other options. Shift then has nothing to extend: the key (row
    // 3 to 4) and the click (row 7) each leave a single row selected.
    grid->SetOptions(grid->Options() & ~goRangeSelect);
    grid->SetRow(3);
    QTest::keyClick(grid->Widget(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 4, 0, 4}));
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(0, 7));
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 7, 0, 7}));
}

TEST_F(GridFixture, OnKeyDownRunsFirstAndAClearedKeyIsNotNavigated)
{
    Fill(10);
    grid->SetRow(3);
    std::vector<std::pair<int, int>> seen; // key, current row when the handler ran
    // The key comes by reference, so setting it to 0 stops the grid's own handling after the
    // handler. The row is noted before any move: Down is seen at row 3 and then leads to row 4.
    grid->OnKeyDown = [&](TObject* sender, int& key, TShiftState) {
        EXPECT_EQ(sender, grid);
        seen.emplace_back(key, grid->Row());
        if (key == 38)
            key = 0;
    };
    QTest::keyClick(grid->Widget(), Qt::Key_Down);
    QTest::keyClick(grid->Widget(), Qt::Key_Up); // cleared: no move
    // Delete reaches the handler, but the grid does nothing with it: 10 rows and the header make
    // 11, and row 4 keeps its text.
    QTest::keyClick(grid->Widget(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->RowCount(), 11);
    EXPECT_EQ(grid->Cells(0, 4), "e4");
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{40, 3}, {38, 4}, {VK_DELETE, 4}}));
}

TEST_F(GridFixture, AClickSelectsARowAndShiftClickOrADragExtendsIt)
{
    Fill(20);
    FocusOther();
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 3));
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 3, 0, 3}));

    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(0, 6));
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 3, 0, 6}));
    // Row 1 lies above the anchor, so the range turns round row 3, where the plain click set it,
    // and not round row 6, where the last click landed.
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(0, 1));
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 1, 0, 3}));

    // The header row and the empty space below the columns' right edge take no click.
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 0));
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 1, 0, 3}));
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, QPoint(grid->CellRect(0, 2).Right + 5, CellCentre(0, 2).y()));
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 1, 0, 3}));

    // A drag from row 2 to row 5 with the button held.
    QTest::mousePress(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 2));
    QTest::mouseMove(grid->Widget(), CellCentre(0, 4));
    QTest::mouseMove(grid->Widget(), CellCentre(0, 5));
    QTest::mouseRelease(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 5));
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 2, 0, 5}));
    // Moving afterwards, with no button held, changes nothing.
    QTest::mouseMove(grid->Widget(), CellCentre(0, 7));
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 2, 0, 5}));
}

TEST_F(GridFixture, AClickWhoseFocusTheOtherControlKeepsSelectsNothing)
{
    // The exit handler of the control being left keeps the focus (as a field
    // that refuses an incomplete entry does): it runs once, and the grid
    // neither takes the focus nor moves its selection.
    Fill(20);
    grid->SetRow(2);
    FocusOther();
    int exits = 0;
    // Runs while the click is moving the focus to the grid. Taking it back in here must not set
    // off a second exit, hence the count of 1.
    other->OnExit = [&](TObject*) {
        ++exits;
        other->SetFocus();
    };
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 5));
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 2, 0, 2}));

    // Once the handler lets the focus go, the same click selects the row.
    other->OnExit = nullptr;
    QTest::mouseClick(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 5));
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 5, 0, 5}));
}

TEST_F(GridFixture, ADragBelowTheGridScrollsAndExtends)
{
    Fill(100);
    const int page = grid->VisibleRowCount();
    QTest::mousePress(grid->Widget(), Qt::LeftButton, {}, CellCentre(0, 2));
    // Five different points, 10 to 14 pixels under the bottom edge; the release comes at the last
    // of them. The anchor stays on row 2 while the current row follows the scrolling and ends on
    // the last whole row in view.
    for (int i = 0; i < 5; ++i)
        QTest::mouseMove(grid->Widget(), QPoint(CellCentre(0, 2).x(), grid->Height() + 10 + i));
    QTest::mouseRelease(grid->Widget(), Qt::LeftButton, {}, QPoint(CellCentre(0, 2).x(), grid->Height() + 14));
    EXPECT_GT(grid->TopRow(), 1);
    EXPECT_EQ(grid->Selection().Top, 2);
    EXPECT_EQ(grid->Selection().Bottom, grid->Row());
    EXPECT_EQ(grid->Row(), grid->TopRow() + page - 1);
}

TEST_F(GridFixture, TheWheelScrollsTheViewOnly)
{
    Fill(100);
    grid->SetRow(2);
    const QPoint at = CellCentre(0, 3);
    // Sent straight to the widget, so the scrolling is done when the call returns. A notch is 120
    // and moves three rows, down when negative: from row 1, -120 gives 4, -240 gives 10, 120 gives
    // 7, and 1200 would go 30 rows up but stops at 1, below the header.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(at), QPointF(grid->Widget()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->Widget(), &event);
    };
    wheel(-120);
    EXPECT_EQ(grid->TopRow(), 4);
    wheel(-240);
    EXPECT_EQ(grid->TopRow(), 10);
    wheel(120);
    EXPECT_EQ(grid->TopRow(), 7);
    wheel(1200);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 2, 0, 2}));
}

TEST_F(GridFixture, TheScrollBarShowsWhenRowsOverflowAndScrollsTheView)
{
    // The bar exists from the start and is merely hidden while the rows fit.
    auto* bar = grid->Widget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    Fill(3);
    Application->ProcessMessages();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(grid->GridClientWidth(), grid->Width());

    Fill(100);
    Application->ProcessMessages();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().right(), grid->Width() - 1);
    EXPECT_EQ(grid->GridClientWidth(), grid->Width() - bar->width());
    // A click in the groove below the slider pages down.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
    Application->ProcessMessages();
    EXPECT_GT(grid->TopRow(), 1);
    // Paging with the bar moves the view alone, unlike PageDown, which takes the current row
    // along.
    EXPECT_EQ(grid->Row(), 1);
    // The bar follows the view when the program scrolls.
    grid->SetRow(100);
    EXPECT_EQ(bar->value(), bar->maximum());
    // The bar counts from 0 and the rows below the header from 1, hence the offset.
    EXPECT_EQ(grid->TopRow(), 1 + bar->value());
    // The 100 rows still overflow; the setting outweighs that, and the bar goes without waiting
    // for messages.
    grid->SetScrollBars(ssNone);
    EXPECT_FALSE(bar->isVisible());
}
