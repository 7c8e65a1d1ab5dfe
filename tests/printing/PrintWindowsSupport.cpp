/*
 * Drives modal windows from inside their own message loops: a timer polls a condition and runs the
 * next action once it holds, while the click that opened the window has still not returned. A
 * story chains such waits, arming the next one before the current action can block. The fixture
 * also wraps the report's preview hook so that a test can watch a preview open and receive its
 * pages, and teardown fails the test if scripted answers or previews remain.
 */
#include "PrintWindowsSupport.h"

#include "platform/report/QRPrinter.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>

void PrintWindowsTest::SetUp()
{
    ReportFormTest::SetUp();
    dialog = std::make_unique<TDrukujWin>(nullptr);
    DrukujWin = dialog.get();
    main->BitBtn3->SetEnabled(true); // as after the first run
    main->Show();
    QApplication::setActiveWindow(main->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->Widget()));

    // The bound hook is copied first because the assignment below replaces it; the wrapper still
    // calls it, and reads PodgladForm only after it has run.
    auto hook = report->RaportQR->OnPreview;
    ASSERT_TRUE(hook) << "the report's preview hook is bound";
    report->RaportQR->OnPreview = [this, hook](TQRPrinter* printer) {
        hook(printer);
        TPodgladForm* window = PodgladForm;
        auto handler = window->QRPreview->OnPageAvailable;
        window->QRPreview->OnPageAvailable = [this, window, handler](TObject* sender, int pageNum) {
            handler(sender, pageNum);
            if (onPage)
                onPage(window, pageNum);
        };
        if (onOpen)
            onOpen(window, printer);
    };
}

void PrintWindowsTest::TearDown()
{
    EXPECT_EQ(boxes.Pending(), 0) << "scripted answers left over";
    EXPECT_TRUE(NoPreview()) << "a preview window left open";
    for (TPodgladForm* w : Previews())
        Application->FreeComponent(w);
    onOpen = nullptr;
    onPage = nullptr;
    DrukujWin = nullptr;
    dialog.reset();
    ReportFormTest::TearDown();
}

void PrintWindowsTest::When(std::function<bool()> ready, std::function<void()> step)
{
    auto* timer = new QTimer(qApp); // freed by itself once its step has run
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, step, deadline] {
        if (ready()) {
            // The timer stops before step() because a step may run a nested loop, where another
            // tick would start it again. The deferred deletion waits for the outer loop, so this
            // lambda outlives the call.
            timer->stop();
            timer->deleteLater();
            step();
        } else if (std::chrono::steady_clock::now() > deadline) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "a step of the test never became ready";
        }
    });
    timer->start(2);
}

void PrintWindowsTest::ThroughDialog(std::function<void()> step)
{
    When([this] { return DialogShown() && dialog->Widget()->isActiveWindow(); }, step);
    UserClick(main->BitBtn3);
}

void PrintWindowsTest::Story(std::vector<Step> steps)
{
    StoryFrom(std::make_shared<const std::vector<Step>>(std::move(steps)), 0);
}

void PrintWindowsTest::StoryFrom(std::shared_ptr<const std::vector<Step>> story, std::size_t step)
{
    if (step == story->size())
        return;
    // With steps A (AtOnce), B (waits) and C (AtOnce), A first arms B's timer and then acts; B
    // acts and only then runs C directly. The shared pointer keeps the steps alive in the timers
    // after Story() has returned.
    auto act = [this, story, step] {
        const bool nextWaits = step + 1 < story->size() && (*story)[step + 1].ready;
        if (nextWaits)
            StoryFrom(story, step + 1);
        (*story)[step].act();
        if (!nextWaits)
            StoryFrom(story, step + 1);
    };
    if ((*story)[step].ready)
        When((*story)[step].ready, act);
    else
        act();
}

std::function<bool()> PrintWindowsTest::PreviewBuilt() const
{
    return [this] { return !Previews().empty() && Finished(Previews().back()); };
}

std::function<bool()> PrintWindowsTest::BackInDialog() const
{
    return [this] { return NoPreview() && DialogShown(); };
}

PrintWindowsTest::Step PrintWindowsTest::PreviewWithSymbols()
{
    return {AtOnce, [this] {
                SetBox(true);
                UserClick(dialog->BitBtn1);
            }};
}

void PrintWindowsTest::UserClick(const TControl* control)
{
    QWidget* w = control->Widget();
    // windowHandle() is null until the top-level window has been created, so the control's window
    // must have been shown before.
    QWindow* window = w->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(w->mapToGlobal(w->rect().center())));
}

void PrintWindowsTest::UserKey(const TControl* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The control only selects the window; the key goes to whichever widget has the focus there.
    QTest::keyClick(control->Widget()->window()->windowHandle(), key, modifiers);
}

void PrintWindowsTest::SetBox(bool ticked)
{
    if (dialog->PostGR->Checked() != ticked)
        UserClick(dialog->PostGR);
    EXPECT_EQ(dialog->PostGR->Checked(), ticked);
}

std::vector<TPodgladForm*> PrintWindowsTest::Previews() const
{
    std::vector<TPodgladForm*> windows;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* w = dynamic_cast<TPodgladForm*>(Application->Components(i)))
            windows.push_back(w);
    return windows;
}

bool PrintWindowsTest::Finished(const TPodgladForm* window) const
{
    // A null window or a window without a printer counts as unfinished.
    const TQRPrinter* printer = window ? window->QRPreview->QRPrinter() : nullptr;
    return printer && printer->Status() == TQRPrinter::mpFinished &&
           window->Caption().find(" ZAKOŃCZONY") != std::string::npos;
}

bool PrintWindowsTest::DialogShown() const
{
    return dialog->Widget()->isVisible() && dialog->Widget()->isModal();
}
