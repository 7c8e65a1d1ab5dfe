/*
 * Runs the program's life around the toolkit: Initialize sets up the QApplication, Register takes
 * in the forms, Run enters the message loop and Shutdown frees the forms before the toolkit, in
 * that order. Code run through RunGuarded is counted in handlersRunning_, which passes 1 when a
 * handler lets messages run and another starts inside it. That count decides when a confirmed end
 * (ending_) is carried out and when the actions waiting in afterHandlers_ are posted.
 */
#include "Application.h"

#include "Control.h"
#include "Form.h"
#include "platform/graphics/PainterDevice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace {
TApplication theApplication;
char appName[] = "kody-ean";
int defaultArgc = 1;
char* defaultArgv[] = {appName, nullptr};
} // namespace

TApplication* Application = &theApplication;

// F1 anywhere in a window of the program opens help for the focused control.
class TApplication::KeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sits on the application object, so it is offered the events of other objects
        // too; only the focused widget or the active window may answer.
        if (!widget || (widget != QApplication::focusWidget() && widget != QApplication::activeWindow()))
            return false;
        const TControl* control = TControl::FromWidget(widget);
        if (!control)
            return false;
        // An exception must not pass through the toolkit's event delivery.
        RunGuarded([control] { Application->HelpFromControl(control); });
        return true;
    }
};

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication()
{
    // Done here and not left to the base destructor, which runs when this class's own members are
    // already gone.
    DestroyComponents();
}

void TApplication::Initialize(int argc, char** argv)
{
    if (!QApplication::instance()) {
        // QApplication keeps a reference to argc, so the variable must outlive this call.
        static int storedArgc = argc > 0 ? argc : defaultArgc;
        ownedApp_ = std::make_unique<QApplication>(storedArgc, argc > 0 ? argv : defaultArgv);
    }
    // Hiding the last window must not end the loop; Terminate does that.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    InstallPolish();
    if (!keyFilter_) {
        keyFilter_ = std::make_unique<KeyFilter>();
        qApp->installEventFilter(keyFilter_.get());
    }
    if (title_.empty())
        title_ = QApplication::applicationName().toStdString();
    terminated_ = false;
    ending_ = false;
}

void TApplication::InstallPolish()
{
    // The program speaks Polish whatever the desktop's language: the
    // toolkit's own texts (the standard buttons "Tak", "Nie", "Anuluj", the
    // save dialog) and the forms of dates and numbers.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // A repeated Initialize finds the translator by its object name and does not install a second
    // one.
    if (qApp->findChild<QTranslator*>(QStringLiteral("polish"), Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QTranslator(qApp); // owned by the toolkit's application object
    translator->setObjectName(QStringLiteral("polish"));
    if (translator->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

void TApplication::Shutdown()
{
    DestroyComponents();
    mainForm_ = nullptr;
    viewer_.reset();
    keyFilter_.reset();
    ownedApp_.reset();
}

void TApplication::Register(TForm* form)
{
    // Set before DoCreate, so that the form's creation code already finds it as MainForm.
    if (!mainForm_)
        mainForm_ = form;
    form->DoCreate();
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->Show();
    // Showing the form may already have called Terminate; quit has no effect before exec starts,
    // so the flag has to keep the loop from being entered.
    if (!terminated_)
        QApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    QApplication::quit();
}

bool TApplication::TerminateAfterHandlers()
{
    if (handlersRunning_ > 0) {
        ending_ = true;
        return false;
    }
    EndNow();
    return true;
}

void TApplication::EndNow()
{
    ending_ = false;
    if (mainForm_)
        mainForm_->SetVisible(false);
    Terminate();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    return ShowMessageBox({text, caption, flags}, QApplication::activeWindow());
}

void TApplication::ProcessMessages()
{
    QApplication::processEvents(QEventLoop::AllEvents);
}

std::string TApplication::ExeName() const
{
    return QApplication::applicationFilePath().toStdString();
}

bool TApplication::HelpContext(int context)
{
    if (!viewer_)
        return false;
    viewer_->ShowContext(helpFile_, context);
    return true;
}

void TApplication::SetHelpViewer(std::unique_ptr<HelpViewer> viewer)
{
    viewer_ = std::move(viewer);
}

// The nearest non-zero context wins: with 0 on a button, 0 on its panel and 120 on the form, 120
// opens. If there is none, nothing happens.
void TApplication::HelpFromControl(const TControl* control)
{
    for (; control; control = control->Parent())
        if (control->HelpContext() != 0) {
            HelpContext(control->HelpContext());
            return;
        }
}

void TApplication::WhenHandlersAtMost(int level, std::function<void()> action)
{
    afterHandlers_.emplace_back(level, std::move(action));
    PostDueActions();
}

// Posts the actions whose level the count has come down to. An action of level 1 stays while two
// handlers run (2 > 1) and is posted when the inner one returns (1 > 1 is false).
void TApplication::PostDueActions()
{
    for (auto it = afterHandlers_.begin(); it != afterHandlers_.end();) {
        if (handlersRunning_ > it->first) {
            ++it;
            continue;
        }
        // The zero timer runs the action from the message loop, not inside the handler or
        // destructor that got here; with qApp as context it is dropped if the application object
        // goes first.
        QTimer::singleShot(0, qApp, std::move(it->second));
        it = afterHandlers_.erase(it);
    }
}

void TApplication::ShowException(const std::exception& e)
{
    MessageBox(e.what(), title_, MB_OK | MB_ICONERROR);
}

void RunGuarded(const std::function<void()>& handler)
{
    // Declared outside the try block, so the handler still counts while ShowException has its box
    // open: a confirmed end waits until the box is closed.
    struct Running {
        Running() { ++Application->handlersRunning_; }
        ~Running()
        {
            // The last handler out ends the program when its end was confirmed meanwhile.
            if (--Application->handlersRunning_ == 0 && Application->ending_)
                Application->EndNow();
            if (!Application->afterHandlers_.empty())
                Application->PostDueActions();
        }
    } running;
    try {
        handler();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
}
