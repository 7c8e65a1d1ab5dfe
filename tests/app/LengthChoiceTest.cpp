// The length choice "Długość kodu" under the keyboard and the mouse, as a
// desktop radio group: the Tab key enters it at the chosen length, the arrow
// keys move the choice, and a click anywhere on a length chooses it.
#include "MainWinSupport.h"

#include <QRadioButton>

namespace {

class LengthChoiceTest : public MainWinTest {
protected:
    QWidget* Focused() const { return QApplication::focusWidget(); }
    QRadioButton* Length(int index) const { return win->TypKoduCB->Button(index); }
    // The range start as the length change handler leaves it for a length.
    static std::string FreshStart(int index)
    {
        const int blanks[] = {4, 9, 10, 14};
        return "590 " + std::string(std::size_t(blanks[index]), ' ');
    }
    // Makes the range start differ from what the handler would set, so that
    // a run of the handler shows.
    void MarkRange() { win->Code1->SetText("123 4"); }
};

TEST_F(LengthChoiceTest, TabAndShiftTabEnterAtTheChosenLength)
{
    const struct {
        const char* name;
        TControl* from;
        Qt::Key key;
        TControl* next; // where the same key goes from the group
    } ways[] = {
        {"Tab from Wyjście", win->BitBtn6, Qt::Key_Tab, win->Code1},
        {"Shift+Tab from the range start", win->Code1, Qt::Key_Backtab, win->BitBtn6},
    };
    for (int chosen : {0, 1, 3}) {
        win->TypKoduCB->SetItemIndex(chosen);
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.name) + ", length " + std::to_string(chosen));
            Focus(w.from);
            QTest::keyClick(Focused(), w.key, w.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_EQ(Focused(), Length(chosen));
            EXPECT_EQ(win->TypKoduCB->ItemIndex(), chosen) << "entering does not change the choice";
            QTest::keyClick(Focused(), w.key, w.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_EQ(Focused(), w.next->Widget()) << "one stop for the whole group";
        }
    }
}

TEST_F(LengthChoiceTest, ArrowKeysMoveTheChoiceAndRunTheLengthChange)
{
    const struct {
        const char* name;
        Qt::Key key;
        int from;
        int to;
    } cases[] = {
        {"Right", Qt::Key_Right, 1, 2}, {"Down", Qt::Key_Down, 2, 3}, {"Left", Qt::Key_Left, 3, 2}, {"Up", Qt::Key_Up, 2, 1},
        // Past either end the choice wraps round to the other.
        {"Right", Qt::Key_Right, 3, 0}, {"Down", Qt::Key_Down, 3, 0}, {"Left", Qt::Key_Left, 0, 3}, {"Up", Qt::Key_Up, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from length " + std::to_string(c.from));
        win->TypKoduCB->SetItemIndex(c.from);
        Focus(win->Code1);
        QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(Focused(), Length(c.from));
        MarkRange();
        QTest::keyClick(Focused(), c.key);
        EXPECT_EQ(win->TypKoduCB->ItemIndex(), c.to);
        EXPECT_TRUE(Length(c.to)->isChecked());
        EXPECT_FALSE(Length(c.from)->isChecked());
        EXPECT_EQ(Focused(), Length(c.to));
        EXPECT_EQ(win->Code1->Text(), FreshStart(c.to)) << "the length change ran";
        EXPECT_EQ(win->Code2->Text(), FreshStart(c.to));
    }
    // Tab leaves from the new choice and Shift+Tab comes back to it.
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), win->Code1->Widget());
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), Length(3));
}

TEST_F(LengthChoiceTest, AClickAnywhereOnALengthChoosesIt)
{
    for (int index : {0, 2, 3, 1}) {
        QRadioButton* button = Length(index);
        const QRect area = button->rect();
        for (const QPoint& at : {QPoint(area.right() - 1, area.center().y()), QPoint(area.center().x(), area.bottom() - 1),
                                 QPoint(1, 1)}) {
            SCOPED_TRACE("length " + std::to_string(index) + " at " + std::to_string(at.x()) + "," +
                         std::to_string(at.y()));
            win->TypKoduCB->SetItemIndex(index == 0 ? 1 : 0);
            MarkRange();
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_EQ(win->TypKoduCB->ItemIndex(), index);
            EXPECT_EQ(win->Code1->Text(), FreshStart(index)) << "the length change ran";
        }
    }
}

} // namespace
