/*
 * Drives the main window's code list with keys and clicks, then checks its entries, its questions
 * and its drawing. Answers to message boxes are queued before the key or click that opens them,
 * and the record of shown boxes is reset between the cases of a table. Drawing is checked in two
 * ways: ListDrawingTest counts coloured pixels in a rendered image, while ListDrawingOpsTest lends
 * the grid's canvas a recording device and compares exact texts, offsets, colours and rectangles.
 */
#include "MainWinSupport.h"

#include "platform/graphics/PainterDevice.h"
#include "platform/graphics/RecordingDevice.h"

namespace {

class ListTest : public MainWinTest {
protected:
    // Selects rows first..last as the user does: a click, then Shift+Down.
    void SelectRows(int first, int last)
    {
        Focus(win->ListaKodow);
        win->ListaKodow->SetRow(first);
        // Each Shift+Down extends the selection by one row: rows 2 to 4 take two presses, leaving
        // row 4 current. With first equal to last no key is sent.
        for (int r = first; r < last; ++r)
            QTest::keyClick(win->ListaKodow->Widget(), Qt::Key_Down, Qt::ShiftModifier);
        const TGridRect s = win->ListaKodow->Selection();
        // A failing ASSERT leaves this helper but not the calling test, which goes on with
        // whatever is selected.
        ASSERT_EQ(s.Top, first);
        ASSERT_EQ(s.Bottom, last);
    }
    void PressDelete(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(win->ListaKodow->Widget(), Qt::Key_Delete, modifiers);
    }
};

TEST_F(ListTest, DeleteRemovesTheSelectedRows)
{
    // After a deletion the current row keeps the number of the first deleted row, limited to the
    // last row left: deleting 2 to 3 of 4 leaves row 2, now "a4", while deleting 4 to 5 of 5
    // leaves row 3. Deleting every row leaves one empty row, hence the single "" expected.
    const struct {
        const char* name;
        int entries;
        int first, last;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> left;
        int current;
    } cases[] = {
        {"rows 2 to 3 of 4", 4, 2, 3, Qt::NoModifier, {"a1", "a4"}, 2},
        {"every row", 4, 1, 4, Qt::NoModifier, {""}, 1},
        {"rows 4 to 5 of 5, row 5 current", 5, 4, 5, Qt::NoModifier, {"a1", "a2", "a3"}, 3},
        {"Shift+Delete", 3, 1, 1, Qt::ShiftModifier, {"a2", "a3"}, 1},
        {"Ctrl+Delete", 3, 3, 3, Qt::ControlModifier, {"a1", "a2"}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> entries;
        for (int i = 1; i <= c.entries; ++i)
            entries.push_back("a" + std::to_string(i));
        FillList(entries);
        SelectRows(c.first, c.last);
        boxes.Then(IDYES);
        PressDelete(c.modifiers);
        // ASSERT rather than EXPECT, because the next lines index the first shown box.
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.Shown()[0].text, "Chcesz usunąć zaznaczone kody z listy ?");
        EXPECT_EQ(boxes.Shown()[0].caption, "Usunięcie kodów");
        EXPECT_EQ(boxes.Shown()[0].flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
        EXPECT_EQ(Entries(), c.left) << c.name;
        EXPECT_EQ(win->ListaKodow->Row(), c.current) << c.name;
        const TGridRect s = win->ListaKodow->Selection();
        EXPECT_EQ(s.Top, s.Bottom) << c.name << ": the selection shrinks to the current row";
        boxes.Reset();
    }
}

TEST_F(ListTest, DeleteAnsweredNoOrOtherKeysChangeNothing)
{
    FillList({"a1", "a2", "a3"});
    SelectRows(1, 2);
    boxes.Then(IDNO);
    PressDelete();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a1", "a2", "a3"}));
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Insert, Qt::Key_A})
        QTest::keyClick(win->ListaKodow->Widget(), key);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a1", "a2", "a3"}));
}

