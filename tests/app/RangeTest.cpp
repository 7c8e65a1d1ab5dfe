/*
 * Drives the main window through runs that fill the list with consecutive codes, from the checks
 * on both ends of the range to a cancel halfway. A test queues the answers to the coming message
 * boxes, sets the fields, starts the run and then compares the list, the fields and the boxes
 * shown. The start blocks until the run ends, so whatever must happen inside it is put on a zero
 * timer beforehand and fires when the run lets events through. Row 0 of the list is a header: n
 * codes give a row count of n + 1, and an empty list still counts 2.
 */
#include "MainWinSupport.h"
#include "tests/support/PaintCounter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <deque>
#include <functional>
#include <memory>

namespace {

// Answers in boxes are used in the order they were queued, so each test queues them before the
// call that raises the boxes. Generate returns only once the run is over.
class RangeTest : public MainWinTest {
protected:
    // Chooses a length (0..3 for 8, 13, 14, 18 digits) and types both ends.
    void SetRange(int lengthIndex, const std::string& from, const std::string& to)
    {
        // The length goes first: choosing one puts both fields back to "590", which would wipe
        // ends entered before it.
        win->TypKoduCB->SetItemIndex(lengthIndex);
        win->Code1->SetText(from);
        win->Code2->SetText(to);
    }
    // Calls the handler without a mouse click, so the focus stays where it is and the zero fill on
    // leaving Code1 does not happen. Tests that need that step use Click.
    void Generate() { win->BitBtn1Click(win->BitBtn1); }
    // At least one box must have been shown, as back() on an empty record is undefined. The
    // reference is not for use after boxes.Reset().
    const std::string& LastText() const { return boxes.Shown().back().text; }
};

TEST_F(RangeTest, LengthChoiceSetsTheMasksAndKeepsTheList)
{
    FillList({"590 123412345 7"});
    // The texts are padded to the mask's width. Index 0 gives 3 + 1 + 4 = 8 characters, which is
    // seven digits to enter; the run adds the eighth as the check digit.
    const struct {
        int index;
        const char* text;
    } cases[] = {{0, "590     "}, {1, "590          "}, {2, "590           "}, {3, "590               "}};
    for (const auto& c : cases) {
        // Different text goes in before each choice, so the expected "590" must come from the
        // choice and not from the round before.
        win->Code1->SetText("123 4");
        win->TypKoduCB->SetItemIndex(c.index);
        EXPECT_EQ(win->Code1->Text(), c.text);
        EXPECT_EQ(win->Code2->Text(), c.text);
    }
    // The mask belongs to the last case, index 3: 3 + 14 = 17 digits, with the check digit making
    // 18.
    EXPECT_EQ(win->Code1->EditMask(), "999 99999999999999;1;_");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"590 123412345 7"}));
}

TEST_F(RangeTest, LeavingTheStartZeroFillsItAndResetsTheEnd)
{
    using Leave = void (*)(TMainWin&);
    // None of the three lambdas captures anything, so each converts to the plain function pointer
    // that the table stores.
    const Leave tab = [](TMainWin& w) { QTest::keyClick(w.Code1->Widget(), Qt::Key_Tab); };
    const Leave backTab = [](TMainWin& w) { QTest::keyClick(w.Code1->Widget(), Qt::Key_Backtab, Qt::ShiftModifier); };
    const Leave clickList = [](TMainWin& w) { QTest::mouseClick(w.ListaKodow->Widget(), Qt::LeftButton); };
    // Zeros go only after the last character entered. "590 1 3" fills 7 of the 13 positions, so
    // six zeros follow and the blank between 1 and 3 stays.
    const struct {
        const char* typed;
        const char* filled;
        Leave leave;
    } cases[] = {{"590", "590 000000000", tab},
                 {"590 12", "590 120000000", backTab},
                 {"590 1 3", "590 1 3000000", clickList},
                 {"590 123456789", "590 123456789", tab}};
    for (const auto& c : cases) {
        Focus(win->Code1);
        win->Code1->SetText(c.typed);
        // An end far from the start makes the reset visible: it has to be overwritten with the
        // filled start.
        win->Code2->SetText("999 999999999");
        c.leave(*win);
        // Confirms that the key or click really took the focus away, since the fill depends on
        // leaving the field.
        EXPECT_NE(QApplication::focusWidget(), win->Code1->Widget()) << c.typed;
        EXPECT_EQ(win->Code1->Text(), c.filled) << c.typed;
        EXPECT_EQ(win->Code2->Text(), c.filled) << c.typed;
    }
}

