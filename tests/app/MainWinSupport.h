#pragma once
// A main window shown on the offscreen screen, with scripted answers.
#include "codes/CodeArithmetic.h"
#include "codes/Main.h"
#include "platform/ui/Application.h"
#include "tests/support/RecordingHelp.h"
#include "tests/support/Responders.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class MainWinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The entries of the list, rows 1 to RowCount - 1.
    std::vector<std::string> Entries() const;
    // Fills the list with entries (rows 1..n), as earlier work would have.
    void FillList(const std::vector<std::string>& entries);
    // Presses a button with a real mouse click.
    static void Click(TControl* control);
    // Gives a control the keyboard focus as a click or Tab would.
    void Focus(TControl* control);

    std::unique_ptr<TMainWin> win;
    ScriptedMessageBoxes boxes;
};
