/*
 * Drives the main window through the fixture's win and boxes, and pins down its first state, tab
 * order, layout, fonts, close question, Enter handling and help calls. Message boxes are answered
 * from a script: a test queues an answer with boxes.Then or boxes.ThenDo before the action that
 * raises the box, then reads what was asked from boxes.Shown. Loops end each pass with
 * boxes.Reset, since every pass expects to count exactly one box. HelpTest puts a recorder in
 * place of the help viewer before the window is set up, so its tests examine a list of requests.
 */
#include "MainWinSupport.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

namespace {

using StartupTest = MainWinTest;

// Nothing is pressed or typed before these checks, so a changed start value shows up here first.
// The other tests build on this state, above all on the empty list and the two disabled buttons.
TEST_F(StartupTest, WindowStartsInItsInitialState)
{
    EXPECT_EQ(win->Caption(), "Obliczanie cyfry kontrolnej dla kodów EAN");
    EXPECT_EQ(win->Widget()->width(), 360);
    EXPECT_EQ(win->Widget()->height(), 437);
    EXPECT_EQ(win->Widget()->minimumSize(), win->Widget()->maximumSize()) << "the frame cannot be resized";
    EXPECT_EQ(win->HelpContext(), 100);
    // The index below counts from 0, so 1 selects "13" among these items.
    EXPECT_EQ(win->TypKoduCB->Items(), (std::vector<std::string>{"8", "13", "14", "18"}));
    EXPECT_EQ(win->TypKoduCB->ItemIndex(), 1);
    EXPECT_EQ(win->TypKoduCB->Caption(), " Długość kodu ");
    // Unfilled positions read as blanks and belong to the text: "27     " has the same seven
    // characters as the filled "27 1234".
    EXPECT_EQ(win->Code1->Text(), "590          ");
    EXPECT_EQ(win->Code2->Text(), "590          ");
    EXPECT_EQ(win->Code3->Text(), "27     ");
    EXPECT_EQ(win->Code4->Text(), "     ");
    EXPECT_EQ(win->Code3a->Text(), "");
    EXPECT_EQ(win->Code4a->Text(), "");
    // An empty list still has two rows, row 0 and a blank row 1. Code that counts entries must not
    // take this blank row for a code; the first code added goes into it.
    EXPECT_EQ(win->ListaKodow->RowCount(), 2);
    EXPECT_EQ(win->ListaKodow->Cells(0, 1), "");
    EXPECT_FALSE(win->BitBtn2->Enabled());
    EXPECT_FALSE(win->BitBtn3->Enabled());
    EXPECT_FALSE(win->PB1->Widget()->isVisible());
    EXPECT_EQ(win->ResultsUnsaved(), 0);
    EXPECT_EQ(win->RunActive(), 0);
    // The list type is spelled out because the pointers are of different classes, and a bare
    // braced list would give the loop no common type to deduce.
    for (TControl* c : std::initializer_list<TControl*>{win->BitBtn1, win->BitBtn4, win->BitBtn5, win->BitBtn6, win->BitBtn7,
                                                         win->Code1, win->Code2, win->Code3, win->Code4, win->ListaKodow})
        EXPECT_TRUE(c->Enabled()) << c->Name();
}

TEST_F(StartupTest, ButtonsBeforeTheFirstRunCannotBePressed)
{
    Click(win->BitBtn2); // no save dialog, no message: nothing scripted
    Click(win->BitBtn3);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Presses Tab once per expected name and records which control holds the focus after each press.
// Both lists end with the name they begin with, so they also prove that the cycle closes: 12
// presses with the two buttons disabled, 14 with them enabled.
TEST_F(StartupTest, TabMovesThroughTheControlsInOrder)
{
    // Filled fields for goods of variable quantity, so that leaving Code4 asks nothing.
    win->Code3->SetText("27 1234");
    win->Code4->SetText("14685");
    const struct {
        const char* name;
        // Applied straight to BitBtn2 and BitBtn3, which gives the state after a run without
        // making one.
        bool savingEnabled;
        std::vector<std::string> order;
    } cases[] = {
        // Disabled buttons are passed over; the red fields pass the focus on.
        {"before the first run", false,
         {"TypKoduCB", "Code1", "Code2", "BitBtn4", "BitBtn1", "ListaKodow", "Code3", "Code4", "BitBtn5", "BitBtn7",
          "BitBtn6", "TypKoduCB"}},
        {"after a run", true,
         {"TypKoduCB", "Code1", "Code2", "BitBtn4", "BitBtn1", "BitBtn2", "BitBtn3", "ListaKodow", "Code3", "Code4",
          "BitBtn5", "BitBtn7", "BitBtn6", "TypKoduCB"}},
    };
    for (const auto& c : cases) {
        win->BitBtn2->SetEnabled(c.savingEnabled);
        win->BitBtn3->SetEnabled(c.savingEnabled);
        // BitBtn6 is the last stop before the wrap, so the first Tab must land on TypKoduCB in
        // both cases.
        Focus(win->BitBtn6);
        std::vector<std::string> order;
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            // The key goes to whichever widget has the focus at that moment, as it would from a
            // keyboard; a fixed target would not follow the moves.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.push_back(TControl::FromWidget(QApplication::focusWidget())->Name());
        }
        EXPECT_EQ(order, c.order) << c.name;
    }
}

// Mostly compares edges with each other instead of with fixed positions, so controls may shift a
// little as long as their arrangement holds.
TEST_F(StartupTest, LayoutFollowsTheArrangement)
{
    // bottom and right name the first pixel past a control. A strict comparison with the next
    // control's edge therefore demands a gap of at least one pixel, while EXPECT_LE lets the two
    // touch.
    auto bottom = [](const TControl* c) { return c->Top() + c->Height(); };
    auto right = [](const TControl* c) { return c->Left() + c->Width(); };
    // Halving drops a remainder, and a label, a field and a button differ in height, so middles
    // are compared with a tolerance of 2 pixels.
    auto middle = [](const TControl* c) { return c->Top() + c->Height() / 2; };
    TMainWin& w = *win;

    // Top to bottom: the length, the start, the progress bar, the end, the list.
    EXPECT_LE(w.TypKoduCB->Left(), 8);
    EXPECT_GE(right(w.TypKoduCB), 352);
    EXPECT_LT(bottom(w.TypKoduCB), w.Code1->Top());
    EXPECT_LT(bottom(w.Code1), w.PB1->Top());
    EXPECT_LT(bottom(w.PB1), w.Code2->Top());
    EXPECT_GE(w.PB1->Width(), 300) << "the progress bar lies across the window";
    EXPECT_LT(bottom(w.Code2), w.ListaKodow->Top());
    EXPECT_NEAR(middle(w.Label2), middle(w.Code1), 2);
    EXPECT_NEAR(middle(w.Label3), middle(w.Code2), 2);

    // The button column right of the list, "Nowa lista" level with its top.
    EXPECT_EQ(w.BitBtn4->Top(), w.ListaKodow->Top());
    const std::vector<TBitBtn*> column{w.BitBtn4, w.BitBtn1, w.BitBtn2, w.BitBtn3};
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_GT(column[i]->Left(), right(w.ListaKodow)) << column[i]->Name();
        if (i > 0) {
            EXPECT_LT(bottom(column[i - 1]), column[i]->Top()) << column[i]->Name();
        }
        if (column[i] != w.BitBtn1) {
            EXPECT_GT(w.BitBtn1->Height(), column[i]->Height()) << "Generuj is the taller one";
        }
    }

