// A dialog that no test answers fails the test with its text instead of
// waiting for a user who is not there.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "tests/support/Responders.h"

#include <QMessageBox>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

// Lets dialogs go unanswered and expects a test failure that carries their text, together with a
// result as if the user had cancelled. EXPECT_NONFATAL_FAILURE takes up the failure the dialog
// call reports, so the test itself passes only if that failure came. Message, save and print
// dialogs are asked for through their own calls, scripted answers replace the failure while they
// are in scope, and windows run modally without those calls are closed by a guard with a time
// limit.
TEST(UnansweredDialogs, AMessageBoxFailsAtOnceWithItsTextAndIsDismissed)
{
    const struct {
        unsigned flags;
        int answer; // as Escape would answer
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL},
    };
    for (const auto& c : cases) {
        // None of the expected answers is 0, so a call that gave no answer would show.
        int answer = 0;
        EXPECT_NONFATAL_FAILURE(answer = Application->MessageBox("Czy zakończyć pracę?", "Koniec", c.flags),
                                "Koniec: Czy zakończyć pracę?");
        EXPECT_EQ(answer, c.answer) << c.flags;
    }
}

TEST(UnansweredDialogs, ASaveDialogFailsAtOnceWithItsTitle)
{
    // Begins with a value, so the empty result below can only come from the call.
    std::optional<std::string> chosen = "x";
    SaveDialogRequest request;
    request.title = "Zapisz listę kodów";
    EXPECT_NONFATAL_FAILURE(chosen = ShowSaveDialog(request, nullptr), "Zapisz listę kodów");
    EXPECT_FALSE(chosen);
}

TEST(UnansweredDialogs, APrintDialogFailsAtOnce)
{
    std::optional<PrinterSettings> chosen = PrinterSettings{};
    EXPECT_NONFATAL_FAILURE(chosen = ShowPrintDialog(PrintDialogRequest{}, nullptr), "print dialog nobody answers");
    EXPECT_FALSE(chosen);
}

TEST(UnansweredDialogs, ScriptedAnswersStandInAndTheGuardComesBackAfterThem)
{
    {
        ScriptedMessageBoxes boxes;
        boxes.Then(IDYES);
        {
            // The inner script answers while it lives and leaves the outer one's IDYES unused for
            // the call after it.
            ScriptedMessageBoxes inner;
            inner.Then(IDNO);
            EXPECT_EQ(Application->MessageBox("Pytanie", "Tytuł", MB_YESNO), IDNO);
        }
        EXPECT_EQ(Application->MessageBox("Pytanie", "Tytuł", MB_YESNO), IDYES);
    }
    EXPECT_NONFATAL_FAILURE(Application->MessageBox("Po skrypcie", "Tytuł", MB_OK), "Po skrypcie");
}

TEST(UnansweredDialogs, AModalWindowOutsideTheSeamFailsAndIsClosedAfterThePatience)
{
    // ShowModal and exec below block until something closes the window, so each takes about these
    // 200 ms.
    UnansweredDialogGuard guard(std::chrono::milliseconds(200));

    // A form shown modally that nothing closes.
    TForm form(nullptr);
    form.SetCaption("Podgląd wydruku");
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = form.ShowModal(), "Podgląd wydruku");
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(form.Widget()->isVisible());

    // A real box a test runs itself and forgets to answer.
    auto box = BuildMessageBox({"Czy zakończyć?", "Koniec", MB_YESNO | MB_ICONQUESTION}, nullptr);
    EXPECT_NONFATAL_FAILURE(box->exec(), "Koniec: Czy zakończyć?");
    EXPECT_FALSE(box->isVisible());
}

} // namespace
