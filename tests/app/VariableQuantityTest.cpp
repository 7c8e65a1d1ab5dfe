/*
 * Checks the entry of codes for goods of variable quantity: a head in Code3 and five digits in
 * Code4, to which the window adds one check digit each in the red fields Code3a and Code4a. The
 * digits are worked out when the focus leaves Code4 or when BitBtn5 adds the code to the list. If
 * either field is not filled, one message appears, the focus goes to the field at fault, and list
 * and red fields stay as they were. Tests set the texts with Type, then move the focus or click to
 * start the check.
 */
#include "MainWinSupport.h"

namespace {

class VariableQuantityTest : public MainWinTest {
protected:
    // Writes the texts directly without moving the focus, so the check made on leaving Code4 is
    // started by the test's next step.
    void Type(const std::string& head, const std::string& field)
    {
        win->Code3->SetText(head);
        win->Code4->SetText(field);
    }
    std::string FocusedName() const
    {
        // The red fields and the message hand the focus on, and that may still be waiting in the
        // event queue. Without this call the name could be that of a control the focus is about to
        // leave.
        QApplication::processEvents();
        const TControl* c = TControl::FromWidget(QApplication::focusWidget());
        return c ? c->Name() : "";
    }
};

TEST_F(VariableQuantityTest, AddsTheWorkedExample)
{
    Type("27 1234", "14685");
    Click(win->BitBtn5);
    EXPECT_EQ(win->Code3a->Text(), "  6");
    EXPECT_EQ(win->Code4a->Text(), "  1");
    // The entry joins the four texts as they stand: "27 1234", "  6", "14685" and "  1". Its last
    // digit follows the EAN-13 rule: 271234614685 weighted 1, 3, 1, 3 and so on sums to 99, and 1
    // completes 100.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"27 1234  614685  1"}));
    EXPECT_EQ(win->ListaKodow->RowCount(), 2) << "the empty list's row 1 is reused";
}

TEST_F(VariableQuantityTest, AppendsBelowTheEntriesAndMakesTheNewRowCurrent)
{
    // These fill rows 1 to 3, so the two added codes land in rows 4 and 5, and row 0 brings the
    // count to 6.
    FillList({"590 123412345 7", "590 1234 4", "590 1235 1"});
    Type("27 1234", "00000");
    Click(win->BitBtn5);
    Click(win->BitBtn5); // the same code once more
    EXPECT_EQ(win->ListaKodow->RowCount(), 6);
    // With 00000 in Code4 the first check digit is 0, where 14685 gave 6 for the same head. The
    // weighted sum is then 45, so the entry ends in 5. Both additions give the same text:
    // duplicates are kept.
    EXPECT_EQ(win->ListaKodow->Cells(0, 4), "27 1234  000000  " + std::string(1, AppendCheckDigit("271 234000000").back()));
    EXPECT_EQ(win->ListaKodow->Cells(0, 5), win->ListaKodow->Cells(0, 4));
    EXPECT_EQ(win->ListaKodow->Row(), 5);
    // Adding changes neither the unsaved mark nor the buttons.
    EXPECT_EQ(win->ResultsUnsaved(), 0);
    EXPECT_FALSE(win->BitBtn2->Enabled());
    EXPECT_FALSE(win->BitBtn3->Enabled());
}

TEST_F(VariableQuantityTest, AFieldNotFilledIsRefusedWithTheFocusOnIt)
{
    const struct {
        const char* head;
        const char* field;
        // The head is tested first: when both fields are unfilled, as in the last case, the focus
        // goes to Code3.
        const char* focus;
    } cases[] = {
        {"27 12", "14685", "Code3"},   // head not filled to its end
        {"27 1234", "146", "Code4"},   // field with three digits
        {"27 1234", "", "Code4"},
        {"27 12 4", "14685", "Code3"}, // a blank inside the head
        {"27 1234", "14 85", "Code4"}, // a blank inside the field
        {" 7 1234", "14685", "Code3"},
        {"27 12", "146", "Code3"},
    };
    for (const auto& c : cases) {
        // As after a click on "Dodaj kod": the focus has left the fields.
        Type("27 1234", "14685");
        // The focus may still be in Code4 from the pass before. The valid texts are set first so
        // that leaving it raises no message, for which no answer is queued yet.
        Focus(win->BitBtn5);
        // A marker that differs from the computed digits, so an overwritten red field would be
        // noticed.
        win->Code3a->SetText("  9");
        win->Code4a->SetText("  9");
        Type(c.head, c.field);
        boxes.Then(IDOK);
        // The handler is called directly, since a mouse click would bring in focus changes of its
        // own; the one message counted below comes from the handler.
        win->BitBtn5Click(win->BitBtn5);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.head << "/" << c.field;
        EXPECT_EQ(boxes.Shown()[0].text, "Błędna długość kodu !");
        EXPECT_EQ(boxes.Shown()[0].caption, "Błędny kod");
        EXPECT_EQ(boxes.Shown()[0].flags, MB_OK);
        EXPECT_EQ(FocusedName(), c.focus) << c.head << "/" << c.field;
        EXPECT_EQ(win->ListaKodow->RowCount(), 2);
        EXPECT_EQ(win->ListaKodow->Cells(0, 1), "");
        EXPECT_EQ(win->Code3a->Text(), "  9") << "the red fields keep their texts";
        boxes.Reset();
    }
}

TEST_F(VariableQuantityTest, LeavingThePriceFieldShowsTheCheckDigits)
{
    Type("27 1234", "14685");
    // Entering Code4 first is what makes the next line a departure from it.
    Focus(win->Code4);
    Focus(win->Code3);
    EXPECT_EQ(win->Code3a->Text(), "  6");
    EXPECT_EQ(win->Code4a->Text(), "  1");
    EXPECT_EQ(win->ListaKodow->Cells(0, 1), "") << "leaving the field adds nothing";
}

TEST_F(VariableQuantityTest, ShiftTabNeverRestsInTheRedFields)
{
    Type("27 1234", "14685");
    Focus(win->BitBtn5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedName(), "BitBtn5") << "from Code4a straight back";

    Focus(win->Code4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedName(), "Code4") << "from Code3a straight back, after the test of leaving Code4";
    // The digit proves that the check on leaving Code4 ran, although the focus ended where it
    // began.
    EXPECT_EQ(win->Code3a->Text(), "  6");
}

TEST_F(VariableQuantityTest, AClickIntoARedFieldPassesTheFocusOn)
{
    Type("27 1234", "14685");
    Focus(win->Code3);
    QTest::mouseClick(win->Code3a->Widget(), Qt::LeftButton);
    EXPECT_EQ(FocusedName(), "Code4");
    // The focus leaves Code4 here too, but both fields are filled, so no message comes up and no
    // answer is needed.
    QTest::mouseClick(win->Code4a->Widget(), Qt::LeftButton);
    EXPECT_EQ(FocusedName(), "BitBtn5");
}

TEST_F(VariableQuantityTest, LeavingAnUnfilledPriceFieldAsksWhereverTheFocusGoes)
{
    const struct {
        const char* name;
        const char* head;
        void (*leave)(TMainWin&);
        const char* focus;
    } cases[] = {
        {"Tab", "27 1234", [](TMainWin&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, "Code4"},
        {"Shift+Tab", "27 1234",
         [](TMainWin&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier); }, "Code4"},
        {"a click into another field", "27 1234", [](TMainWin& w) { QTest::mouseClick(w.Code2->Widget(), Qt::LeftButton); }, "Code4"},
        {"a click into the list", "27 1234", [](TMainWin& w) { QTest::mouseClick(w.ListaKodow->Widget(), Qt::LeftButton); }, "Code4"},
        // The press that the message took the focus back from adds nothing.
        {"a click on Dodaj kod", "27 1234", [](TMainWin& w) { QTest::mouseClick(w.BitBtn5->Widget(), Qt::LeftButton); }, "Code4"},
        {"Tab, head unfilled", "27 12", [](TMainWin&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, "Code3"},
    };
    for (const auto& c : cases) {
        Type(c.head, "");
        Focus(win->Code4);
        boxes.Then(IDOK);
        c.leave(*win);
        // Exactly one message per departure. For the click on BitBtn5 this also shows that the
        // button did not add a second one after the field's own.
        EXPECT_EQ(boxes.Shown().size(), 1u) << c.name;
        EXPECT_EQ(FocusedName(), c.focus) << c.name;
        // The red fields were still empty and stay so: no digits are written when the check fails.
        EXPECT_EQ(win->Code3a->Text(), "") << c.name;
        EXPECT_EQ(win->ListaKodow->Cells(0, 1), "") << c.name;
        boxes.Reset();
    }
}

} // namespace
