#pragma once
// The main window, the print-options dialog and the report form as the
// program creates them, shown on the offscreen screen, with the steps of a
// test run from the message loop while the dialog and the previews run
// their own loops.
#include "ReportFormSupport.h"
#include "printing/Drukuj.h"
#include "printing/PodgladWydruku.h"
#include "tests/support/PrintResponders.h"
#include "tests/support/RecordingHelp.h"
#include "tests/support/Responders.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PrintWindowsTest : public ReportFormTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs step from the message loop as soon as ready() holds; fails the
    // test when it does not within a while.
    void When(std::function<bool()> ready, std::function<void()> step);
    // Clicks "Drukuj" in the main window and runs step once the dialog is
    // shown; returns when the dialog has closed.
    void ThroughDialog(std::function<void()> step);
    // A click or a key that comes through the window system, as the user's.
    static void UserClick(const TControl* control);
    static void UserKey(const TControl* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Ticks or clears the dialog's box by clicking it.
    void SetBox(bool ticked);

    // The preview windows open now, oldest first.
    std::vector<TPodgladForm*> Previews() const;
    // The newest preview, once it holds all its pages.
    bool Finished(const TPodgladForm* window) const;
    bool DialogShown() const;
    bool NoPreview() const { return Previews().empty(); }

    // Called when a preview window has opened (after the report's own hook)
    // and after each page message the window has handled.
    std::function<void(TPodgladForm*, TQRPrinter*)> onOpen;
    std::function<void(TPodgladForm*, int pageNum)> onPage;

    std::unique_ptr<TDrukujWin> dialog;
    ScriptedMessageBoxes boxes;
};