struct RunCase {
    const char* name;
    int lengthIndex;
    const char* from;
    const char* to;
    // The count as the confirmation prints it, kept as text because it is spliced into the
    // expected message.
    const char* announced;
    // The codes with their check digits, in list order.
    std::vector<std::string> entries;
};

TEST_F(RangeTest, RunsWriteEveryCodeOfTheRange)
{
    // The check digit weighs the digits 3, 1, 3, ... from the right. For "590 9998" that is 24 + 9
    // + 27 + 9 + 0 + 9 + 15 = 93, and 7 brings it to 100. The carry case also has to pass over the
    // blank, from "590 9999" to "591 0000".
    const RunCase cases[] = {
        {"equal ends", 1, "590 123412345", "590 123412345", "1", {"590 123412345 7"}},
        {"EAN-8 over a carry", 0, "590 9998", "591 0001", "4", {"590 9998 7", "590 9999 4", "591 0000 3", "591 0001 0"}},
        {"up to the last code", 0, "999 9998", "999 9999", "2", {"999 9998 8", "999 9999 5"}},
        {"14 digits", 2, "590 0000000001", "590 0000000002", "2", {"590 0000000001 3", "590 0000000002 0"}},
    };
    for (const RunCase& c : cases) {
        win->SetTag(0); // nothing unsaved: the new list asks nothing
        win->BitBtn4Click(nullptr);
        SetRange(c.lengthIndex, c.from, c.to);
        boxes.Then(IDYES);
        Generate();
        // Stops here if no box came up, because LastText would read the back of an empty record.
        ASSERT_FALSE(boxes.Shown().empty()) << c.name;
        EXPECT_EQ(LastText(), std::string("Liczba kodów do wygenerowania jest równa: ") + c.announced + "\nChcesz wygenerować ?");
        EXPECT_EQ(boxes.Shown().back().caption, "Ostrzeżenie");
        EXPECT_EQ(boxes.Shown().back().flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(Entries(), c.entries) << c.name;
        EXPECT_EQ(win->Code1->Text(), c.from) << "the start field shows the range start again";
        EXPECT_EQ(win->ListaKodow->Row(), 1);
        // Clears the record, so that the next round's check for a shown box cannot be met by this
        // one's.
        boxes.Reset();
    }
}

TEST_F(RangeTest, AStartAboveTheEndAsksToSwap)
{
    SetRange(1, "590 123456790", "590 123456789");
    // With No the run ends at the order question: the fields keep their order and the list keeps
    // its single blank row.
    boxes.Then(IDNO);
    Generate();
    EXPECT_EQ(LastText(), "Zakres od ma większą wartość niż Zakres do !\nChcesz zamienić ich kolejność ?");
    EXPECT_EQ(boxes.Shown().back().caption, "Błąd zakresów");
    EXPECT_EQ(boxes.Shown().back().flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(win->Code1->Text(), "590 123456790");
    EXPECT_EQ(win->Code2->Text(), "590 123456789");
    EXPECT_EQ(win->ListaKodow->RowCount(), 2);

    boxes.Reset();
    // The first Yes swaps the ends, the second confirms the count of the swapped range, which is
    // 2.
    boxes.Then(IDYES).Then(IDYES);
    Generate();
    EXPECT_EQ(win->Code2->Text(), "590 123456790");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"590 123456789 3", "590 123456790 9"}));
}

