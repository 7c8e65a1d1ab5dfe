// The print-options dialog on the real forms: its layout, the box that
// chooses the symbols and the detail rows, previews in a row, help.
#include "PrintWindowsSupport.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

using DrukujWinTest = PrintWindowsTest;

// The first part reads the dialog's properties before it has been shown. The second part shows it
// once through ThroughDialog, because centring and modality can be seen only in a visible window.
TEST_F(DrukujWinTest, TheDialogIsAResizableToolWindowWithItsControls)
{
    TDrukujWin& d = *dialog;
    EXPECT_EQ(d.Caption(), "Drukowanie kodów EAN");
    EXPECT_EQ(d.HelpContext(), 110);
    EXPECT_EQ(d.BorderStyle(), TFormBorderStyle::bsSizeToolWin);
    EXPECT_EQ(d.Widget()->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_NE(d.Widget()->minimumSize(), d.Widget()->maximumSize()) << "it can be resized";
    EXPECT_EQ(d.Position(), poScreenCenter);

    const struct {
        const TControl* control;
        QRect bounds;
        const char* caption;
        int tabOrder;
    } controls[] = {
        {d.PostGR, {8, 16, 249, 17}, "Drukuj kody w postaci graficznej", 2},
        {d.BitBtn1, {56, 48, 120, 25}, "Podgląd wydruku", 0},
        {d.BitBtn2, {200, 48, 120, 25}, "Anuluj", 1},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->Widget()->geometry(), c.bounds) << c.caption;
        EXPECT_EQ(c.control->Caption(), c.caption);
        EXPECT_EQ(c.control->TabOrder(), c.tabOrder) << c.caption;
        // The size hint is the width the control asks for with its caption in the font in use. A
        // longer caption or a wider font than 120 pixels hold would fail here instead of being cut
        // off on screen.
        EXPECT_LE(c.control->Widget()->sizeHint().width(), c.bounds.width()) << c.caption << " fits";
    }
    EXPECT_TRUE(d.BitBtn1->Default());
    EXPECT_EQ(d.BitBtn2->Kind(), bkCancel);
    EXPECT_FALSE(d.PostGR->Checked());
    EXPECT_EQ(d.PostGR->Font().Height(), -13);
    EXPECT_TRUE(d.PostGR->Font().Style().Contains(fsBold));
    EXPECT_EQ(d.PostGR->Font().Color(), clNavy);
    EXPECT_EQ(d.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(d.Font().Height(), -11);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce an initializer list.
    for (const TControl* c : {static_cast<const TControl*>(d.BitBtn1), static_cast<const TControl*>(d.BitBtn2),
                              static_cast<const TControl*>(d.PostGR)})
        EXPECT_TRUE(QRect(QPoint(0, 0), d.Widget()->size()).contains(c->Widget()->geometry())) << c->Name();

    // Shown centred and modal; Escape closes it, and the main window is as it was.
    SetList(Ean13Entries(5));
    // The lambda runs while the dialog is open. If the modal dialog let the click on "Nowa lista"
    // through, the row count checked afterwards would no longer be 6.
    ThroughDialog([this] {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::center() rounds to whole pixels, and a window whose size differs from the area's
        // by an odd number cannot sit exactly in the middle, so two pixels of difference are
        // allowed.
        EXPECT_LE(std::abs(dialog->Widget()->geometry().center().x() - area.center().x()), 2);
        EXPECT_LE(std::abs(dialog->Widget()->geometry().center().y() - area.center().y()), 2);
        UserClick(main->BitBtn4); // "Nowa lista": the main window waits meanwhile
        UserKey(dialog->PostGR, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog->Widget()->isVisible());
    // Five entries give six rows in the grid, one more than the list holds.
    EXPECT_EQ(main->ListaKodow->RowCount(), 6) << "the list is untouched";
    EXPECT_TRUE(NoPreview());
    EXPECT_TRUE(boxes.Shown().empty());
}

// What a preview showed: rows of its first two pages, the band height and
// whether the symbols print.
struct Shown {
    // A row holds two entries side by side, so 14 rows with symbols are the 28 entries of a full
    // first page. The first page has one row fewer than the second in both layouts.
    int firstPageRows = 0;
    int secondPageRows = 0;
    int detailHeight = 0;
    bool symbols = false;
};

TEST_F(DrukujWinTest, TheBoxStartsUntickedKeepsItsStateAndChoosesRowsAndSymbols)
{
    // 120 entries fill the left column of page two in either layout. Without symbols page one
    // takes 2 * 38 = 76, and of the 44 left 39 stand in the left column, so 39 rows are counted. A
    // shorter list could give a smaller count that says nothing about the layout.
    SetList(Ean13Entries(120));
    const struct {
        const char* name;
        int box; // -1 leave it, 0 clear it, 1 tick it
        bool reopen; // close the dialog and show it again first
        bool before; // the box as the dialog shows it
        Shown expected;
    } cases[] = {
        {"untouched at first", -1, false, false, {38, 39, 24, false}},
        {"ticked", 1, false, false, {14, 15, 64, true}},
        {"still ticked in the dialog shown again", -1, true, true, {14, 15, 64, true}},
        {"cleared", 0, false, true, {38, 39, 24, false}},
        {"still clear in the dialog shown again", -1, true, false, {38, 39, 24, false}},
    };
    std::vector<Shown> shown;
    // Filled when the dialog is looked at, before the box is changed, so that it shows what the
    // previous case or showing left behind. Its index runs with that of the cases.
    std::vector<bool> boxBefore;
    // A showing of the dialog previews the cases up to the next that
    // reopens it, then closes.
    for (std::size_t next = 0; next < std::size(cases);) {
        // With the table above, the first showing takes cases 0 and 1, the second 2 and 3, the
        // third case 4. The inner loop increments next before it looks at reopen, so a showing has
        // at least one case even when that case is itself marked to reopen.
        std::vector<Step> story;
        do {
            // The box value is copied into the lambda because next has moved on by the time the
            // step runs; reading cases[next] there would pick a later case or run past the end.
            story.push_back({story.empty() ? AtOnce : BackInDialog(), [&, box = cases[next].box] {
                boxBefore.push_back(dialog->PostGR->Checked());
                if (box >= 0)
                    SetBox(box == 1);
                UserClick(dialog->BitBtn1);
            }});
            // The measurements come before the click on "Wyjście", since the pages belong to the
            // preview's printer, which is reached through the window. The symbols count as
            // printing when both columns have them enabled.
            story.push_back({PreviewBuilt(), [&] {
                TPodgladForm* w = Previews().back();
                const TQRPrinter& printer = *w->QRPreview->QRPrinter();
                shown.push_back({int(Rows(printer, 1).size()), int(Rows(printer, 2).size()), report->DB1->Height(),
                                 report->EanBC1->Enabled() && report->EanBC2->Enabled()});
                UserClick(w->BitBtn4);
            }});
        } while (++next < std::size(cases) && !cases[next].reopen);
        story.push_back({BackInDialog(), [&] { UserClick(dialog->BitBtn2); }});
        // The steps refer to locals of this test, which is sound because ThroughDialog returns
        // after the dialog has closed.
        ThroughDialog([&] { Story(story); });
    }

    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& e = cases[i].expected;
        EXPECT_EQ(boxBefore[i], cases[i].before) << cases[i].name;
        EXPECT_EQ(shown[i].firstPageRows, e.firstPageRows) << cases[i].name;
        EXPECT_EQ(shown[i].secondPageRows, e.secondPageRows) << cases[i].name;
        EXPECT_EQ(shown[i].detailHeight, e.detailHeight) << cases[i].name;
        EXPECT_EQ(shown[i].symbols, e.symbols) << cases[i].name;
    }
}

// However the last showing ended, the next one starts on "Podgląd wydruku",
// so that Enter opens a preview.
TEST_F(DrukujWinTest, EveryShowingStartsWithTheFocusOnTheDefaultButton)
{
    SetList(Ean13Entries(3));
    const struct {
        const char* name;
        // The tab order is BitBtn1, BitBtn2, PostGR, so one Tab leaves the focus on "Anuluj" and
        // two leave it on the box. The next showing then has a focus to put back.
        std::vector<Qt::Key> keys; // in the dialog, before Escape
        bool duringPreview; // Escape while a preview is open, then "&Wyjście"
    } endings[] = {
        {"Escape at once", {}, false},
        {"Escape while a preview is open", {}, true},
        {"Tab to Anuluj, Escape while a preview is open", {Qt::Key_Tab}, true},
        {"Tab on to the box, Escape", {Qt::Key_Tab, Qt::Key_Tab}, false},
        {"the last showing", {}, false},
    };
    std::vector<std::string> focusAtShowing;
    int previews = 0;
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        const auto keysAndEscape = [&] {
            for (Qt::Key key : e.keys)
                UserKey(dialog->BitBtn1, key);
            UserKey(dialog->BitBtn1, Qt::Key_Escape);
        };
        std::vector<Step> story{
            // Enter opens a preview, which closes at once.
            {AtOnce, [&] {
                // Read before Enter is pressed, because the preview that Enter opens takes the
                // focus. Without an active control the name "(none)" makes the comparison at the
                // end fail readably.
                const TControl* focus = dialog->ActiveControl();
                focusAtShowing.push_back(focus ? focus->Name() : "(none)");
                UserKey(dialog->BitBtn1, Qt::Key_Return);
            }},
        };
        // Here Escape reaches the dialog while the preview is open, and the dialog closes by
        // itself once the preview has ended. The story therefore has no BackInDialog step, which
        // would wait for a dialog that is gone.
        if (e.duringPreview) {
            story.push_back({PreviewBuilt(), [&] {
                ++previews;
                keysAndEscape();
                EXPECT_TRUE(DialogShown()) << "the dialog closes once the preview has ended";
                UserClick(Previews().back()->BitBtn4);
            }});
        } else {
            story.push_back({PreviewBuilt(), [&] {
                ++previews;
                UserClick(Previews().back()->BitBtn4);
            }});
            story.push_back({BackInDialog(), keysAndEscape});
        }
        ThroughDialog([&] { Story(story); });
        EXPECT_FALSE(DialogShown());
        EXPECT_TRUE(NoPreview());
    }
    // One preview per showing proves that Enter reached the default button five times, also after
    // the showings that ended with the focus elsewhere.
    EXPECT_EQ(previews, int(std::size(endings)));
    EXPECT_EQ(focusAtShowing, std::vector<std::string>(std::size(endings), "BitBtn1"));
}

TEST_F(DrukujWinTest, F1OpensHelpAtTheDialogsAndThePreviewsContext)
{
    // The viewer writes its requests into this vector through a pointer. It is taken off the
    // application again before the vector goes out of scope.
    std::vector<RecordingHelp::Request> asked;
    Application->SetHelpViewer(std::make_unique<RecordingHelp>(&asked));
    SetList(Ean13Entries(3));
    ThroughDialog([&] { Story({
        {AtOnce, [&] {
            dialog->PostGR->SetFocus();
            UserKey(dialog->PostGR, Qt::Key_F1);
            UserKey(dialog->PostGR, Qt::Key_Return); // the default button: the preview
        }},
        {PreviewBuilt(), [&] {
            TPodgladForm* w = Previews().back();
            // Qt gives the keyboard focus to a widget of the active window, so the preview is
            // activated before its button is focused and F1 sent.
            QApplication::setActiveWindow(w->Widget());
            w->BitBtn2->SetFocus();
            UserKey(w->BitBtn2, Qt::Key_F1);
            UserClick(w->BitBtn4);
        }},
        {BackInDialog(), [this] { UserClick(dialog->BitBtn2); }},
    }); });
    Application->SetHelpViewer(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].context, 110);
    EXPECT_EQ(asked[1].context, 120);
}

} // namespace
