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
        std::sort(results.begin(), results.end());
        std::vector<int> expected = c.results;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(results, expected) << c.flags;
        EXPECT_EQ(ResultOf(box->defaultButton()), c.defaultResult) << c.flags;
    }
}

TEST(MessageBox, EnterPressesTheDefaultButtonAndButtonsSpeakPolish)
{
    auto box = BuildMessageBox({"Koniec?", "Koniec ?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2}, nullptr);
    EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Tak"));
    EXPECT_EQ(box->button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nie"));
    QTimer::singleShot(0, box.get(), [&] { QTest::keyClick(box.get(), Qt::Key_Return); });
    box->exec();
    EXPECT_EQ(MessageBoxResult(*box), IDNO);
}

TEST(MessageBox, TheSeamAnswersInsteadOfTheUser)
{
    std::vector<MessageBoxRequest> seen;
    SetMessageBoxResponder([&](const MessageBoxRequest& r, QMessageBox&) {
        seen.push_back(r);
        return IDYES;
    });
    EXPECT_EQ(ShowMessageBox({"a", "b", MB_YESNO}, nullptr), IDYES);
    SetMessageBoxResponder(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].flags, MB_YESNO);
}

} // namespace