    // Below the list: the label, then one row of fields and "Dodaj kod", then help and exit.
    EXPECT_LT(bottom(w.ListaKodow), w.Label1->Top());
    const std::vector<TControl*> row{w.Code3, w.Code3a, w.Code4, w.Code4a, w.BitBtn5};
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_LT(bottom(w.Label1), row[i]->Top()) << row[i]->Name();
        EXPECT_NEAR(middle(row[i]), middle(w.Code3), 2) << row[i]->Name();
        if (i > 0) {
            EXPECT_LE(right(row[i - 1]), row[i]->Left()) << row[i]->Name();
        }
    }
    EXPECT_EQ(w.Code3a->Width(), 30);
    EXPECT_EQ(w.Code4a->Width(), 30);
    for (TControl* c : {static_cast<TControl*>(w.BitBtn7), static_cast<TControl*>(w.BitBtn6)})
        EXPECT_LT(bottom(w.BitBtn5), c->Top()) << c->Name();
    EXPECT_LT(right(w.BitBtn7), w.BitBtn6->Left());

    // Nothing outside the client area or on top of another control, and no
    // caption cut short.
    w.PB1->SetVisible(true);
    // The progress bar has just been made visible so that it takes part in the checks below;
    // hidden controls are left out of the list.
    std::vector<TControl*> shown;
    for (int i = 0; i < w.ControlCount(); ++i)
        if (w.Controls(i)->Visible())
            shown.push_back(w.Controls(i));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QRect a = shown[i]->Widget()->geometry();
        EXPECT_TRUE(QRect(0, 0, 360, 437).contains(a)) << shown[i]->Name();
        // Starting at i + 1 tests each pair once and keeps a control from being compared with
        // itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(a.intersects(shown[j]->Widget()->geometry())) << shown[i]->Name() << " / " << shown[j]->Name();
        if (auto* b = dynamic_cast<TBitBtn*>(shown[i])) {
            // The size hint is the width Qt wants for the caption and icon; a button narrower than
            // that would cut its text.
            EXPECT_LE(b->Button()->sizeHint().width(), b->Width()) << b->Name();
        }
    }
}