TEST_F(ListTest, DeleteInTheEmptyListStillAsks)
{
    Focus(win->ListaKodow);
    boxes.Then(IDYES);
    PressDelete();
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // Two rows are the header and one blank row, the form an empty list takes.
    EXPECT_EQ(win->ListaKodow->RowCount(), 2);
    EXPECT_EQ(win->ListaKodow->Cells(0, 1), "");
}

TEST_F(ListTest, NewListAsksOnlyAboutUnsavedResults)
{
    ScriptedSaveDialogs dialogs;
    // Answering No or Yes empties the list, even when the save dialog after Yes is cancelled;
    // Cancel alone keeps the entries. Where nothing is unsaved, no question comes and the list is
    // emptied at once.
    const struct {
        const char* name;
        int unsaved;
        std::vector<int> answers; // to the question, then to what follows
        bool dialogShown;
        bool emptied;
    } cases[] = {
        {"nothing unsaved", 0, {}, false, true},
        {"No", 1, {IDNO}, false, true},
        {"Cancel", 1, {IDCANCEL}, false, false},
        {"Yes, dialog cancelled", 1, {IDYES}, true, true},
    };
    for (const auto& c : cases) {
        FillList({"a1", "a2"});
        win->SetTag(c.unsaved);
        for (int a : c.answers)
            boxes.Then(a);
        // An empty optional scripts the user cancelling the save dialog.
        if (c.dialogShown)
            dialogs.Then(std::nullopt);
        Click(win->BitBtn4);
        EXPECT_EQ(boxes.Shown().size(), c.answers.size()) << c.name;
        if (!c.answers.empty()) {
            EXPECT_EQ(boxes.Shown()[0].text, "Poprzednie wyniki nie zostały zapisane.\nChcesz zapisać je teraz ?");
            EXPECT_EQ(boxes.Shown()[0].caption, "Zapis");
            EXPECT_EQ(boxes.Shown()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1);
        }
        const std::vector<std::string> expected = c.emptied ? std::vector<std::string>{""} : std::vector<std::string>{"a1", "a2"};
        EXPECT_EQ(Entries(), expected) << c.name;
        // The mark stays at 1 even where the list was emptied, so each case sets the tag afresh
        // above.
        EXPECT_EQ(win->ResultsUnsaved(), c.unsaved) << c.name << ": only a successful save clears it";
        boxes.Reset();
    }
    // Counted over the whole table: the Yes case alone reaches the dialog.
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

// ---- drawing ---------------------------------------------------------------

bool IsRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
// The margins admit the blended edge pixels of smoothed text. Pure navy, 0,0,128, passes since 128
// exceeds 0 + 40; white fails because its red is not below 120.
bool IsNavyish(QRgb p) { return qBlue(p) > qRed(p) + 40 && qRed(p) < 120 && qGreen(p) < 120; }
bool IsWhite(QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240; }

class ListDrawingTest : public ListTest {
protected:
    QImage Render()
    {
        win->ListaKodow->PaintNow();
        // The deep copy keeps the picture unchanged if the grid is painted again.
        return win->ListaKodow->SurfaceImage().copy();
    }
    int Width(const std::string& text)
    {
        // The canvas is there for measuring alone, so its size does not matter; it must carry the
        // grid's font for the widths to match the drawn text.
        TImageCanvas measure(10, 10);
        measure.Font() = win->ListaKodow->Font();
        return measure.TextWidth(text);
    }
    // Counts pixels of a kind in columns [x0, x1) of a row's cell.
    int Count(const QImage& image, int row, int x0, int x1, bool (*kind)(QRgb))
    {
        // The column range is cut to the cell, so a caller may pass one wider than the row without
        // counting pixels outside it.
        const TRect r = win->ListaKodow->CellRect(0, row);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = std::max(x0, r.Left); x < std::min(x1, r.Right); ++x)
                n += kind(image.pixel(x, y));
        return n;
    }
};

