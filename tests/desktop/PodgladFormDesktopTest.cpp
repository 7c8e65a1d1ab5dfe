// The preview window on a desktop with a window manager, where a maximized
// window reaches its full size only once the desktop has placed it: the
// first page fits the window as the user then sees it.
#include "DesktopSession.h"
#include "tests/printing/PrintWindowsSupport.h"

#include "platform/report/QRPrinter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

class PodgladFormDesktopTest : public PrintWindowsTest {
protected:
    void TearDown() override
    {
        ResumeWindowManager();
        PrintWindowsTest::TearDown();
    }

    // Whether the window manager has maximized the window: its frame
    // fills the screen's work area, and the window shows at that size.
    static bool Maximized(const TPodgladForm* w)
    {
        return w->Widget()->frameGeometry() == QGuiApplication::primaryScreen()->availableGeometry() && w->OnScreen();
    }
};

TEST_F(PodgladFormDesktopTest, TheFirstPageFitsTheMaximizedWindowInEachPreview)
{
    SetList(Ean13Entries(100));
    struct Seen {
        QSize restored; // the window as it was first shown
        bool pageBeforeThePlacing = false;
        int atEnd = 0;
        int fit = 0;
        QSize view;
    };
    std::vector<Seen> seen;
    onOpen = [&](TPodgladForm* w, TQRPrinter*) {
        Seen s;
        s.restored = w->Widget()->size();
        seen.push_back(s);
    };
    onPage = [&](TPodgladForm* w, int pageNum) {
        if (pageNum != 1)
            return;
        // The window manager was held still until now: the page came before
        // the window was placed.
        seen.back().pageBeforeThePlacing = !Maximized(w);
        ResumeWindowManager();
    };
    const int previews = 3;
    std::function<void()> next = [&] {
        if (int(seen.size()) == previews) {
            UserClick(dialog->BitBtn2);
            return;
        }
        When([&] { return !Previews().empty() && Finished(Previews().back()) && Maximized(Previews().back()); },
             [&] {
                 TPodgladForm& w = *Previews().back();
                 seen.back().atEnd = w.QRPreview->Zoom();
                 seen.back().view = w.QRPreview->Widget()->size();
                 w.QRPreview->ZoomToFit();
                 seen.back().fit = w.QRPreview->Zoom();
                 UserClick(w.BitBtn4);
                 When([&] { return NoPreview() && DialogShown(); }, next);
             });
        PauseWindowManager();
        UserClick(dialog->BitBtn1);
    };
    ThroughDialog(next);

    ASSERT_EQ(int(seen.size()), previews);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Seen& s : seen) {
        EXPECT_EQ(s.restored, QSize(734, 480)) << "shown first at the size of the form";
        EXPECT_TRUE(s.pageBeforeThePlacing);
        EXPECT_GT(s.view.width(), area.width() - 20) << "the view fills the maximized window";
        EXPECT_GT(s.view.height(), area.height() - 100);
        EXPECT_EQ(s.atEnd, s.fit) << "the first page fits the maximized window";
        // A4 at 96 pixels per inch, in a view some 1000 pixels high.
        EXPECT_GT(s.fit, 70);
    }
}

} // namespace