TEST_F(StartupTest, FontsOfTheWindowAndItsControls)
{
    auto expectFont = [](const TControl* c, int height, TColor color, bool bold) {
        EXPECT_EQ(c->Font().Name(), "MS Sans Serif") << c->Name();
        EXPECT_EQ(c->Font().Height(), height) << c->Name();
        EXPECT_EQ(c->Font().Color(), color) << c->Name();
        EXPECT_EQ(c->Font().Style().Contains(fsBold), bold) << c->Name();
    };
    // 8 points at 96 pixels per inch: an em of 11 pixels.
    expectFont(win.get(), -11, clWindowText, false);
    for (TControl* c : std::initializer_list<TControl*>{win->TypKoduCB, win->Label1, win->Label2, win->Label3, win->BitBtn1,
                                                         win->BitBtn2, win->BitBtn3, win->BitBtn4, win->BitBtn5, win->BitBtn6,
                                                         win->BitBtn7})
        expectFont(c, -11, clNavy, true);
    for (TControl* c : std::initializer_list<TControl*>{win->Code1, win->Code2, win->Code3, win->Code4})
        expectFont(c, -11, clWindowText, false);
    // 10 points at the same resolution: 10 x 96 / 72 = 13.33, rounded to an em of 13 pixels. The
    // minus sign marks an em height, not a cell height.
    expectFont(win->ListaKodow, -13, clNavy, true);
    expectFont(win->Code3a, -13, clRed, true);
    expectFont(win->Code4a, -13, clRed, true);
}

// The close question, answered by the user.
struct ClosePath {
    const char* name;
    // Takes the window as a parameter because the table is built once, while the window belongs to
    // the running test. Only lambdas without captures convert to this pointer type.
    void (*close)(TMainWin&);
};

// The first entry closes the native window, the last calls the program's own method. QTest
// delivers Alt+F4 straight to the widget, with no window system to turn it into a close, so the
// window has to react to the key itself.
const ClosePath kClosePaths[] = {
    {"close box", [](TMainWin& w) { w.Widget()->windowHandle()->close(); }},
    {"Alt+F4", [](TMainWin& w) { QTest::keyClick(w.Widget(), Qt::Key_F4, Qt::AltModifier); }},
    {"Wyjście", [](TMainWin& w) { QTest::mouseClick(w.BitBtn6->Widget(), Qt::LeftButton); }},
    {"Close()", [](TMainWin& w) { w.Close(); }},
};

