/*
 * Follows the progress window from Start to Finish: Window() is null before and after, and in
 * between the window names the page and accepts a cancel. Label and CancelButton look inside it
 * through Qt's child lookup. A cancel by button or by closing must call OnCancel once and leave
 * Cancelled true, while a plain Finish leaves it false.
 */
#include "platform/report/PrintProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString Label(const QProgressDialog& window)
{
    const auto* label = window.findChild<QLabel*>();
    // Without a label this gives a null string, which fails the text comparisons instead of
    // crashing.
    return label ? label->text() : QString();
}

QPushButton* CancelButton(const QProgressDialog& window)
{
    // The button is found by its caption, so the English text is part of what is tested.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Cancel"))
            return b;
    return nullptr;
}

TEST(PrintProgress, SaysWhichPageIsPrintingInEnglish)
{
    PrintProgress progress;
    EXPECT_EQ(progress.Window(), nullptr);
    progress.Start("");
    ASSERT_NE(progress.Window(), nullptr);
    EXPECT_TRUE(progress.Window()->isVisible());
    EXPECT_EQ(Label(*progress.Window()), QStringLiteral("Printing page 1"));
    // One, two and three digits, and steps of more than one page, all have to reach the label.
    for (int page : {2, 17, 100}) {
        progress.SetPage(page);
        EXPECT_EQ(Label(*progress.Window()), QStringLiteral("Printing page %1").arg(page));
    }
    EXPECT_NE(CancelButton(*progress.Window()), nullptr);
    progress.Finish();
    EXPECT_EQ(progress.Window(), nullptr);
    EXPECT_FALSE(progress.Cancelled());
}

// The rest of the program goes on working while the window is shown: it is
// not modal and another window takes keys meanwhile.
TEST(PrintProgress, LetsTheOtherWindowsWork)
{
    QLineEdit other;
    other.show();
    PrintProgress progress;
    progress.Start("Lista");
    EXPECT_EQ(progress.Window()->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::keyClicks(&other, QStringLiteral("590"));
    EXPECT_EQ(other.text(), QStringLiteral("590"));
    progress.Finish();
}

TEST(PrintProgress, ReportsACancelOnceByTheButtonOrTheCloseBox)
{
    for (bool byButton : {true, false}) {
        PrintProgress progress;
        int calls = 0;
        progress.OnCancel = [&] {
            ++calls;
            // Closing from inside the callback must not count as a second cancel, hence the single
            // call expected below.
            progress.Finish(); // whoever prints may close it at once
        };
        progress.Start("Lista");
        QProgressDialog* window = progress.Window();
        if (byButton)
            QTest::mouseClick(CancelButton(*window), Qt::LeftButton);
        else
            window->close();
        EXPECT_TRUE(progress.Cancelled()) << byButton;
        EXPECT_EQ(calls, 1) << byButton;
        EXPECT_EQ(progress.Window(), nullptr);
        // No event loop runs here, so deletions put off with deleteLater are delivered by hand
        // before the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
