#pragma once
// Scripted answers to the platform's dialogs, for tests.
#include "platform/ui/Dialogs.h"

class QMessageBox;

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Answers message boxes in order from a queue and records every request;
// a box nobody scripted fails the test.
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
};
