#include "MainWinSupport.h"

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

namespace {

using StartupTest = MainWinTest;

TEST_F(StartupTest, WindowStartsInItsInitialState)
{
    EXPECT_EQ(win->Caption(), "Obliczanie cyfry kontrolnej dla kodów EAN");
    EXPECT_EQ(win->Widget()->width(), 360);
    EXPECT_EQ(win->Widget()->height(), 437);
    EXPECT_EQ(win->Widget()->minimumSize(), win->Widget()->maximumSize()) << "the frame cannot be resized";
    EXPECT_EQ(win->HelpContext(), 100);
    EXPECT_EQ(win->TypKoduCB->Items(), (std::vector<std::string>{"8", "13", "14", "18"}));
    EXPECT_EQ(win->TypKoduCB->ItemIndex(), 1);
    EXPECT_EQ(win->TypKoduCB->Caption(), " Długość kodu ");
    EXPECT_EQ(win->Code1->Text(), "590          ");
    EXPECT_EQ(win->Code2->Text(), "590          ");
    EXPECT_EQ(win->Code3->Text(), "27     ");
    EXPECT_EQ(win->Code4->Text(), "     ");
    EXPECT_EQ(win->Code3a->Text(), "");
    EXPECT_EQ(win->Code4a->Text(), "");
    EXPECT_EQ(win->ListaKodow->RowCount(), 2);
    EXPECT_EQ(win->ListaKodow->Cells(0, 1), "");
    EXPECT_FALSE(win->BitBtn2->Enabled());
    EXPECT_FALSE(win->BitBtn3->Enabled());
    EXPECT_FALSE(win->PB1->Widget()->isVisible());
    EXPECT_EQ(win->ResultsUnsaved(), 0);
    EXPECT_EQ(win->RunActive(), 0);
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

TEST_F(StartupTest, TabMovesThroughTheControlsInOrder)
{
    Focus(win->Code1);
    std::vector<std::string> order{win->Code1->Name()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(TControl::FromWidget(QApplication::focusWidget())->Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Code1", "Code2", "BitBtn4", "BitBtn1", "ListaKodow", "Code3", "Code4"}))
        << "disabled buttons and the red fields are passed over";
}

// The close question, answered by the user.
struct ClosePath {
    const char* name;
    void (*close)(TMainWin&);
};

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
        ASSERT_EQ(boxes.Shown().size(), 1u) << path.name;
        EXPECT_EQ(boxes.Shown().back().text, "Chcesz zakończyć pracę z programem ?");
        EXPECT_EQ(boxes.Shown().back().caption, "Koniec ?");
        EXPECT_EQ(boxes.Shown().back().flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_TRUE(win->Widget()->isVisible()) << path.name;
        boxes.Reset();
    }
}

TEST_F(StartupTest, YesClosesTheWindowEvenWithResultsUnsaved)
{
    for (const ClosePath& path : kClosePaths) {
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
    boxes.ThenDo([&](const MessageBoxRequest&, QMessageBox& box) {
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
        box.exec();
        answer = MessageBoxResult(box);
        return answer;
    });
    win->Close();
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(win->Widget()->isVisible());
}

class HelpTest : public MainWinTest {
protected:
    void SetUp() override
    {
        // Started from another folder: help still comes from beside the executable.
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        Application->SetHelpViewer(std::make_unique<RecordingHelp>(&requests));
        MainWinTest::SetUp();
    }
    void TearDown() override
    {
        MainWinTest::TearDown();
        Application->SetHelpViewer(nullptr);
        QDir::setCurrent(previous);
    }
    std::string ExpectedFile() const
    {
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
