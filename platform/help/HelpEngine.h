#pragma once
// The help engine: shows a topic of the help file in the help window when the
// application asks for a help context (F1, a help button). It reports its own
// failures (a missing, unreadable or damaged file, an unknown topic) in an
// English error box captioned "Help" and lets nothing escape.
#include "HelpWindow.h"
#include "platform/ui/Application.h"

#include <memory>
#include <string>

class HelpEngine : public HelpViewer {
public:
    HelpEngine() = default;
    ~HelpEngine() override;
    HelpEngine(const HelpEngine&) = delete;
    HelpEngine& operator=(const HelpEngine&) = delete;

    // Reads the file afresh (so an edited file shows at once) and shows the
    // topic numbered context.
    void ShowContext(const std::string& helpFile, int context) override;

    // The help window once a topic has been shown, else nullptr.
    HelpWindow* Window() const { return window_.get(); }

    // The English text of the error box for a file that could not be used.
    static std::string FailureMessage(const std::string& helpFile, const HelpFileResult& result);

private:
    void Show(const std::string& helpFile, int context);
    static void Report(const std::string& text);

    std::unique_ptr<HelpWindow> window_;  // a top-level window, created on first use
    bool busy_ = false;
};

// Installs a help engine as the application's help viewer.
void InstallHelpEngine();
