/*
 * Builds message boxes from Windows-style flags and checks their icon, buttons, default and
 * wording, then answers real boxes with keys. Each button carries its result code, which is how a
 * box's outcome is turned into IDOK, IDYES and the like. Since exec blocks, keys are queued before
 * it is called. The last test replaces the user with a responder function.
 */
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct BoxCase {
    unsigned flags;
    QMessageBox::Icon icon;
    std::vector<int> results; // the buttons, in their result codes
    int defaultResult;
};

// The code is stored on the button as a dynamic property; a button without it would give 0, which
// is none of the expected codes.
int ResultOf(QAbstractButton* b) { return b->property("mbResult").toInt(); }

TEST(MessageBox, BuildsTheAskedIconButtonsAndDefault)
{
    const BoxCase cases[] = {
        {MB_OK, QMessageBox::NoIcon, {IDOK}, IDOK},
        {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, {IDOK}, IDOK},
        {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Warning, {IDOK}, IDOK},
        {MB_OK | MB_ICONERROR, QMessageBox::Critical, {IDOK}, IDOK},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::Question, {IDYES, IDNO}, IDNO},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, {IDYES, IDNO}, IDYES},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Question, {IDYES, IDNO, IDCANCEL}, IDYES},
    };
    for (const BoxCase& c : cases) {
        auto box = BuildMessageBox({"Tekst", "Tytuł", c.flags}, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Tytuł"));
        EXPECT_EQ(box->text(), QStringLiteral("Tekst"));
        EXPECT_EQ(box->icon(), c.icon) << c.flags;
        std::vector<int> results;
        for (QAbstractButton* b : box->buttons())
            results.push_back(ResultOf(b));
        // Both lists are sorted because the order in which the box lists its buttons is not what
        // is tested here, only which ones it has.
        std::sort(results.begin(), results.end());
        std::vector<int> expected = c.results;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(results, expected) << c.flags;
        // MB_DEFBUTTON2 moves the default from the first button to the second, from IDYES to IDNO;
        // without it the first one is the default.
        EXPECT_EQ(ResultOf(box->defaultButton()), c.defaultResult) << c.flags;
    }
}

TEST(MessageBox, ShowsItsTextAsPlainText)
{
    auto box = BuildMessageBox({"'<b>x</b>' is not a valid integer value\nnext line", "Błąd", MB_OK | MB_ICONERROR}, nullptr);
    // With plain text set, the tags appear as typed. Qt's automatic detection could otherwise take
    // such a message for rich text and lose the tags and the line break.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QStringLiteral("'<b>x</b>' is not a valid integer value\nnext line"));
}

TEST(MessageBox, EnterPressesTheDefaultButtonAndButtonsSpeakPolish)
{
    auto box = BuildMessageBox({"Koniec?", "Koniec ?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2}, nullptr);
    // The ampersand that marks the shortcut letter is taken out, so the check concerns the word
    // alone.
    EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Tak"));
    EXPECT_EQ(box->button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nie"));
    auto cancel = BuildMessageBox({"Zapisać?", "Zapis", MB_YESNOCANCEL | MB_ICONQUESTION}, nullptr);
    EXPECT_EQ(cancel->button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Anuluj"));
    // Queued first, because exec does not return until the box is closed; the box is also the
    // timer's context, so the call is dropped if the box goes away.
    QTimer::singleShot(0, box.get(), [&] { QTest::keyClick(box.get(), Qt::Key_Return); });
    box->exec();
    EXPECT_EQ(MessageBoxResult(*box), IDNO);
}

// Keys typed into the real box, one after another while it is open; the
// result of the button it closed with, or 0 while it is still open.
int AnswerByKeys(unsigned flags, std::vector<Qt::Key> keys)
{
    auto box = BuildMessageBox({"Tekst", "Tytuł", flags}, nullptr);
    QTimer::singleShot(0, box.get(), [&] {
        // Visibility is tested before each key, so keys left over after the box has closed are not
        // sent to it.
        for (Qt::Key key : keys)
            if (box->isVisible())
                QTest::keyClick(box.get(), key);
        // Ends exec when no key closed the box. No button is clicked this way, which lets the
        // caller tell an unanswered box from an answered one.
        if (box->isVisible())
            box->done(0);
    });
    box->exec();
    // clickedButton is null after done(0), so that case yields 0 and never reaches
    // MessageBoxResult.
    return box->clickedButton() ? MessageBoxResult(*box) : 0;
}

TEST(MessageBox, EscapeAnswersCancelOrTheOnlyButtonAndAYesNoQuestionMustBeAnswered)
{
    EXPECT_EQ(AnswerByKeys(MB_OK, {Qt::Key_Escape}), IDOK);
    EXPECT_EQ(AnswerByKeys(MB_OK | MB_ICONINFORMATION, {Qt::Key_Escape}), IDOK);
    EXPECT_EQ(AnswerByKeys(MB_YESNOCANCEL | MB_ICONQUESTION, {Qt::Key_Escape}), IDCANCEL);
    EXPECT_EQ(AnswerByKeys(MB_OKCANCEL, {Qt::Key_Escape}), IDCANCEL);
    // Escape leaves a Yes/No question open; Enter then takes its default.
    EXPECT_EQ(AnswerByKeys(MB_YESNO | MB_ICONQUESTION, {Qt::Key_Escape}), 0);
    // Only the second key counts here: Escape is ignored and Return presses the default, which
    // MB_DEFBUTTON2 makes No.
    EXPECT_EQ(AnswerByKeys(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {Qt::Key_Escape, Qt::Key_Return}), IDNO);
    EXPECT_EQ(AnswerByKeys(MB_YESNO | MB_ICONQUESTION, {Qt::Key_Escape, Qt::Key_Return}), IDYES);

    // Nor does its close box close it.
    auto box = BuildMessageBox({"Tekst", "Tytuł", MB_YESNO | MB_ICONQUESTION}, nullptr);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
    box->show();
    // close returns false when the window refuses it, so a request to close that comes without the
    // title bar button is turned down too.
    EXPECT_FALSE(box->close());
    EXPECT_TRUE(box->isVisible());
}

TEST(MessageBox, TheSeamAnswersInsteadOfTheUser)
{
    std::vector<MessageBoxRequest> seen;
    // The previous responder is handed back and kept, so that it can be put in place again
    // afterwards.
    MessageBoxResponder previous = SetMessageBoxResponder([&](const MessageBoxRequest& r, QMessageBox&) {
        seen.push_back(r);
        return IDYES;
    });
    EXPECT_EQ(ShowMessageBox({"a", "b", MB_YESNO}, nullptr), IDYES);
    // Restored before the assertion, which may leave the function: the lambda refers to the local
    // list and must not stay installed once that is gone.
    SetMessageBoxResponder(std::move(previous));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].flags, MB_YESNO);
}

} // namespace
