// Windows as the forms ask for them: aligned controls, frames, placement,
// modal showing beside windows opened from the modal form, keyboard
// accelerators of buttons.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormResource.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Shows real forms and compares the widgets behind them with what was asked for: layout, frame,
// first placement, modal input and Alt keys. ShowModal blocks its caller, so the modal tests queue
// their steps on zero timers beforehand, and these run inside the message loops that the dialog
// and its button handler start. A step that must happen during a blocking click is therefore
// queued before that click. ModalTest holds the three windows and the counters those steps share.
QRect Geometry(const TControl* c) { return c->Widget()->geometry(); }

// A click that comes through the window system, as the user's does, so that
// a window a modal one blocks does not get it.
void UserClick(const TControl* c)
{
    QWidget* w = c->Widget();
    // The handle exists only once the native window has been created, so the control's form must
    // have been shown before.
    QWindow* window = w->window()->windowHandle();
    // The event goes to the top-level window, so the control's centre is carried over from its own
    // coordinates through the screen's to the window's.
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(w->mapToGlobal(w->rect().center())));
}

TEST(Align, ABarAlongTheTopAndAControlFillingTheRestFollowTheParentsSize)
{
    TForm form(nullptr);
    ReadFormText(form, R"(object Okno: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Bar: TPanel
    Left = 10
    Top = 10
    Width = 50
    Height = 24
    Align = alTop
  end
  object Rest: TPanel
    Left = 0
    Top = 100
    Width = 20
    Height = 20
    Align = alClient
  end
  object Free: TPanel
    Left = 30
    Top = 40
    Width = 20
    Height = 20
  end
end
)");
    auto* bar = form.Find<TPanel>("Bar");
    auto* rest = form.Find<TPanel>("Rest");
    auto* free = form.Find<TPanel>("Free");
    ASSERT_TRUE(bar && rest && free);
    EXPECT_EQ(bar->Align(), alTop);
    EXPECT_EQ(rest->Align(), alClient);
    EXPECT_EQ(free->Align(), alNone);

    // The bar takes its height off the top and the rest gets what remains: 300 - 24 = 276. At a
    // form height of 20 the bar keeps its 24 and the rest ends at height 0, not at -4. A hidden
    // bar takes no room, so the rest starts at 0.
    const struct {
        int width, height;
        bool barShown;
        QRect bar, rest;
    } cases[] = {
        {400, 300, true, {0, 0, 400, 24}, {0, 24, 400, 276}},
        {640, 480, true, {0, 0, 640, 24}, {0, 24, 640, 456}},
        {200, 20, true, {0, 0, 200, 24}, {0, 24, 200, 0}},
        {640, 480, false, {0, 0, 640, 24}, {0, 0, 640, 480}},
    };
    // One form goes through all the cases, so each starts from the size and visibility the last
    // one left.
    for (const auto& c : cases) {
        bar->SetVisible(c.barShown);
        form.SetWidth(c.width);
        form.SetHeight(c.height);
        if (c.barShown) {
            EXPECT_EQ(Geometry(bar), c.bar) << c.width << "x" << c.height;
        }
        EXPECT_EQ(Geometry(rest), c.rest) << c.width << "x" << c.height << (c.barShown ? "" : " without the bar");
        EXPECT_EQ(Geometry(free), QRect(30, 40, 20, 20)) << "a control not aligned stays where it was put";
    }

    // A taller bar pushes the rest down.
    bar->SetVisible(true);
    // The form is still 640 by 480 from the last case, which leaves 480 - 40 = 440 for the rest.
    bar->SetHeight(40);
    EXPECT_EQ(Geometry(rest), QRect(0, 40, 640, 440));
}

TEST(Frames, ToolWindowsHaveASmallFrameAndOnlyTheSizeableOnesResize)
{
    const struct {
        TFormBorderStyle style;
        bool tool;
        bool fixed;
    } cases[] = {
        {TFormBorderStyle::bsSizeToolWin, true, false},
        {TFormBorderStyle::bsToolWindow, true, true},
        {TFormBorderStyle::bsDialog, false, true},
        {TFormBorderStyle::bsSizeable, false, false},
    };
    for (const auto& c : cases) {
        TForm form(nullptr);
        form.SetBorderStyle(c.style);
        form.SetClientWidth(375);
        form.SetClientHeight(80);
        const Qt::WindowFlags flags = form.Widget()->windowFlags();
        // The window type is a value inside the mask and not a single bit: Qt::Tool shares bits
        // with Qt::Dialog, so testing flags & Qt::Tool alone would take a dialog for a tool
        // window.
        EXPECT_EQ((flags & Qt::WindowType_Mask) == Qt::Tool, c.tool) << int(c.style);
        // Equal minimum and maximum sizes are what keeps a Qt widget from being resized. The
        // client size is set after the border style, so a fixed form must still take on the new
        // size.
        EXPECT_EQ(form.Widget()->minimumSize() == form.Widget()->maximumSize(), c.fixed) << int(c.style);
        EXPECT_EQ(form.Widget()->size(), QSize(375, 80)) << int(c.style);
    }
}