TEST_F(ListDrawingTest, PlainEntryShowsItsCheckDigitInRed)
{
    FillList({"590 123412345 7", "590 1234 4"});
    Focus(win->Code1); // the grid without the focus: row 1 selected, not focused
    win->ListaKodow->SetRow(1);
    const QImage image = Render();
    for (int row : {1, 2}) {
        const std::string entry = win->ListaKodow->Cells(0, row);
        // An entry's text begins one pixel inside the cell, so the measured widths are added from
        // there.
        const int left = win->ListaKodow->CellRect(0, row).Left + 1;
        // The entry is split before its last character: "590 1234 4" gives "590 1234 ", which must
        // hold no red, and "4", which must.
        const int split = left + Width(entry.substr(0, entry.size() - 1));
        EXPECT_GT(Count(image, row, split, split + Width(entry.substr(entry.size() - 1)), IsRed), 3) << row;
        EXPECT_EQ(Count(image, row, left, split, IsRed), 0) << row;
        // selected row 1 in white on the highlight colour, row 2 in navy
        EXPECT_GT(Count(image, row, left, split, row == 1 ? IsWhite : IsNavyish), 10) << row;
    }
}

TEST_F(ListDrawingTest, VariableQuantityEntryShowsItsDisplayText)
{
    FillList({"27 1234  614685  1"});
    Focus(win->Code1);
    win->ListaKodow->SetRow(1);
    const QImage image = Render();
    const int left = win->ListaKodow->CellRect(0, 1).Left + 1;
    // "27 1234 6 14685 1": one space between the groups, both check digits red.
    const int c0 = left + Width("27 1234 "), c1 = c0 + Width("6");
    // Measured as one prefix from the start of the text, including the blank before the last
    // digit, so that the range begins where that digit does.
    const int k0 = left + Width("27 1234 6 14685 "), k1 = k0 + Width("1");
    EXPECT_GT(Count(image, 1, c0, c1, IsRed), 3);
    EXPECT_GT(Count(image, 1, k0, k1, IsRed), 3);
    EXPECT_EQ(Count(image, 1, left, c0, IsRed), 0);
    EXPECT_EQ(Count(image, 1, c1, k0, IsRed), 0);
}

TEST_F(ListDrawingTest, HeaderAndEmptyRow)
{
    const QImage image = Render();
    const TRect header = win->ListaKodow->CellRect(0, 0);
    EXPECT_GT(Count(image, 0, header.Left, header.Left + Width("Lista kodów") + 2, IsNavyish), 10);
    // The width of 400 is merely an upper bound, as Count stops at the cell's right edge.
    EXPECT_EQ(Count(image, 1, 0, 400, IsRed), 0) << "the empty row shows only its background";
}

// ---- drawing operations ----------------------------------------------------

// The grid painted once onto a recording device: what each cell's handler
// drew, as texts and focus rectangles. The recording device measures every
// character 6 pixels wide in the grid's 13-pixel font.
class ListDrawingOpsTest : public ListTest {
protected:
    // One text as drawn: x is its offset from the cell's left edge, and clipped tells that it was
    // written with the whole cell as its rectangle. The defaulted comparison lets whole vectors of
    // runs be compared.
    struct Run {
        std::string text;
        int x;
        TColor color;
        bool clipped;
        friend bool operator==(const Run&, const Run&) = default;
    };
    static constexpr int kChar = 6;

