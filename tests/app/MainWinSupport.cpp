/*
 * Builds a fresh, active main window for each test and takes it down again, with helpers to read,
 * fill and operate it. The window is also published through the global MainWin between SetUp and
 * TearDown.
 */
#include "MainWinSupport.h"

void MainWinTest::SetUp()
{
    win = std::make_unique<TMainWin>(nullptr);
    // Set before DoCreate, so that code run during creation already finds the window through the
    // global.
    MainWin = win.get();
    win->DoCreate();
    win->Show();
    QApplication::setActiveWindow(win->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(win->Widget()));
}

void MainWinTest::TearDown()
{
    // Nothing may be left half-answered for the next test.
    EXPECT_EQ(boxes.Pending(), 0) << "scripted answers left over";
    // With the hook gone, taking the window down cannot raise the close question.
    win->OnCloseQuery = nullptr;
    win.reset();
    MainWin = nullptr;
}

std::vector<std::string> MainWinTest::Entries() const
{
    std::vector<std::string> entries;
    for (int r = 1; r < win->ListaKodow->RowCount(); ++r)
        entries.push_back(win->ListaKodow->Cells(0, r));
    return entries;
}

void MainWinTest::FillList(const std::vector<std::string>& entries)
{
    // One row more than the entries, for the header in row 0.
    win->ListaKodow->SetRowCount(int(entries.size()) + 1);
    for (std::size_t i = 0; i < entries.size(); ++i)
        win->ListaKodow->SetCells(0, int(i) + 1, entries[i]);
}

void MainWinTest::Click(TControl* control)
{
    QTest::mouseClick(control->Widget(), Qt::LeftButton);
}

void MainWinTest::Focus(TControl* control)
{
    control->SetFocus();
    QApplication::processEvents();
}
