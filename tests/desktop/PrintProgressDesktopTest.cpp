// The printing-progress window on a desktop with a window manager: it stays
// in front of the preview that prints, however the user clicks the preview,
// so that its Cancel stays in reach.
#include "tests/printing/PrintWindowsSupport.h"

#include "platform/report/QRPreview.h"
#include "platform/report/QuickRep.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/PdfFiles.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace {

class PrintProgressDesktopTest : public PrintWindowsTest {
protected:
    // The windows the window manager keeps, bottom to top.
    static std::vector<WId> Stacking()
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"});
        if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0) {
            ADD_FAILURE() << "xprop did not read the stacking order";
            return {};
        }
        std::vector<WId> windows;
        const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
        static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
        for (const QRegularExpressionMatch& m : id.globalMatch(text))
            windows.push_back(WId(m.captured().toULongLong(nullptr, 16)));
        return windows;
    }

    // Where a window lies in the stacking order, from the bottom; -1 when it
    // is not among the managed windows.
    static int Level(const std::vector<WId>& stacking, const QWidget* window)
    {
        if (!window)
            return -1;
        const auto at = std::find(stacking.begin(), stacking.end(), window->winId());
        return at == stacking.end() ? -1 : int(at - stacking.begin());
    }

    // A press and release of the left button at a point of the screen, made
    // by the X server's test extension as if by the mouse itself: it goes
    // through the window manager as the user's click does.
    static void RealClick(QPoint global)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {"mousemove", QString::number(global.x()),
                                                  QString::number(global.y()), "click", "1"});
        if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
            ADD_FAILURE() << "xdotool did not click";
    }

    // The progress window being shown, wherever it belongs.
    static QProgressDialog* ShownProgress()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                return progress;
        return nullptr;
    }
};

TEST_F(PrintProgressDesktopTest, TheProgressWindowStaysInFrontOfTheClickedPreviewAndItsCancelStopsThePrint)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.filePath("kody.pdf").toStdString();
    SetList(Ean13Entries(400));
    ScriptedPrintDialogs printDialogs;

    // The print goes on from its first row only once the user has clicked
    // Cancel, or after a while: the window is looked at while the print
    // lasts, however fast the pages are made.
    bool hold = false;
    int rowsFed = 0;
    int rowsOfTheList = 0;
    auto feed = report->RaportQR->OnNeedData;
    report->RaportQR->OnNeedData = [&](TObject* sender, bool& moreData) {
        feed(sender, moreData);
        if (moreData)
            ++rowsFed;
        QPointer<QProgressDialog> progress = ShownProgress();
        if (!hold || !progress)
            return;
        hold = false;
        QEventLoop waiting;
        QTimer poll;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!progress || progress->wasCanceled() || std::chrono::steady_clock::now() > until)
                waiting.quit();
        });
        poll.start(2);
        waiting.exec();
    };

    struct Seen {
        int progressBefore = -1, previewBefore = -1;
        int progressAfter = -1, previewAfter = -1;
        bool clickOnThePage = false;
        bool cancelled = false;
        bool fileWritten = true;
        int rowsAtTheEnd = 0;
    } seen;
    EventCounter presses(QEvent::MouseButtonPress);
    QPointer<QProgressDialog> progress;
    TPodgladForm* window = nullptr;

    auto afterThePrint = [&] {
        When([&] { return !report->RaportQR->Busy() && !ShownProgress(); }, [&] {
            seen.fileWritten = QFile::exists(QString::fromStdString(pdf));
            seen.rowsAtTheEnd = rowsFed;
            UserClick(window->BitBtn4);
            When([&] { return NoPreview() && DialogShown(); }, [&] { UserClick(dialog->BitBtn2); });
        });
    };
    auto clickCancel = [&] {
        const std::vector<WId> stacking = Stacking();
        seen.progressAfter = Level(stacking, progress);
        seen.previewAfter = Level(stacking, window->Widget());
        if (QAbstractButton* cancel = progress ? progress->findChild<QAbstractButton*>() : nullptr)
            RealClick(cancel->mapToGlobal(cancel->rect().center()));
        else
            ADD_FAILURE() << "the progress window has no button";
        // The print ends either way: cancelled, or after the hold.
        When([&] { return !progress || progress->wasCanceled() || !report->RaportQR->Busy(); }, [&] {
            seen.cancelled = progress && progress->wasCanceled();
            afterThePrint();
        });
    };
    auto clickThePage = [&] {
        progress = ShownProgress();
        const std::vector<WId> stacking = Stacking();
        seen.progressBefore = Level(stacking, progress);
        seen.previewBefore = Level(stacking, window->Widget());
        // A point on the page, in its upper part, clear of the progress
        // window wherever the window manager has put that.
        auto* area = static_cast<QAbstractScrollArea*>(window->QRPreview->Widget());
        QWidget* view = area->viewport();
        const QPoint centre = view->rect().center();
        const QPoint onPage(centre.x(), centre.y() - window->QRPreview->PageHeightOnScreen() * 35 / 100);
        const QPoint global = view->mapToGlobal(onPage);
        seen.clickOnThePage = view->rect().contains(onPage) && !progress->frameGeometry().contains(global);
        view->installEventFilter(&presses);
        RealClick(global);
        // The window manager has handled the click once the preview has it
        // and has become the active window.
        When([&] { return presses.count > 0 && QApplication::activeWindow() == window->Widget(); }, clickCancel);
    };

    ThroughDialog([&] {
        SetBox(true);
        When(
            [&] {
                if (Previews().empty() || !Finished(Previews().back()))
                    return false;
                QWidget* preview = Previews().back()->Widget();
                return preview->isMaximized() &&
                       preview->frameGeometry() == QGuiApplication::primaryScreen()->availableGeometry() &&
                       QApplication::activeWindow() == preview;
            },
            [&] {
                window = Previews().back();
                printDialogs.ThenConfirm(PdfFileSettings(pdf));
                When(
                    [&] {
                        QProgressDialog* shown = ShownProgress();
                        return shown && shown->windowHandle() && shown->windowHandle()->isExposed() &&
                               Level(Stacking(), shown) >= 0;
                    },
                    clickThePage);
                rowsOfTheList = rowsFed;
                rowsFed = 0;
                hold = true;
                UserClick(window->BitBtn1);
            });
        UserClick(dialog->BitBtn1);
    });

    EXPECT_EQ(printDialogs.Pending(), 0);
    EXPECT_TRUE(seen.clickOnThePage) << "the click went to the page, beside the progress window";
    EXPECT_GE(seen.previewBefore, 0);
    EXPECT_GT(seen.progressBefore, seen.previewBefore) << "the progress window opens in front of the preview";
    EXPECT_GE(seen.previewAfter, 0);
    EXPECT_GT(seen.progressAfter, seen.previewAfter) << "the progress window stays in front of the clicked preview";
    EXPECT_TRUE(seen.cancelled) << "its Cancel was in reach of the mouse";
    EXPECT_FALSE(seen.fileWritten);
    EXPECT_GT(rowsOfTheList, 100);
    EXPECT_LT(seen.rowsAtTheEnd, rowsOfTheList) << "the print stopped before its end";
    EXPECT_EQ(FolderEntries(folder.path().toStdString()), std::vector<std::string>{});
}

} // namespace