TEST_F(RangeTest, AnIncompleteRangeIsRefusedWithTheFocusOnTheFieldAtFault)
{
    // Each case has one incomplete end, and the field named last is the one that should get the
    // focus. A blank counts as incomplete wherever it stands, in the first group as well.
    const struct {
        const char* from;
        const char* to;
        const char* focused;
    } cases[] = {
        {"590 12345678", "590 123456789", "Code1"},  // last position blank
        {"590 123456789", "590 1234", "Code2"},
        {"590 12 456789", "590 123456789", "Code1"}, // a blank inside
        {"590 123456789", "590 1234 6789", "Code2"},
        {"5 0 123456789", "590 123456789", "Code1"},
    };
    for (const auto& c : cases) {
        // The focus starts on the button, so it has to be moved for the field check to pass.
        Focus(win->BitBtn1);
        SetRange(1, c.from, c.to);
        boxes.Then(IDOK);
        Generate();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(LastText(), "Musisz wprowadzić całe kody w zakresach!");
        EXPECT_EQ(boxes.Shown().back().caption, "Błąd zakresów");
        EXPECT_EQ(boxes.Shown().back().flags, MB_OK);
        // Lets queued events through before the focus is read, in case the move is still pending.
        QApplication::processEvents();
        EXPECT_EQ(TControl::FromWidget(QApplication::focusWidget())->Name(), c.focused) << c.from << " / " << c.to;
        EXPECT_EQ(win->ListaKodow->RowCount(), 2);
        boxes.Reset();
    }
}

// Both boundaries fit one sum, the row count plus the distance between the ends, which may reach
// 100002. An empty list gives 2 + 100000 and ten entries give 11 + 99991, both accepted; one code
// more is refused in either case.
TEST_F(RangeTest, TheLimitCountsTheRowsAlreadyInTheList)
{
    const std::string limitText =
        "Ta wersja programu nie zezwala na jednorazowe wygenerowanie więcej niż 100 000 kodów.\n"
        "Jeżeli uważasz, że należy to zmienić skontaktuj się z QMR w Harnowie.";
    // The fifth case spans 2147483647 codes, the largest signed 32-bit number, so adding the
    // existing rows to it in that type would overflow. The sixth is beyond 32 bits altogether.
    // Both must still end in the refusal.
    const struct {
        int entries;
        int lengthIndex;
        const char* from;
        const char* to;
        bool accepted;
    } cases[] = {
        {0, 1, "590 000000000", "590 000100000", true},  // 100 001 codes
        {0, 1, "590 000000000", "590 000100001", false}, // 100 002
        {10, 1, "590 000000000", "590 000099991", true},  // 99 992
        {10, 1, "590 000000000", "590 000099992", false}, // 99 993
        {0, 3, "000 00000000000000", "000 00002147483646", false},
        {0, 3, "000 00000000000000", "999 99999999999999", false}, // no 32-bit number
    };
    for (const auto& c : cases) {
        // An empty list comes from "Nowa lista" with the unsaved mark cleared; otherwise the list
        // is filled with copies of one code, as only their number matters here.
        if (c.entries == 0) {
            win->SetTag(0);
            win->BitBtn4Click(nullptr);
        } else {
            FillList(std::vector<std::string>(std::size_t(c.entries), "590 123412345 7"));
        }
        SetRange(c.lengthIndex, c.from, c.to);
        if (c.accepted)
            boxes.Then(IDNO); // decline at the confirmation
        else
            boxes.Then(IDOK);
        Generate();
        // One box in either case: the refusal comes instead of the confirmation, not before or
        // after it.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        if (c.accepted) {
            EXPECT_EQ(boxes.Shown()[0].caption, "Ostrzeżenie") << c.to;
        } else {
            EXPECT_EQ(boxes.Shown()[0].text, limitText) << c.to;
            EXPECT_EQ(boxes.Shown()[0].caption, "Komunikat");
            EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONINFORMATION);
        }
        // The expected count is the header plus the entries, or 2 for the empty list with its
        // blank row.
        EXPECT_EQ(win->ListaKodow->RowCount(), c.entries == 0 ? 2 : c.entries + 1) << "nothing changed";
        boxes.Reset();
    }
}

TEST_F(RangeTest, AFullRunOfTheLimitFillsEveryRow)
{
    SetRange(1, "590 000000000", "590 000100000");
    boxes.Then(IDYES);
    Generate();
    // 100001 codes plus the header. The run writes over the blank row of the empty list, so that
    // row adds nothing.
    ASSERT_EQ(win->ListaKodow->RowCount(), 100002);
    EXPECT_EQ(win->ListaKodow->Cells(0, 1), "590 000000000 8");
    EXPECT_EQ(win->ListaKodow->Cells(0, 100001), AppendCheckDigit("590 000100000"));
    EXPECT_EQ(win->ResultsUnsaved(), 1);
    EXPECT_FALSE(win->PB1->Widget()->isVisible());
}