TEST_F(StartupTest, EveryClosePathAsksAndNoKeepsTheWindowOpen)
{
    for (const ClosePath& path : kClosePaths) {
        boxes.Then(IDNO);
        path.close(*win);
        // Must be an ASSERT: the lines below call back(), which is undefined on an empty vector.
        ASSERT_EQ(boxes.Shown().size(), 1u) << path.name;
        EXPECT_EQ(boxes.Shown().back().text, "Chcesz zakończyć pracę z programem ?");
        EXPECT_EQ(boxes.Shown().back().caption, "Koniec ?");
        // MB_DEFBUTTON2 makes the second button, No, the default; EnterAtTheCloseQuestionAnswersNo
        // depends on it.
        EXPECT_EQ(boxes.Shown().back().flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_TRUE(win->Widget()->isVisible()) << path.name;
        boxes.Reset();
    }
}

TEST_F(StartupTest, YesClosesTheWindowEvenWithResultsUnsaved)
{
    for (const ClosePath& path : kClosePaths) {
        // The previous pass closed the window. Closing only hides it, so the same object can be
        // shown again for the next path.
        win->Show();
        win->SetTag(1); // results unsaved: still only the one question
        boxes.Then(IDYES);
        path.close(*win);
        EXPECT_EQ(boxes.Shown().size(), 1u) << path.name;
        EXPECT_FALSE(win->Widget()->isVisible()) << path.name;
        boxes.Reset();
    }
}

TEST_F(StartupTest, EnterAtTheCloseQuestionAnswersNo)
{
    int answer = 0;
    // ThenDo hands over the real box instead of a ready answer, so the default button itself
    // decides the result.
    boxes.ThenDo([&](const MessageBoxRequest&, QMessageBox& box) {
        // Has to be queued before exec, which blocks in an event loop of its own. The zero timer
        // fires inside that loop, when the box is already open to take the key.
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
        box.exec();
        answer = MessageBoxResult(box);
        return answer;
    });
    win->Close();
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(win->Widget()->isVisible());
}

TEST_F(StartupTest, EnterOnAFocusedButtonPressesIt)
{
    // The range includes both ends: 345, 346 and 347 give the 3 codes named in the question.
    win->Code1->SetText("590 123412345");
    win->Code2->SetText("590 123412347");
    const struct {
        TControl* button;
        // The main Enter key arrives as Key_Return, the one on the number pad as Key_Enter with
        // the keypad modifier. Both have to press the button.
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* question;
    } cases[] = {
        {win->BitBtn1, Qt::Key_Return, Qt::NoModifier, "Liczba kodów do wygenerowania jest równa: 3\nChcesz wygenerować ?"},
        {win->BitBtn1, Qt::Key_Enter, Qt::KeypadModifier, "Liczba kodów do wygenerowania jest równa: 3\nChcesz wygenerować ?"},
        {win->BitBtn6, Qt::Key_Return, Qt::NoModifier, "Chcesz zakończyć pracę z programem ?"},
        {win->BitBtn6, Qt::Key_Enter, Qt::KeypadModifier, "Chcesz zakończyć pracę z programem ?"},
    };
    for (const auto& c : cases) {
        Focus(c.button);
        ASSERT_EQ(QApplication::focusWidget(), c.button->Widget()) << c.button->Name();
        // No keeps a run from starting and the window from closing, so the next case finds the
        // same state.
        boxes.Then(IDNO);
        QTest::keyClick(c.button->Widget(), c.key, c.modifiers);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.button->Name() << " " << c.key;
        EXPECT_EQ(boxes.Shown()[0].text, c.question) << c.button->Name() << " " << c.key;
        EXPECT_EQ(win->RunActive(), 0);
        EXPECT_TRUE(win->Widget()->isVisible());
        boxes.Reset();
    }
    // The single empty string is the blank row 1: the declined runs added no codes.
    EXPECT_EQ(Entries(), (std::vector<std::string>{""}));

    // In a field Enter presses nothing: the window has no default button.
    Focus(win->Code1);
    QTest::keyClick(win->Code1->Widget(), Qt::Key_Return);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Sets up the surroundings before the window and takes them down after it, in reverse order, so
// the recorder and the foreign folder are in place for the window's whole life.
class HelpTest : public MainWinTest {
protected:
    void SetUp() override
    {
        // Started from another folder: help still comes from beside the executable.
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // The recorder writes into requests through a plain pointer, so TearDown has to remove it
        // before this fixture and its vector are destroyed.
        Application->SetHelpViewer(std::make_unique<RecordingHelp>(&requests));
        MainWinTest::SetUp();
    }
    void TearDown() override
    {
        MainWinTest::TearDown();
        Application->SetHelpViewer(nullptr);
        // The current folder belongs to the whole process. It is put back here, before folder's
        // destructor deletes the directory, so that later tests do not start in a folder that is
        // gone.
        QDir::setCurrent(previous);
    }
    std::string ExpectedFile() const
    {
        // Built from the folder of the executable, so it stays the same although SetUp changed the
        // current folder.
        return (QCoreApplication::applicationDirPath() + QStringLiteral("/QV.HLP")).toStdString();
    }

    QTemporaryDir folder;
    QString previous;
    std::vector<RecordingHelp::Request> requests;
};

TEST_F(HelpTest, HelpButtonOpensContext100)
{
    Click(win->BitBtn7);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].context, 100);
    EXPECT_EQ(requests[0].file, ExpectedFile());
}

TEST_F(HelpTest, F1AnywhereOpensContext100)
{
    // One F1 press per control, so the four controls must leave exactly four requests.
    for (TControl* c : std::initializer_list<TControl*>{win->Code1, win->ListaKodow, win->BitBtn1, win->Code4}) {
        Focus(c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    }
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.context, 100);
        EXPECT_EQ(r.file, ExpectedFile());
    }
}

} // namespace
