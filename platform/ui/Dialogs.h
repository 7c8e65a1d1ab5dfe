#pragma once
// The modal dialogs of the platform: message boxes and the save dialog.
// Each goes through one seam: the product shows the real Qt dialog; a test
// installs a responder that answers instead (and may drive the real dialog).
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMessageBox;
class QFileDialog;
class QWidget;

// Flags and results as the forms use them.
inline constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                          MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
inline constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned flags = MB_OK;
};

// Builds the message box the product shows for a request: its icon,
// buttons, default button, texts.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent);
// The result code of the button a built message box was closed with.
int MessageBoxResult(const QMessageBox& box);

// A test's stand-in for the user: gets the request and the real box (not yet
// shown) and returns the button pressed (IDYES, ...). Installing one gives
// back the one it replaces, so that a responder can stand in for a while.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&, QMessageBox&)>;
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);

// Shows a message box through the seam and returns the button pressed.
int ShowMessageBox(const MessageBoxRequest& request, QWidget* parent);

// The save dialog's settings, as the form gives them.
struct SaveDialogRequest {
    std::string title;
    std::string filter;       // "Name|*.ext|Name2|*.x"
    std::string defaultExt;   // without the dot
    std::string initialDir;
    std::string fileName;     // proposed name (full path or bare name)
    bool overwritePrompt = false;
    bool createPrompt = false;
    bool hideReadOnly = false;
};

// The real dialog for a request. With createPrompt, accepting the name of a
// file that does not exist yet first asks CreatePromptText through the
// message-box seam (Yes and No, the question icon, the title as caption);
// No keeps the dialog open. A typed name holding a double quote, which the
// toolkit's dialog would read as a list of the quoted names, is refused with
// a message (OK, the exclamation icon, the title as caption) through the same
// seam, and the dialog stays open.
std::unique_ptr<QFileDialog> BuildSaveDialog(const SaveDialogRequest& request, QWidget* parent);
// Gets the request and the real dialog (not yet shown); returns the chosen
// path, or nothing for a cancelled dialog.
using SaveDialogResponder = std::function<std::optional<std::string>(const SaveDialogRequest&, QFileDialog&)>;
SaveDialogResponder SetSaveDialogResponder(SaveDialogResponder responder);
// Runs the dialog (or the responder) and returns the chosen path with the
// default extension applied, or nothing for a cancel. A path a responder
// returns gets the create prompt as well, unless the responder already had
// the real dialog confirm that very path; there No counts as a cancel. Its
// file name gets the double-quote refusal too, and a refused one is a cancel.
std::optional<std::string> ShowSaveDialog(const SaveDialogRequest& request, QWidget* parent);

// The path with "." and the default extension added when its file name
// (the part after the last "/") has no dot.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt);
// The question asked before a new file is accepted.
std::string CreatePromptText(const std::string& path);