TEST(Placement, CentredOrMaximizedWhenFirstShown)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TForm form(nullptr);
        form.SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
        form.SetClientWidth(375);
        form.SetClientHeight(80);
        form.SetPosition(poScreenCenter);
        form.Show();
        // Halving an odd width such as 375 rounds, so the centres may differ by a pixel or two.
        EXPECT_LE(std::abs(form.Widget()->geometry().center().x() - area.center().x()), 2);
        EXPECT_LE(std::abs(form.Widget()->geometry().center().y() - area.center().y()), 2);
    }
    {
        TForm form(nullptr);
        form.SetClientWidth(734);
        form.SetClientHeight(480);
        form.SetPosition(poDefault);
        form.SetWindowState(wsMaximized);
        form.Show();
        // The window system may apply the maximized size only after Show returns, so the geometry
        // is read once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
        EXPECT_TRUE(form.Widget()->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(form.Widget()->frameGeometry(), area) << "the whole work area";
    }
}

// A main window with a button, and a dialog that opens a further window from
// a handler letting messages run, as a preview does.
class ModalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.SetClientWidth(300);
        main.SetClientHeight(200);
        mainButton = NewComponent<TBitBtn>(&main);
        mainButton->SetParent(&main);
        mainButton->SetBounds(10, 10, 100, 25);
        mainButton->OnClick = [this](TObject*) { ++mainClicks; };
        main.Show();
        QApplication::setActiveWindow(main.Widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.Widget()));

        dialog.SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
        open = NewComponent<TBitBtn>(&dialog);
        open->SetParent(&dialog);
        open->SetBounds(10, 10, 100, 25);
        // The click on this button does not return until the further window closes, which keeps
        // the dialog's handler on the stack while other messages are handled.
        open->OnClick = [this](TObject*) {
            // Shows the further window and lets messages run until it closes.
            other.Show();
            QEventLoop loop;
            other.OnClose = [&](TObject*, TCloseAction&) { loop.quit(); };
            loop.exec();
            // The close handler refers to the local loop, which is gone once this function
            // returns; a later close must not reach it.
            other.OnClose = nullptr;
            handlerReturned = true;
        };
        cancel = NewComponent<TBitBtn>(&dialog);
        cancel->SetParent(&dialog);
        cancel->SetBounds(120, 10, 100, 25);
        cancel->SetKind(bkCancel);

        otherButton = NewComponent<TBitBtn>(&other);
        otherButton->SetParent(&other);
        otherButton->SetBounds(10, 10, 100, 25);
        otherButton->OnClick = [this](TObject*) { ++otherClicks; };
    }

public:
    // Public because the close functions in a test's table reach these through a ModalTest
    // reference, which protected access would not allow from the derived test class.
    TForm main{nullptr};
    TForm dialog{nullptr};
    TForm other{nullptr};
    TBitBtn* mainButton = nullptr;
    TBitBtn* open = nullptr;
    TBitBtn* cancel = nullptr;
    TBitBtn* otherButton = nullptr;
    int mainClicks = 0;
    int otherClicks = 0;
    bool handlerReturned = false;
};

