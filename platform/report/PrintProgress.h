#pragma once
// The printing-progress window: "Printing page N" and a Cancel button. It is
// not modal: the rest of the program goes on working while it is shown, and
// whoever prints asks Cancelled() between pages.
#include <QPointer>
#include <QProgressDialog>

#include <functional>
#include <string>

class QWidget;

class PrintProgress {
public:
    PrintProgress();
    ~PrintProgress();
    PrintProgress(const PrintProgress&) = delete;
    PrintProgress& operator=(const PrintProgress&) = delete;

    // Shows the window, for the print of a document of that title. With a
    // parent (the window that prints) it is that window's dialog and stays
    // in front of it.
    void Start(const std::string& title, QWidget* parent = nullptr);
    // The page being printed, counted from 1.
    void SetPage(int page);
    // Whether the user asked to stop (the button or the window's close box).
    bool Cancelled() const { return cancelled_; }
    // Closes the window.
    void Finish();

    // Called once when the user cancels.
    std::function<void()> OnCancel;

    // The window itself while it is shown.
    QProgressDialog* Window() const { return dialog_.data(); }

    static std::string PageText(int page);

private:
    // Freed by Finish, or with its parent where that goes first.
    QPointer<QProgressDialog> dialog_;
    bool cancelled_ = false;
};