TEST_F(RangeTest, ANewRunAppendsAfterTheEntriesAlreadyThere)
{
    FillList({"590 123412345 7"});
    SetRange(0, "590 1234", "590 1235");
    boxes.Then(IDYES);
    Generate();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"590 123412345 7", "590 1234 4", "590 1235 1"}));
    // Row 1 holds the old entry, so the run's first code lands in row 2.
    EXPECT_EQ(win->ListaKodow->Row(), 2) << "the first new row becomes current";
}

TEST_F(RangeTest, GenerateWithTheFocusInTheStartFirstZeroFillsIt)
{
    Focus(win->Code1);
    win->Code1->SetText("590 12");
    win->Code2->SetText("590 999999999");
    boxes.Then(IDYES);
    // A real click is needed here: it takes the focus out of Code1, and the fill then overwrites
    // Code2 before the range is read. With the end as entered, the range would span 880000000
    // codes and be refused.
    Click(win->BitBtn1);
    EXPECT_EQ(win->Code2->Text(), "590 120000000");
    EXPECT_EQ(Entries(), (std::vector<std::string>{AppendCheckDigit("590 120000000")}));
    EXPECT_TRUE(win->BitBtn2->Enabled());
    EXPECT_TRUE(win->BitBtn3->Enabled());
}

TEST_F(RangeTest, CancelAtTheFirstPauseKeeps99Entries)
{
    SetRange(1, "590 000000000", "590 000009999");
    // With the focus away from Code1, the click on the start button cannot trigger the fill that
    // would copy the start over the end.
    Focus(win->BitBtn4);
    boxes.Then(IDYES);
    bool sawAnuluj = false;
    // Pressed while the run lets pending events through, at its first pause.
    QTimer::singleShot(0, [&] {
        sawAnuluj = win->BitBtn1->Caption() == "Anuluj" && win->RunActive() == 1;
        Click(win->BitBtn1);
    });
    Click(win->BitBtn1);
    EXPECT_TRUE(sawAnuluj);
    // The first pause comes at row 100 before that row is written, so 99 codes and the header
    // remain. The rows reserved for the other codes have to be cut off again.
    EXPECT_EQ(win->ListaKodow->RowCount(), 100);
    EXPECT_EQ(win->Code1->Text(), "590 000000000");
    EXPECT_EQ(win->BitBtn1->Caption(), "Generuj");
    EXPECT_EQ(win->RunActive(), 0);
    EXPECT_TRUE(win->BitBtn2->Enabled());
    EXPECT_TRUE(win->BitBtn3->Enabled());
    EXPECT_EQ(win->ResultsUnsaved(), 1);

    // The next run runs in full.
    win->Code2->SetText("590 000009999");
    boxes.Then(IDYES);
    Click(win->BitBtn1);
    // The 100 rows kept from the cancelled run, header included, plus 10000 new codes. A cancel
    // request left over from before would stop this run early.
    EXPECT_EQ(win->ListaKodow->RowCount(), 100 + 10000);
}

TEST_F(RangeTest, ACloseConfirmedDuringARunLetsTheRunFinish)
{
    SetRange(1, "590 000000000", "590 000000999");
    // The first Yes confirms the run, the second answers the closing question raised from inside
    // it.
    boxes.Then(IDYES).Then(IDYES);
    bool closedDuringRun = false;
    QTimer::singleShot(0, [&] {
        win->Close();
        // Read after Close has returned, so it shows that a confirmed close does not end the run
        // by itself.
        closedDuringRun = win->RunActive() == 1;
    });
    win->BitBtn1Click(win->BitBtn1);
    EXPECT_TRUE(closedDuringRun);
    EXPECT_EQ(win->ListaKodow->RowCount(), 1001) << "every code written";
    EXPECT_EQ(boxes.Shown()[1].caption, "Koniec ?");
}

// Actions run at a run's pauses, one at each pause in turn; the progress
// bar's position at each is kept.
class PauseScript {
public:
    // Must be built before the run starts, as the timer set here is what the first pause picks up.
    // The callbacks hold this object's address, so it has to stay alive and in place while steps
    // are pending.
    PauseScript(TMainWin& w, std::vector<std::function<void()>> actions) : win_(w), actions_(std::move(actions))
    {
        QTimer::singleShot(0, &context_, [this] { Next(); });
    }
    const std::vector<int>& Positions() const { return positions_; }

private:
    void Next()
    {
        // The position is stored first because the size of positions_ is also the step counter:
        // after the push, size - 1 is the index of the action to run.
        positions_.push_back(win_.PB1->Position());
        actions_[positions_.size() - 1]();
        // The next step is scheduled only after the action is done, which leaves it for the
        // following pause. After the last action no timer is set, so the index cannot run past the
        // end.
        if (positions_.size() < actions_.size())
            QTimer::singleShot(0, &context_, [this] { Next(); });
    }

