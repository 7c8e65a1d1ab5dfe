// OnEnter and OnExit: they follow the focus from one control of a window to
// another, and a message box shown from them does not fire them again.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/Responders.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// When the window that showed a message box is active again: at once, as the
// box closes, or only later (a desktop may take its time).
enum class Reactivation { AtOnce, Later };

class FocusTest : public ::testing::TestWithParam<Reactivation> {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        for (int i = 0; i < 3; ++i) {
            auto* edit = NewComponent<TEdit>(form.get());
            edit->SetName("E" + std::to_string(i));
            edit->SetParent(form.get());
            edit->SetBounds(10, 10 + 30 * i, 100, 22);
            edit->SetTabOrder(i);
            edit->OnEnter = [this](TObject* s) { log.push_back("enter " + static_cast<TEdit*>(s)->Name()); };
            edit->OnExit = [this](TObject* s) { log.push_back("exit " + static_cast<TEdit*>(s)->Name()); };
            edits.push_back(edit);
        }
        form->ApplyTabOrder();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
        edits[0]->SetFocus();
        log.clear();
    }

    // The real box, answered by the Return key (its default button).
    int PressReturn(QMessageBox& box)
    {
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
        box.exec();
        if (GetParam() == Reactivation::AtOnce)
            Reactivate();
        return MessageBoxResult(box);
    }
    void Reactivate()
    {
        form->Widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form->Widget()));
    }
    // E0's exit handler shows a box, then moves the focus to E<to> (none: -1).
    void BoxOnExit(int to)
    {
        edits[0]->OnExit = [this, to](TObject*) {
            log.push_back("exit E0");
            Application->MessageBox("Błędna długość kodu !", "Błędny kod", MB_OK);
            if (to >= 0)
                edits[std::size_t(to)]->SetFocus();
        };
        boxes.ThenDo([this](const MessageBoxRequest&, QMessageBox& box) { return PressReturn(box); });
    }

    std::unique_ptr<TForm> form;
    std::vector<TEdit*> edits;
    Log log;
    ScriptedMessageBoxes boxes;
};

TEST_P(FocusTest, TabFiresExitThenEnter)
{
    QTest::keyClick(edits[0]->Widget(), Qt::Key_Tab);
    EXPECT_EQ(log, (Log{"exit E0", "enter E1"}));
    EXPECT_TRUE(edits[1]->Focused());
}

TEST_P(FocusTest, AMessageBoxShownOnExitFiresNothingMoreWhenItCloses)
{
    BoxOnExit(-1);
    QTest::keyClick(edits[0]->Widget(), Qt::Key_Tab);
    Reactivate();
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(log, (Log{"exit E0", "enter E1"}));
    EXPECT_TRUE(edits[1]->Focused());
}

TEST_P(FocusTest, AControlTheFocusOnlyPassedThroughIsNeitherEnteredNorLeft)
{
    // The exit handler refuses the move with a box and sends the focus back
    // (or on to a third control): the control clicked never had it.
    const struct {
        int to;
        Log log;
    } cases[] = {{0, {"exit E0"}}, {2, {"exit E0", "enter E2"}}};
    for (const auto& c : cases) {
        BoxOnExit(c.to);
        QTest::mouseClick(edits[1]->Widget(), Qt::LeftButton);
        Reactivate();
        EXPECT_EQ(log, c.log) << "to E" << c.to;
        EXPECT_TRUE(edits[std::size_t(c.to)]->Focused()) << "to E" << c.to;

        // From there on the focus moves as usual.
        edits[0]->OnExit = [this](TObject*) { log.push_back("exit E0"); };
        log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const std::string from = "E" + std::to_string(c.to), to = "E" + std::to_string((c.to + 1) % 3);
        EXPECT_EQ(log, (Log{"exit " + from, "enter " + to}));
        edits[0]->SetFocus();
        log.clear();
        boxes.Reset();
    }
}

TEST_P(FocusTest, AButtonWhoseFocusAnExitHandlerRefusesDoesNotClick)
{
    auto* button = NewComponent<TBitBtn>(form.get());
    button->SetParent(form.get());
    button->SetBounds(150, 10, 100, 25);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    BoxOnExit(0);
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    Reactivate();
    EXPECT_EQ(log, (Log{"exit E0"}));
    EXPECT_EQ(boxes.Shown().size(), 1u) << "one message, from the exit handler only";
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(edits[0]->Focused());

    // A handler that lets the focus go lets the click through.
    edits[0]->OnExit = nullptr;
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->Focused());
}

INSTANTIATE_TEST_SUITE_P(Reactivated, FocusTest, ::testing::Values(Reactivation::AtOnce, Reactivation::Later),
                         [](const auto& info) { return info.param == Reactivation::AtOnce ? "AtOnce" : "Later"; });

} // namespace
