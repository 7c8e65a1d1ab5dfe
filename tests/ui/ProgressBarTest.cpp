// The progress bar keeps every step at once and shows it on its widget at
// most once a frame, and at once when messages run.
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct BarOnForm {
    BarOnForm()
    {
        form->SetBounds(0, 0, 400, 100);
        bar->SetParent(form.get());
        bar->SetBounds(10, 10, 300, 20);
        form->Show();
        QApplication::processEvents();
    }
    QProgressBar* Widget() const { return static_cast<QProgressBar*>(bar->Widget()); }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TProgressBar* bar = NewComponent<TProgressBar>(form.get());
};

TEST(ProgressBar, ThePositionFollowsEveryChangeWithinTheRange)
{
    struct Case {
        const char* what;
        int min, max;
        int set;   // SetPosition
        int steps; // then StepBy(1) so many times
        int position;
    };
    const Case cases[] = {
        {"steps add up", 0, 1000, 0, 250, 250},
        {"a step past the maximum stops there", 0, 100, 99, 5, 100},
        {"below the minimum", 10, 20, 3, 0, 10},
        {"above the maximum", 10, 20, 30, 0, 20},
        {"the whole range of a run", 0, 100001, 0, 100001, 100001},
    };
    for (const Case& c : cases) {
        BarOnForm f;
        f.bar->SetMin(c.min);
        f.bar->SetMax(c.max);
        f.bar->SetPosition(c.set);
        for (int i = 0; i < c.steps; ++i)
            f.bar->StepBy(1);
        EXPECT_EQ(f.bar->Position(), c.position) << c.what;
        QApplication::processEvents();
        EXPECT_EQ(f.Widget()->value(), c.position) << c.what << ": shown once messages ran";
    }
}

TEST(ProgressBar, ARangeChangeKeepsThePositionInsideIt)
{
    BarOnForm f;
    f.bar->SetMax(1000);
    f.bar->SetPosition(800);
    f.bar->SetMax(500);
    EXPECT_EQ(f.bar->Position(), 500);
    EXPECT_EQ(f.Widget()->value(), 500);
    f.bar->SetMin(600);
    EXPECT_EQ(f.bar->Position(), 600);
}

TEST(ProgressBar, StepsWithoutMessagesReachTheWidgetAtMostOnceAFrame)
{
    BarOnForm f;
    f.bar->SetMax(200000);
    f.bar->SetPosition(0);
    QApplication::processEvents();
    int shown = 0;
    QObject::connect(f.Widget(), &QProgressBar::valueChanged, [&shown] { ++shown; });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 200000; ++i)
        f.bar->StepBy(1);
    const qint64 frames = clock.elapsed() / 16;
    EXPECT_EQ(f.bar->Position(), 200000);
    EXPECT_LE(shown, frames + 1);
    QApplication::processEvents();
    EXPECT_EQ(f.Widget()->value(), 200000) << "the last step shown as soon as messages run";
}

// Nothing to look at once the bar is gone: this guards the memory. A step
// still waiting to be shown that reached the freed bar would be a use after
// free, which the sanitizer build (KODY_SANITIZE) reports as a failure.
TEST(ProgressBar, AStepNotYetShownIsDroppedWithTheBar)
{
    auto f = std::make_unique<BarOnForm>();
    f->bar->SetPosition(10);
    f->bar->StepBy(1); // within the frame: waits for the messages
    f.reset();
    QApplication::processEvents(); // nothing left to show it on
}

} // namespace
