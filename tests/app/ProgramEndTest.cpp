// The program's own end: the main window made by the application object, as
// the main block makes it, and the message loop run until the program ends.
#include "codes/Main.h"
#include "platform/ui/Application.h"
#include "tests/support/Responders.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct ClosePath {
    const char* name;
    void (*close)(TMainWin&);
};

TEST(ProgramEndTest, ACloseConfirmedDuringARunLeavesItCancellableAndTheProgramEndsAfterIt)
{
    const ClosePath paths[] = {
        {"close box", [](TMainWin& w) { w.Widget()->windowHandle()->close(); }},
        {"Alt+F4", [](TMainWin& w) { QTest::keyClick(w.Widget(), Qt::Key_F4, Qt::AltModifier); }},
        {"Wyjście", [](TMainWin& w) { QTest::mouseClick(w.BitBtn6->Widget(), Qt::LeftButton); }},
    };
    Application->CreateForm(MainWin);
    TMainWin& w = *MainWin;
    for (const ClosePath& path : paths) {
        Application->Initialize(); // as at a new start of the program
        w.SetTag(0);
        w.BitBtn4Click(nullptr); // an empty list
        w.Code1->SetText("590 000000000");
        w.Code2->SetText("590 000009999");
        ScriptedMessageBoxes boxes;
        QObject context; // takes pending steps with it
        bool shownAtSecondPause = false;
        bool shownAfterTheClose = false;
        int pauses = 0;
        // The user starts a run; at its first pause closes the window and
        // confirms; at the next pause tries to close it again and presses
        // "Anuluj", where it is shown.
        QTimer::singleShot(0, &context, [&] {
            QTimer::singleShot(0, &context, [&] {
                ++pauses;
                boxes.Then(IDYES);
                path.close(w);
                shownAfterTheClose = w.Widget()->isVisible();
                QTimer::singleShot(0, &context, [&] {
                    ++pauses;
                    shownAtSecondPause = w.Widget()->isVisible() && w.BitBtn1->Caption() == "Anuluj";
                    path.close(w); // confirmed already: not asked again
                    if (shownAtSecondPause)
                        QTest::mouseClick(w.BitBtn1->Widget(), Qt::LeftButton);
                });
            });
            boxes.Then(IDYES);
            QTest::mouseClick(w.BitBtn1->Widget(), Qt::LeftButton);
        });
        // Should the program not end, this ends the loop and the test fails.
        bool stalled = false;
        QTimer::singleShot(20000, &context, [&] {
            stalled = true;
            QApplication::quit();
        });
        Application->Run();

        EXPECT_FALSE(stalled) << path.name << ": the program ended";
        EXPECT_EQ(pauses, 2) << path.name;
        EXPECT_TRUE(shownAfterTheClose) << path.name << ": the window stays while the run goes on";
        EXPECT_TRUE(shownAtSecondPause) << path.name;
        EXPECT_EQ(w.ListaKodow->RowCount(), 200) << path.name << ": the run stopped at its second pause";
        EXPECT_EQ(w.RunActive(), 0) << path.name;
        EXPECT_TRUE(Application->Terminated()) << path.name;
        EXPECT_FALSE(w.Widget()->isVisible()) << path.name << ": the window went with the program";
        ASSERT_EQ(boxes.Shown().size(), 2u) << path.name;
        EXPECT_EQ(boxes.Shown()[1].caption, "Koniec ?") << path.name;
        EXPECT_EQ(boxes.Pending(), 0) << path.name;
    }
}

TEST(ProgramEndTest, ACloseConfirmedWithNoRunEndsTheProgramAtOnce)
{
    if (!MainWin)
        Application->CreateForm(MainWin);
    Application->Initialize();
    ScriptedMessageBoxes boxes;
    QObject context;
    bool stalled = false;
    QTimer::singleShot(0, &context, [&] {
        boxes.Then(IDYES);
        QTest::mouseClick(MainWin->BitBtn6->Widget(), Qt::LeftButton);
    });
    QTimer::singleShot(20000, &context, [&] {
        stalled = true;
        QApplication::quit();
    });
    Application->Run();
    EXPECT_FALSE(stalled);
    EXPECT_FALSE(MainWin->Widget()->isVisible());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

} // namespace