    TMainWin& win_;
    std::vector<std::function<void()>> actions_;
    std::vector<int> positions_;
    QObject context_; // takes the pending step with it
};

// The controls that would change or read the list while a run writes it.
std::vector<TControl*> ListActions(TMainWin& w)
{
    return {w.BitBtn5, w.BitBtn4, w.BitBtn2, w.BitBtn3, w.TypKoduCB};
}

// Tries at each pause to change, save or print the list while it is being written. The final
// comparison with the full expected list would show a row lost, added or overwritten.
TEST_F(RangeTest, TheListWaitsWhileARunWritesIt)
{
    QTemporaryDir folder;
    ScriptedSaveDialogs dialogs; // none may open during the run
    // A first run gives the list its n entries and turns "Zapisz" and "Drukuj" on.
    SetRange(1, "590 000000001", "590 000000003");
    boxes.Then(IDYES);
    Click(win->BitBtn1);
    const std::vector<std::string> earlier = Entries();
    ASSERT_EQ(earlier.size(), 3u);
    // Saving and printing must be on beforehand; otherwise their being off during the second run
    // would prove nothing about the run.
    ASSERT_TRUE(win->BitBtn2->Enabled());
    // A valid pair for "Dodaj kod", so that the attempt would add a row if the button still
    // reacted.
    win->Code3->SetText("27 1234");
    win->Code4->SetText("14685");

    // The second run writes rows 4 to 703 and pauses at rows 100, 200, ... 700.
    SetRange(1, "590 000001000", "590 000001699");
    const std::vector<std::function<void()>> attempts = {
        [&] { Click(win->BitBtn5); }, // "Dodaj kod"
        [&] { Click(win->BitBtn4); }, // "Nowa lista"
        [&] {                         // Delete on rows 1 and 2
            Click(win->ListaKodow);
            win->ListaKodow->SetRow(1);
            QTest::keyClick(win->ListaKodow->Widget(), Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(win->ListaKodow->Widget(), Qt::Key_Delete);
        },
        [&] { Click(win->BitBtn2); }, // "Zapisz"
        [&] { Click(win->BitBtn3); }, // "Drukuj"
        [&] { QTest::mouseClick(win->TypKoduCB->Button(0), Qt::LeftButton); }, // the length 8
        [&] { QTest::keyClick(win->ListaKodow->Widget(), Qt::Key_Delete, Qt::ShiftModifier); },
    };
    std::vector<std::function<void()>> steps;
    // Each step first checks which controls are disabled and then makes its attempt. The attempt
    // is captured by value, since the loop variable is gone when the step runs.
    for (const auto& attempt : attempts)
        steps.push_back([&, attempt] {
            for (TControl* c : ListActions(*win))
                EXPECT_FALSE(c->Widget()->isEnabled()) << c->Name() << " waits for the run";
            EXPECT_TRUE(win->ListaKodow->Widget()->isEnabled()) << "the list can still be looked through";
            attempt();
        });
    const PauseScript script(*win, steps);
    // As though the first codes were saved: "Nowa lista" would empty the
    // list without a question.
    win->SetTag(0);
    // Drops the first run's confirmation from the record, so that the count of boxes below covers
    // the second run alone.
    boxes.Reset();
    boxes.Then(IDYES);
    Click(win->BitBtn1);

    // The run starts at row 4, so at the pause on row 100 it has written rows 4 to 99, which is 96
    // codes. Each later pause adds 100.
    EXPECT_EQ(script.Positions(), (std::vector<int>{96, 196, 296, 396, 496, 596, 696})) << "one attempt at each pause";
    std::vector<std::string> expected = earlier;
    std::string from = "590 000001000";
    // Builds the 700 codes independently of the window, raising the code without its check digit
    // and adding the digit to each copy.
    for (int i = 0; i < 700; ++i, IncrementCode(from))
        expected.push_back(AppendCheckDigit(from));
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "nothing asked but the run's confirmation";
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(win->TypKoduCB->ItemIndex(), 1);
    for (TControl* c : ListActions(*win))
        EXPECT_TRUE(c->Widget()->isEnabled()) << c->Name() << " works again";

    // Saved afterwards, the file holds exactly those entries.
    const QString path = folder.path() + QStringLiteral("/lista.csv");
    dialogs.Then(path.toStdString());
    boxes.Then(IDYES).Then(IDOK); // a new file; then "saved"
    Click(win->BitBtn2);
    std::string csv = "\"Kody EAN\"\r\n";
    // In the file an entry loses its blanks, keeps its check digit and stands in quotes on a line
    // ended by CR LF.
    for (const std::string& entry : expected) {
        std::string digits = entry;
        std::erase(digits, ' ');
        csv += "\"" + digits + "\"\r\n";
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), csv);
}

