#pragma once
#include "Component.h"
#include "Dialogs.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TForm;
class QApplication;

// What shows help: the help engine installs itself here.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContext(const std::string& helpFile, int context) = 0;
};

// The application object: the forms, the message loop, message boxes, help
// and the handler of exceptions no form caught.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Prepares the toolkit side: translations, fonts, the F1 key. Needs a
    // QApplication; creates one from argc/argv when there is none yet.
    void Initialize(int argc = 0, char** argv = nullptr);

    // Creates a form owned by the application and stores it in reference
    // (before the form's OnCreate runs); the first form becomes the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = NewComponent<T>(this);
        reference = form;
        Register(form);
    }

    TForm* MainForm() const { return mainForm_; }
    // Shows the main form and runs the message loop until it has closed.
    void Run();
    // Ends the message loop once control returns to it.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Ends the program once the handlers now running have returned: till
    // then the main form stays in view and works, so that a handler letting
    // messages run (a generation run) goes on and can still be cancelled.
    // Then the main form hides and the loop ends. With no handler running
    // it ends at once and returns true.
    bool TerminateAfterHandlers();
    // A confirmed end waits for the running handlers.
    bool Ending() const { return ending_; }
    // How many handlers are running, one inside another.
    int HandlersRunning() const { return handlersRunning_; }
    // Runs action from the message loop once no more than level handlers
    // are running (at once when that holds already).
    void WhenHandlersAtMost(int level, std::function<void()> action);

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    void ProcessMessages();

    // Full path of the executable.
    std::string ExeName() const;
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(std::string file) { helpFile_ = std::move(file); }
    // Opens the help file at a context; false when no help is installed.
    bool HelpContext(int context);
    void SetHelpViewer(std::unique_ptr<HelpViewer> viewer);
    HelpViewer* Viewer() const { return viewer_.get(); }
    // F1 or a help button: the first non-zero help context from the control up.
    void HelpFromControl(const class TControl* control);

    // Frees the forms and the help while the toolkit is still there, then
    // the toolkit itself when Initialize made it: it must not outlive main.
    void Shutdown();

    // The default exception handler: the exception's own message in an error box.
    void ShowException(const std::exception& e);

private:
    void Register(TForm* form);
    void InstallPolish();
    void EndNow();

    // RunGuarded counts the handlers running, one inside another.
    friend void RunGuarded(const std::function<void()>& handler);
    int handlersRunning_ = 0;
    bool ending_ = false;
    std::vector<std::pair<int, std::function<void()>>> afterHandlers_;
    void PostDueActions();

    class KeyFilter;
    std::unique_ptr<QApplication> ownedApp_;
    std::unique_ptr<KeyFilter> keyFilter_;
    std::unique_ptr<HelpViewer> viewer_;
    TForm* mainForm_ = nullptr;
    std::string helpFile_;
    std::string title_;
    bool terminated_ = false;
};

extern TApplication* Application;

// Runs a handler; an exception it lets through goes to the application's
// default handler and the program goes on.
void RunGuarded(const std::function<void()>& handler);
