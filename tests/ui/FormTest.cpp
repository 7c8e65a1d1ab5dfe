/*
 * Exercises forms through real widgets and events: clicks and keys are sent to controls, and the
 * tests look at what the form, its modal loop and the message boxes do in answer. ShowModal blocks
 * until the form closes, so the input for it is queued with a zero timer beforehand and runs
 * inside its loop. Scripted message boxes stand in for the user wherever an exception is to be
 * reported.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/Responders.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Form, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn)
{
    ScriptedMessageBoxes boxes;
    boxes.Then(IDOK);
    TForm form(nullptr);
    auto* button = NewComponent<TBitBtn>(&form);
    button->SetParent(&form);
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        // Counted before the throw, so that the second click shows up even though its handler
        // fails as well.
        ++clicks;
        throw std::runtime_error("'x' is not a valid integer value");
    };
    form.Show();
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "'x' is not a valid integer value");
    EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(form.Widget()->isVisible());
    // The second click throws again and brings up another box, which needs an answer of its own.
    boxes.Then(IDOK);
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(Form, AnExceptionFromHelpAskedByF1IsShownToo)
{
    struct FailingHelp : HelpViewer {
        void ShowContext(const std::string&, int) override { throw std::runtime_error("no help today"); }
    };
    Application->SetHelpViewer(std::make_unique<FailingHelp>());
    ScriptedMessageBoxes boxes;
    boxes.Then(IDOK);
    TForm form(nullptr);
    form.SetHelpContext(100);
    auto* edit = NewComponent<TEdit>(&form);
    edit->SetParent(&form);
    form.Show();
    // Focus and key events depend on the window being active, so the test stops here if it is not.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_F1);
    // The viewer is removed before the assertion below, which leaves the function when it fails;
    // the application object is shared, and later tests would otherwise inherit the failing
    // viewer.
    Application->SetHelpViewer(nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "no help today");
    EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONERROR);
}

TEST(Form, ShowModalReturnsTheResultOfTheButtonThatClosedIt)
{
    TForm form(nullptr);
    auto* ok = NewComponent<TBitBtn>(&form);
    ok->SetParent(&form);
    ok->SetModalResult(mrOk);
    QTimer::singleShot(0, [&] { QTest::mouseClick(ok->Widget(), Qt::LeftButton); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.Widget()->isVisible());

    // The same form is shown a second time, so the mrOk of the first run must not survive into
    // this result.
    QTimer::singleShot(0, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel) << "closing a modal form cancels it";
}

TEST(Form, EnterPressesTheDefaultButtonAndEscapeTheCancelOne)
{
    TForm form(nullptr);
    auto* edit = NewComponent<TEdit>(&form);
    edit->SetParent(&form);
    auto* preview = NewComponent<TBitBtn>(&form);
    preview->SetParent(&form);
    preview->SetDefault(true);
    int previews = 0;
    preview->OnClick = [&](TObject*) { ++previews; };
    auto* cancel = NewComponent<TBitBtn>(&form);
    cancel->SetParent(&form);
    cancel->SetKind(bkCancel); // a cancel button by its kind
    QTimer::singleShot(0, [&] {
        edit->SetFocus();
        // Return and the keypad's Enter are different keys in Qt; both must press the default
        // button, hence two previews at the end.
        QTest::keyClick(edit->Widget(), Qt::Key_Return);
        QTest::keyClick(edit->Widget(), Qt::Key_Enter);
        EXPECT_TRUE(form.Widget()->isVisible()) << "the default button does not close the form";
        QTest::keyClick(edit->Widget(), Qt::Key_Escape);
        if (form.Widget()->isVisible())
            form.SetModalResult(mrOk); // Escape did nothing: end the loop all the same
    });
    // If Escape had not worked, the fallback above would have ended the loop with mrOk, and this
    // check would fail instead of the test hanging.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(previews, 2);
}

TEST(Form, ACloseQueryAnsweredNoKeepsAModalFormOpen)
{
    TForm form(nullptr);
    int asked = 0;
    // The first query counts to 1 and is refused, the second counts to 2 and is allowed.
    form.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    QTimer::singleShot(0, [&] {
        form.Close();
        EXPECT_TRUE(form.Widget()->isVisible());
        form.Close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
}

TEST(Form, ADialogFormIsFixedAndCentred)
{
    TForm form(nullptr);
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    form.SetBorderStyle(TFormBorderStyle::bsDialog);
    form.SetPosition(poScreenCenter);
    form.Show();
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(form.Widget()->minimumSize(), QSize(300, 200));
    EXPECT_EQ(form.Widget()->maximumSize(), QSize(300, 200));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of tolerance covers the rounding when the window and the screen area differ by an
    // odd number of pixels.
    EXPECT_LE(std::abs(form.Widget()->geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(form.Widget()->geometry().center().y() - area.center().y()), 1);
}

TEST(Form, FreeingItselfOnCloseHappensAfterTheCloseIsHandled)
{
    TComponent owner(nullptr);
    auto* form = NewComponent<TForm>(&owner);
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    form->Show();
    form->Close();
    // Close only schedules the freeing. Destroying the form at once would pull it from under the
    // handler and the close code still running; it goes when events are next processed.
    EXPECT_EQ(owner.ComponentCount(), 1) << "still there while the close is handled";
    QApplication::processEvents();
    EXPECT_EQ(owner.ComponentCount(), 0);

    // A form without an owner is left to whoever holds it.
    TForm held(nullptr);
    // This form lives on the stack, so freeing it on close would destroy it twice; caFree may only
    // hide it.
    held.OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    held.Show();
    held.Close();
    QApplication::processEvents();
    EXPECT_FALSE(held.Widget()->isVisible());
}

TEST(Form, AContainerFreedBeforeTheControlsItOwnsAndHoldsFreesThemAfterIt)
{
    // A panel owns its edit (created with the panel as owner), so the panel
    // goes first and the edit after it, taking its own widget along.
    TForm form(nullptr);
    auto* panel = NewComponent<TPanel>(&form);
    panel->SetParent(&form);
    auto* edit = NewComponent<TEdit>(panel);
    edit->SetParent(panel);
    // QPointer turns null when its widget is destroyed, so it can be examined after the edit is
    // gone, where a plain pointer would dangle.
    QPointer<QWidget> editWidget = edit->Widget();
    // The form owns just the panel, and the edit goes along as the panel's component. Both counts
    // at zero show that the form keeps no entry for the freed panel.
    form.FreeComponent(panel);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.ControlCount(), 0);
    EXPECT_TRUE(editWidget.isNull());
}

} // namespace
