#pragma once
// Scripted answers to the platform's dialogs, for tests.
#include "platform/report/PrintDialog.h"
#include "platform/ui/Dialogs.h"

class QMessageBox;

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Answers message boxes in order from a queue and records every request;
// a box nobody scripted fails the test. While it lives it stands in for the
// responder before it, which comes back when it goes.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    using Action = std::function<int(const MessageBoxRequest&, QMessageBox&)>;

    // Queues the answer to the next box (IDYES, IDNO, IDOK, IDCANCEL).
    ScriptedMessageBoxes& Then(int answer);
    // Queues an action that answers the next box, e.g. by keys on the real box.
    ScriptedMessageBoxes& ThenDo(Action action);
    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    int Pending() const { return int(answers_.size()); }
    // Forgets what was shown and what is still queued.
    void Reset();

private:
    std::deque<Action> answers_;
    std::vector<MessageBoxRequest> shown_;
    MessageBoxResponder previous_;
};

// Answers save dialogs in order with a path, or nothing for a cancel.
class ScriptedSaveDialogs {
public:
    ScriptedSaveDialogs();
    ~ScriptedSaveDialogs();
    ScriptedSaveDialogs(const ScriptedSaveDialogs&) = delete;
    ScriptedSaveDialogs& operator=(const ScriptedSaveDialogs&) = delete;

    ScriptedSaveDialogs& Then(std::optional<std::string> path);
    const std::vector<SaveDialogRequest>& Shown() const { return shown_; }

private:
    std::deque<std::optional<std::string>> answers_;
    std::vector<SaveDialogRequest> shown_;
    SaveDialogResponder previous_;
};

// Keeps a test from waiting for a user who is not there. A message box, a
// save dialog or a print dialog that no scripted responder answers fails the running test at
// once with its text and is answered as by Escape (Cancel; No for a Yes/No
// question; OK for a lone OK). Any other modal window (a form shown modally,
// a box a test runs itself) still open after the patience fails the test with
// its title and text and is closed. Test programs run under one for their
// whole run.
class UnansweredDialogGuard {
public:
    explicit UnansweredDialogGuard(std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~UnansweredDialogGuard();
    UnansweredDialogGuard(const UnansweredDialogGuard&) = delete;
    UnansweredDialogGuard& operator=(const UnansweredDialogGuard&) = delete;

private:
    class ModalWatch;
    MessageBoxResponder previousBoxes_;
    SaveDialogResponder previousSaves_;
    PrintDialogResponder previousPrints_;
    std::unique_ptr<ModalWatch> watch_;
};
