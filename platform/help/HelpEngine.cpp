/*
 * Answers a help request by reading the file, finding the topic and showing it in one window that
 * is made once and reused. ShowContext is the outer guard, dropping nested requests and swallowing
 * exceptions; Show does the work and returns early once it has reported a failure. FailureMessage
 * words a failed read for the error box.
 */
#include "HelpEngine.h"

#include <QCoreApplication>

#include <exception>

HelpEngine::~HelpEngine()
{
    // Without the toolkit (the process is ending) a widget can no longer be
    // destroyed safely; the window is then left to the end of the process.
    if (!QCoreApplication::instance())
        (void)window_.release();
}

std::string HelpEngine::FailureMessage(const std::string& helpFile, const HelpFileResult& result)
{
    using Status = HelpFileResult::Status;
    switch (result.status) {
    case Status::Ok:
        break;
    case Status::NotFound:
        if (helpFile.empty())
            return "No help file has been set.";
        return "Cannot find the help file " + helpFile + ".";
    case Status::Unreadable:
        return "Cannot read the help file " + helpFile + ": " + result.problem + ".";
    case Status::Malformed:
        if (result.line > 0)
            return "The help file " + helpFile + " is not a valid help file: line " +
                   std::to_string(result.line) + ": " + result.problem + ".";
        return "The help file " + helpFile + " is not a valid help file: " + result.problem + ".";
    }
    return {};
}

void HelpEngine::Report(const std::string& text)
{
    Application->MessageBox(text, "Help", MB_OK | MB_ICONERROR);
}

void HelpEngine::ShowContext(const std::string& helpFile, int context)
{
    // A request that arrives while an error box of ours is open is dropped.
    if (busy_)
        return;
    busy_ = true;
    try {
        Show(helpFile, context);
    } catch (const std::exception& e) {
        // Reporting can throw too; catching that here lets control reach the reset of busy_,
        // without which later requests would all be dropped.
        try {
            Report(std::string("Cannot show help: ") + e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            Report("Cannot show help.");
        } catch (...) {
        }
    }
    busy_ = false;
}

void HelpEngine::Show(const std::string& helpFile, int context)
{
    const HelpFileResult file = ReadHelpFile(helpFile);
    if (!file.Ok()) {
        Report(FailureMessage(helpFile, file));
        return;
    }
    // Points into file, which has to stay alive while the topic is used.
    const HelpTopic* topic = file.document.Find(context);
    if (!topic) {
        Report("The topic " + std::to_string(context) + " does not exist in " + helpFile + ".");
        return;
    }
    // Reached only with a topic in hand, so a failed request creates no window.
    if (!window_)
        window_ = std::make_unique<HelpWindow>();
    window_->ShowTopic(*topic);
    window_->Present();
}

void InstallHelpEngine()
{
    Application->SetHelpViewer(std::make_unique<HelpEngine>());
}
