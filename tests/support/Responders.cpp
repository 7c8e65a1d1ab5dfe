#include "Responders.h"

#include <QFileDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    SetMessageBoxResponder([this](const MessageBoxRequest& request, QMessageBox& box) {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message box: " << request.caption << ": " << request.text;
            return IDCANCEL;
        }
        const Action action = std::move(answers_.front());
        answers_.pop_front();
        return action(request, box);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    SetMessageBoxResponder(nullptr);
}

ScriptedMessageBoxes& ScriptedMessageBoxes::Then(int answer)
{
    answers_.push_back([answer](const MessageBoxRequest&, QMessageBox&) { return answer; });
    return *this;
}

ScriptedMessageBoxes& ScriptedMessageBoxes::ThenDo(Action action)
{
    answers_.push_back(std::move(action));
    return *this;
}

void ScriptedMessageBoxes::Reset()
{
    answers_.clear();
    shown_.clear();
}

ScriptedSaveDialogs::ScriptedSaveDialogs()
{
    SetSaveDialogResponder([this](const SaveDialogRequest& request, QFileDialog&) -> std::optional<std::string> {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected save dialog: " << request.title;
            return std::nullopt;
        }
        std::optional<std::string> answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedSaveDialogs::~ScriptedSaveDialogs()
{
    SetSaveDialogResponder(nullptr);
}

ScriptedSaveDialogs& ScriptedSaveDialogs::Then(std::optional<std::string> path)
{
    answers_.push_back(std::move(path));
    return *this;
}
