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

#include <cstddef>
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

    // One step of a window story: once ready() holds, act() runs; a step
    // without a condition (AtOnce) runs right after the one before it.
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    static constexpr std::nullptr_t AtOnce = nullptr;
    // Runs the steps one after another, each from the message loop as When
    // does, so that a story reads from its first action to its last. The
    // wait for a step begins before the step before it acts, since an
    // action (a click that opens a preview) may run a window's own loop
    // that only a later step ends.
    void Story(std::vector<Step> steps);
    // Conditions of steps: the newest preview holds all its pages; no
    // preview is open and the dialog is shown.
    std::function<bool()> PreviewBuilt() const;
    std::function<bool()> BackInDialog() const;
    // The first step of a story in the dialog: the box ticked, "Podgląd
    // wydruku" clicked.
    Step PreviewWithSymbols();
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

private:
    void StoryFrom(std::shared_ptr<const std::vector<Step>> story, std::size_t step);
};