TEST_F(ModalTest, TheWindowItWasOpenedFromWaitsWhileAWindowOpenedFromItWorks)
{
    // Runs once ShowModal below has started its loop, when the dialog already blocks the main
    // window.
    QTimer::singleShot(0, [&] {
        UserClick(mainButton);
        EXPECT_EQ(mainClicks, 0) << "the main window takes no input";
        // Queued before the click on the open button, since that click blocks: this step then runs
        // in the loop of the button's handler, with the further window showing.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(other.Widget()->isVisible());
            UserClick(otherButton);
            EXPECT_EQ(otherClicks, 1) << "the window opened from the dialog works";
            UserClick(mainButton);
            EXPECT_EQ(mainClicks, 0);
            other.Close();
            // Queued, not clicked here, because this code still runs inside the handler's loop and
            // has to return before that loop can end.
            QTimer::singleShot(0, [&] { QTest::mouseClick(cancel->Widget(), Qt::LeftButton); });
        });
        QTest::mouseClick(open->Widget(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_TRUE(handlerReturned);
    UserClick(mainButton);
    EXPECT_EQ(mainClicks, 1) << "the main window works again";
}

TEST_F(ModalTest, ACloseAskedForWhileTheDialogsHandlerLetsMessagesRunWaitsForIt)
{
    const struct {
        const char* name;
        std::function<void(ModalTest&)> close;
    } cases[] = {
        {"Escape", [](ModalTest& t) { QTest::keyClick(t.dialog.Widget(), Qt::Key_Escape); }},
        {"the cancel button", [](ModalTest& t) { QTest::mouseClick(t.cancel->Widget(), Qt::LeftButton); }},
        {"the close box", [](ModalTest& t) { t.dialog.Widget()->windowHandle()->close(); }},
    };
    for (const auto& c : cases) {
        // The fixture serves all three cases, so the flag from the one before must be cleared.
        handlerReturned = false;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                c.close(*this);
                // Gives the requested close every chance to take effect before the visibility is
                // read; a dialog that closed too early would be seen here.
                QApplication::processEvents();
                stayedOpen = dialog.Widget()->isVisible() && other.Widget()->isVisible();
                // Ends the handler's loop. Nothing asks the dialog to close again, so ShowModal
                // returns only if the earlier request was kept until the handler was done.
                other.Close();
            });
            QTest::mouseClick(open->Widget(), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.ShowModal(), mrCancel) << c.name;
        EXPECT_TRUE(stayedOpen) << c.name << ": the dialog stays while its handler runs";
        EXPECT_TRUE(handlerReturned) << c.name;
        EXPECT_FALSE(dialog.Widget()->isVisible()) << c.name;
    }
}

TEST(Form, AFormFreeingItselfWaitsForItsOwnHandlerThatLetsMessagesRun)
{
    // Owns the form, so its component count tells whether the form still exists: 1 while it does,
    // 0 once it is freed.
    TComponent owner(nullptr);
    auto* form = NewComponent<TForm>(&owner);
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    auto* print = NewComponent<TBitBtn>(form);
    print->SetParent(form);
    int countWhileRunning = -1;
    print->OnClick = [&](TObject*) {
        // Like a print with its progress window: messages run meanwhile,
        // and the window is closed by one of them.
        QTimer::singleShot(0, [form] { form->Close(); });
        // One round may only run the queued close; the further rounds would also carry out a free
        // that did not wait for the handler.
        for (int i = 0; i < 20; ++i)
            Application->ProcessMessages();
        countWhileRunning = owner.ComponentCount();
    };
    form->Show();
    QTest::mouseClick(print->Widget(), Qt::LeftButton);
    EXPECT_EQ(countWhileRunning, 1) << "not freed under its own running handler";
    // The free itself comes through messages, and after this the form and print pointers must not
    // be used.
    QApplication::processEvents();
    EXPECT_EQ(owner.ComponentCount(), 0) << "freed once the handler has returned";
}

TEST(Accelerators, AltAndTheMarkedLetterPressTheButton)
{
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(100);
    std::vector<std::string> pressed;
    const char* captions[] = {"&Drukuj", "P&owiększ", "Po&mniejsz", "&Następna strona"};
    for (int i = 0; i < 4; ++i) {
        auto* b = NewComponent<TBitBtn>(&form);
        b->SetParent(&form);
        b->SetBounds(i * 100, 0, 100, 25);
        b->SetCaption(captions[i]);
        // The button pointer is captured by value, as the loop variable ends with each round,
        // while the list is shared by all four buttons.
        b->OnClick = [&pressed, b](TObject*) { pressed.push_back(b->Caption()); };
    }
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    const struct {
        Qt::Key key;
        const char* caption;
    } cases[] = {{Qt::Key_D, "&Drukuj"}, {Qt::Key_O, "P&owiększ"}, {Qt::Key_M, "Po&mniejsz"}, {Qt::Key_N, "&Następna strona"}};
    for (const auto& c : cases) {
        pressed.clear();
        QTest::keyClick(form.Widget(), c.key, Qt::AltModifier);
        // The button shows itself pressed for a moment, as a click would.
        static_cast<void>(QTest::qWaitFor([&] { return !pressed.empty(); }, 2000));
        // Comparing the whole list also catches a second press or another button answering the
        // same key.
        EXPECT_EQ(pressed, std::vector<std::string>{c.caption}) << c.caption;
    }
    pressed.clear();
    QTest::keyClick(form.Widget(), Qt::Key_P, Qt::AltModifier); // marks no button here
    // A press arrives with a delay, so an immediate look would find the list empty even if a
    // button had taken the key. P begins two of the captions, but the marked letters there are O
    // and M.
    QTest::qWait(300);
    EXPECT_TRUE(pressed.empty());
}

} // namespace