    void Record()
    {
        TCanvas& canvas = win->ListaKodow->Canvas();
        // The grid's own device is kept and put back after the paint, so that later painting goes
        // to its surface again.
        CanvasDevice* own = canvas.Device();
        recording.Clear();
        canvas.SetDevice(&recording);
        win->ListaKodow->PaintNow();
        canvas.SetDevice(own);
    }
    // The texts written in a row's cell other than the grid's own text.
    std::vector<Run> Runs(int row) const
    {
        const TRect cell = win->ListaKodow->CellRect(0, row);
        std::vector<Run> runs;
        for (const auto& op : recording.Texts()) {
            // The grid's own text is told by three marks together: the whole cell as rectangle, an
            // offset of 2, and the stored entry. The handler's first text has the same rectangle
            // but offset 1; the header's has offset 2 but another rectangle, so both are kept.
            const bool own = op.rect == cell && op.cell.X == cell.Left + 2 && op.text == win->ListaKodow->Cells(0, row);
            if (own || op.cell.Y < cell.Top || op.cell.Y >= cell.Bottom)
                continue;
            EXPECT_EQ(op.cell.Y, cell.Top + 2) << op.text;
            runs.push_back({op.text, op.cell.X - cell.Left, op.font.Color(), op.rect == cell});
        }
        return runs;
    }
    // The background the handler's first text filled the cell with.
    std::optional<TColor> Background(int row) const
    {
        const TRect cell = win->ListaKodow->CellRect(0, row);
        const auto& ops = recording.Operations();
        std::optional<TColor> fill;
        // A fill counts when it covers the cell and the very next operation is a text at offset 1;
        // the last such pair wins. The bound i + 1 keeps the look ahead inside the list, and
        // without a match the result stays empty.
        for (std::size_t i = 0; i + 1 < ops.size(); ++i)
            if (ops[i].kind == RecordingDevice::Operation::Kind::Fill && ops[i].rect == cell &&
                ops[i + 1].kind == RecordingDevice::Operation::Kind::Text && ops[i + 1].cell.X == cell.Left + 1)
                fill = ops[i].color;
        return fill;
    }
    std::vector<TRect> FocusRects() const
    {
        std::vector<TRect> rects;
        for (const auto& op : recording.Operations())
            if (op.kind == RecordingDevice::Operation::Kind::FocusRect)
                rects.push_back(op.rect);
        // The rectangles stay in drawing order, which the comparisons rely on: the handler's
        // first, then the grid's.
        return rects;
    }

    RecordingDevice recording;
};

TEST_F(ListDrawingOpsTest, RunsStartWhereThePartBeforeThemEnds)
{
    FillList({"590 123412345 7", "27 1234  614685  1", ""});
    Focus(win->Code1); // row 1 current and selected, the grid without the focus
    win->ListaKodow->SetRow(1);
    Record();
    EXPECT_EQ(Runs(0), (std::vector<Run>{{"Lista kodów", 2, clNavy, false}}));
    // "590 123412345 " has 14 characters, so the check digit starts at 1 + 14 * 6 = 85.
    EXPECT_EQ(Runs(1), (std::vector<Run>{{"590 123412345 ", 1, clWhite, true}, {"7", 1 + 14 * kChar, clRed, false}}));
    EXPECT_EQ(Background(1), clHighlight);
    // "27 1234 6 14685 1": one space between the groups.
    EXPECT_EQ(Runs(2), (std::vector<Run>{{"27 1234 ", 1, clNavy, true},
                                         {"6", 1 + 8 * kChar, clRed, false},
                                         {" 14685 ", 1 + 9 * kChar, clNavy, false},
                                         {"1", 1 + 16 * kChar, clRed, false}}));
    EXPECT_EQ(Background(2), clWindow);
    EXPECT_EQ(Runs(3), (std::vector<Run>{{"", 1, clNavy, true}})) << "the empty row: its background alone";
    EXPECT_TRUE(FocusRects().empty()) << "no focus rectangle without the keyboard focus";
}

TEST_F(ListDrawingOpsTest, FocusRectanglesOfTheCurrentRowAndOfTheSelection)
{
    FillList({"a1", "a2", "a3", "a4"});
    const TRect row2 = win->ListaKodow->CellRect(0, 2);
    const TRect row4 = win->ListaKodow->CellRect(0, 4);

    // One row: the handler's rectangle and the grid's coincide and cancel out.
    SelectRows(2, 2);
    Record();
    EXPECT_EQ(FocusRects(), (std::vector<TRect>{row2, row2}));
    EXPECT_EQ(Runs(2).front().color, clWhite);

    // A range: the handler's around the current row, the grid's around the range.
    SelectRows(2, 4);
    Record();
    // Shift+Down has made row 4 current, so the handler's rectangle is there, while the grid's
    // runs from the top of row 2 to the bottom of row 4.
    EXPECT_EQ(FocusRects(), (std::vector<TRect>{row4, {row2.Left, row2.Top, row4.Right, row4.Bottom}}));
    for (int row : {2, 3, 4})
        EXPECT_EQ(Runs(row).front().color, clWhite) << row;
    EXPECT_EQ(Runs(1).front().color, clNavy);
}

} // namespace
