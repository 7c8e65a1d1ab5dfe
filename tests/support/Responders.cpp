/*
 * Puts test code in the place of the user for message boxes, save dialogs and print dialogs. Each
 * class swaps its own responder in when built, keeps the one it displaced and puts it back when
 * destroyed, so instances nest and have to end in reverse order. The scripted classes record a
 * request, then answer it from a queue; the guard below them fails the test for whatever reaches
 * it. Modal windows that bypass the responders are caught by a timer, which needs a running event
 * loop.
 */
#include "Responders.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// What Escape would answer: Cancel where there is one, No to a Yes/No
// question (which has no Escape of its own), OK to a lone OK.
int DismissAnswer(unsigned flags)
{
    // Only the low four bits choose the buttons, so flags above them do not change the answer. A
    // button set other than the two named here gives IDCANCEL.
    switch (flags & 0x0F) {
    case MB_YESNO: return IDNO;
    case MB_OK: return IDOK;
    default: return IDCANCEL;
    }
}

} // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    previous_ = SetMessageBoxResponder([this](const MessageBoxRequest& request, QMessageBox& box) {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message box: " << request.caption << ": " << request.text;
            return IDCANCEL;
        }
        // Removed before it runs, so a second box opened from inside the action gets the next
        // answer and not this one again.
        const Action action = std::move(answers_.front());
        answers_.pop_front();
        return action(request, box);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    SetMessageBoxResponder(std::move(previous_));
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
    // The responder stays installed, so the next box counts as unexpected until something is
    // queued again.
    answers_.clear();
    shown_.clear();
}

ScriptedSaveDialogs::ScriptedSaveDialogs()
{
    previous_ = SetSaveDialogResponder([this](const SaveDialogRequest& request, QFileDialog&) -> std::optional<std::string> {
        shown_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected save dialog: " << request.title;
            return std::nullopt;
        }
        // A copy, since pop_front destroys the element. A queued nullopt is a scripted cancel and,
        // unlike an empty queue, fails nothing.
        std::optional<std::string> answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedSaveDialogs::~ScriptedSaveDialogs()
{
    SetSaveDialogResponder(std::move(previous_));
}

ScriptedSaveDialogs& ScriptedSaveDialogs::Then(std::optional<std::string> path)
{
    answers_.push_back(std::move(path));
    return *this;
}

// Looks at the modal window on top every few moments; one that stays past the
// patience fails the test and is closed. One that will not close (its close
// question refuses) ends the program after a few tries, so that the run does
// not wait for the time-out of the whole test.
class UnansweredDialogGuard::ModalWatch : public QObject {
public:
    explicit ModalWatch(std::chrono::milliseconds patience) : patience_(patience)
    {
        // Ten looks per patience, at least 10 ms apart: 10 seconds gives one look a second, 50 ms
        // gives 10 ms rather than 5.
        timer_.setInterval(std::max<int>(10, int(patience.count() / 10)));
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        timer_.start();
    }

private:
    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A change of the top window, also to none, restarts the clock and the tries, so a window
        // that is uncovered again gets the full patience.
        if (modal != watched_) {
            watched_ = modal;
            tries_ = 0;
            since_.start();
            return;
        }
        if (!modal || since_.elapsed() < patience_.count())
            return;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        const std::string text = box ? box->text().toStdString() : std::string();
        ADD_FAILURE() << "modal window nobody answers: " << modal->windowTitle().toStdString() << ": " << text;
        // The first three expiries try to close the window and the fourth ends the program, about
        // 40 seconds in at a patience of 10. _Exit flushes no streams, hence the fflush before it.
        if (++tries_ > 3) {
            std::fflush(stdout);
            std::fprintf(stderr, "a modal window does not close: %s\n", modal->windowTitle().toLocal8Bit().constData());
            std::_Exit(1);
        }
        // Gives the window a fresh patience before the next try.
        since_.start();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    std::chrono::milliseconds patience_;
    QTimer timer_;
    // A QPointer turns null when the window is destroyed, so a new window at the same address is
    // not taken for the old one.
    QPointer<QWidget> watched_;
    QElapsedTimer since_;
    int tries_ = 0;
};

UnansweredDialogGuard::UnansweredDialogGuard(std::chrono::milliseconds patience)
    : watch_(std::make_unique<ModalWatch>(patience))
{
    previousBoxes_ = SetMessageBoxResponder([](const MessageBoxRequest& request, QMessageBox&) {
        ADD_FAILURE() << "message box nobody answers: " << request.caption << ": " << request.text;
        return DismissAnswer(request.flags);
    });
    previousSaves_ = SetSaveDialogResponder([](const SaveDialogRequest& request, QFileDialog&) -> std::optional<std::string> {
        ADD_FAILURE() << "save dialog nobody answers: " << request.title;
        return std::nullopt;
    });
    previousPrints_ = SetPrintDialogResponder([](const PrintDialogRequest&, QPrintDialog&) -> std::optional<PrinterSettings> {
        ADD_FAILURE() << "print dialog nobody answers";
        return std::nullopt;
    });
}

UnansweredDialogGuard::~UnansweredDialogGuard()
{
    // The displaced responders return first; the watch and its timer go afterwards with the
    // members.
    SetMessageBoxResponder(std::move(previousBoxes_));
    SetSaveDialogResponder(std::move(previousSaves_));
    SetPrintDialogResponder(std::move(previousPrints_));
}