TEST_F(RangeTest, CancelHelpCloseQuestionAndScrollingWorkDuringARun)
{
    // Declared ahead of the viewer, which gets a pointer to it and records the requests there.
    std::vector<RecordingHelp::Request> help;
    Application->SetHelpViewer(std::make_unique<RecordingHelp>(&help));
    FillList(std::vector<std::string>(60, "590 123412345 7"));
    SetRange(1, "590 000000000", "590 000009999");
    ASSERT_FALSE(win->BitBtn2->Enabled()) << "before the first run";
    // Sends a wheel event of -120, one notch down on a usual mouse, straight to the list.
    const auto wheelDown = [&] {
        const QPoint at(20, 40);
        QWheelEvent wheel(QPointF(at), QPointF(win->ListaKodow->Widget()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(win->ListaKodow->Widget(), &wheel);
    };
    // The fifth action cancels, so there is no sixth pause to serve. The answer No is queued
    // inside its own step, behind the Yes that confirms the run.
    const PauseScript script(*win, {
        [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); },
        [&] { Click(win->BitBtn7); }, // "Pomoc - F1"
        [&] {
            boxes.Then(IDNO);
            Click(win->BitBtn6); // "Wyjście"
        },
        [&] {
            const int top = win->ListaKodow->TopRow();
            wheelDown();
            EXPECT_GT(win->ListaKodow->TopRow(), top) << "the list scrolls";
            EXPECT_FALSE(win->BitBtn2->Widget()->isEnabled()) << "off until the first run has ended";
            EXPECT_FALSE(win->BitBtn3->Widget()->isEnabled());
        },
        [&] { Click(win->BitBtn1); }, // "Anuluj"
    });
    boxes.Then(IDYES);
    Click(win->BitBtn1);
    // Takes the recording viewer out before the help vector it points to goes out of scope.
    Application->SetHelpViewer(nullptr);

    // Sixty entries are already there, so the run starts at row 61 and has written rows 61 to 99,
    // 39 codes, at the first pause.
    EXPECT_EQ(script.Positions(), (std::vector<int>{39, 139, 239, 339, 439}));
    // Header, 60 old entries and 439 new codes: 1 + 60 + 439.
    EXPECT_EQ(win->ListaKodow->RowCount(), 500) << "cancelled at its fifth pause";
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].context, 100);
    EXPECT_EQ(help[1].context, 100);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].caption, "Koniec ?");
    EXPECT_TRUE(win->Widget()->isVisible());

    // A cancelled run gives the actions back as a completed one does.
    for (TControl* c : ListActions(*win))
        EXPECT_TRUE(c->Widget()->isEnabled()) << c->Name();
    win->Code3->SetText("27 1234");
    win->Code4->SetText("14685");
    Click(win->BitBtn5);
    EXPECT_EQ(win->ListaKodow->RowCount(), 501);
    // Row 500 is the first free row after the cut, so an added entry follows the last code without
    // a gap.
    EXPECT_EQ(win->ListaKodow->Cells(0, 500), "27 1234  614685  1");
}

TEST_F(RangeTest, NothingChangesUntilTheRunIsConfirmed)
{
    SetRange(1, "590 000000009", "590 000000000");
    // The state before a run, checked three times: no progress bar, the start caption, the blank
    // list and nothing unsaved.
    auto expectIdle = [this](const char* when) {
        EXPECT_FALSE(win->PB1->Widget()->isVisible()) << when;
        EXPECT_EQ(win->BitBtn1->Caption(), "Generuj") << when;
        EXPECT_EQ(win->RunActive(), 0) << when;
        EXPECT_EQ(win->ListaKodow->RowCount(), 2) << when;
        EXPECT_EQ(win->ResultsUnsaved(), 0) << when;
    };
    // These callbacks run while their box is open, which lets the window be inspected between the
    // questions; the value returned is the answer given.
    boxes
        .ThenDo([&](const MessageBoxRequest&, QMessageBox&) {
            expectIdle("at the order question");
            EXPECT_EQ(win->Code1->Text(), "590 000000009");
            return IDYES;
        })
        .ThenDo([&](const MessageBoxRequest& request, QMessageBox&) {
            expectIdle("at the confirmation");
            EXPECT_EQ(win->Code1->Text(), "590 000000000") << "swapped before the count";
            EXPECT_EQ(request.text, "Liczba kodów do wygenerowania jest równa: 10\nChcesz wygenerować ?");
            return IDNO;
        });
    Generate();
    expectIdle("after No");
    // Declining the count does not undo the answer to the earlier order question.
    EXPECT_EQ(win->Code2->Text(), "590 000000009") << "the swap stays";
}

TEST_F(RangeTest, AtTheFirstPauseTheRunIsSetUp)
{
    SetRange(1, "590 000000000", "590 000000999");
    boxes.Then(IDYES);
    // Guards against a timer that never fires: without it, a run with no pause would skip the
    // checks and pass.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        checked = true;
        EXPECT_TRUE(win->PB1->Widget()->isVisible());
        EXPECT_EQ(win->PB1->Max(), 1000);
        // The pause comes before row 100 is written. Rows 1 to 99 hold the codes ending 000 to
        // 098, so the next one, shown in Code1, ends in 099.
        EXPECT_EQ(win->PB1->Position(), 99);
        EXPECT_EQ(win->ListaKodow->RowCount(), 1001) << "the row count is set once, before the loop";
        EXPECT_EQ(win->ListaKodow->Cells(0, 99), AppendCheckDigit("590 000000098"));
        EXPECT_EQ(win->ListaKodow->Cells(0, 100), "") << "not written yet";
        EXPECT_EQ(win->Code1->Text(), "590 000000099") << "the start field shows the next code";
        EXPECT_EQ(win->BitBtn1->Caption(), "Anuluj");
        EXPECT_EQ(win->RunActive(), 1);
        EXPECT_FALSE(win->BitBtn2->Enabled()) << "enabled only at the end of the run";
        EXPECT_EQ(win->ResultsUnsaved(), 0);
    });
    Generate();
    EXPECT_TRUE(checked);
    EXPECT_EQ(win->PB1->Position(), 1000);
    EXPECT_EQ(win->Code1->Text(), "590 000000000");
}

TEST_F(RangeTest, TheStartFieldIsPaintedAtThePausesAtMostOnceAFrame)
{
    SetRange(1, "590 000000000", "590 000100000");
    boxes.Then(IDYES);
    // Flushes the repaints caused by setting the fields, so that the counter starts with none
    // outstanding.
    QApplication::processEvents();
    PaintCounter counter(win->Code1->Widget());
    std::string firstPause;
    QTimer::singleShot(0, [&] { firstPause = win->Code1->Text(); });
    QElapsedTimer clock;
    clock.start();
    Generate();
    // Time in whole frames of 16 ms, taken before the last events are processed. A run of 800 ms
    // gives 50, which allows 52 paints.
    const qint64 frames = clock.elapsed() / 16;
    // Lets the final repaint of the start field happen, so that it is included in the count.
    QApplication::processEvents();
    EXPECT_EQ(win->ListaKodow->RowCount(), 100002);
    EXPECT_EQ(win->PB1->Position(), 100001) << "one step per code";
    EXPECT_EQ(firstPause, "590 000000099") << "the first pause shows the next code";
    EXPECT_GE(counter.count, 1);
    // A paint per frame of the run, the first pause's and the one at the end.
    EXPECT_LE(counter.count, frames + 2);
    EXPECT_EQ(win->Code1->Text(), "590 000000000") << "the range start again at the end";
}

} // namespace
