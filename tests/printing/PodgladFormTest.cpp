// The preview window on the real forms: a new maximized window per preview,
// its caption as the pages arrive, paging and zoom with their limits, the
// first page zoomed to fit, the dialog's button during a build, closing at
// any moment, and printing from it through the print dialog.
#include "PrintWindowsSupport.h"

#include "platform/report/QRPrinter.h"
#include "platform/ui/Application.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/SmallTmpfs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

using PodgladFormTest = PrintWindowsTest;

// Entries for a report of that many pages with symbols: 28 on the first,
// 30 on every later one.
std::vector<std::string> PagesWithSymbols(int pages)
{
    // For three pages this gives 28 + 30 * 2 = 88 entries, which fill the last page exactly; one
    // entry more would start a fourth page. A count below one is treated as one page.
    return Ean13Entries(pages <= 1 ? 28 : 28 + 30 * (pages - 1));
}

TEST_F(PodgladFormTest, EachPreviewOpensANewMaximizedWindowWithItsButtonBar)
{
    SetList(Ean13Entries(10));
    std::vector<TPodgladForm*> opened;
    // The hook runs as a preview opens, so these checks see the window before its build has
    // finished. The story below waits for Finished before it measures the layout.
    onOpen = [&](TPodgladForm* w, TQRPrinter* printer) {
        opened.push_back(w);
        EXPECT_EQ(w, PodgladForm) << "the global reference names the newest window";
        EXPECT_EQ(w->Caption(), "Lista kodów EAN");
        EXPECT_EQ(w->PreviewReport, report->RaportQR);
        EXPECT_EQ(w->QRPreview->QRPrinter(), printer);
        EXPECT_TRUE(w->Widget()->isVisible());
        EXPECT_TRUE(w->Widget()->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w->HelpContext(), 120);
        EXPECT_EQ(w->Owner(), Application);
    };
    ThroughDialog([&] { Story({
        {AtOnce, [&] { UserClick(dialog->BitBtn1); }},
        {[&] { return opened.size() == 1 && Finished(opened[0]); }, [&] {
            TPodgladForm& w = *opened[0];
            // The expected places are worked out from the window's real size, because a maximized
            // window is as large as the screen lets it be. The bar keeps 24 pixels at the top and
            // the preview takes the rest.
            const QSize client = w.Widget()->size();
            EXPECT_EQ(w.Panel1->Widget()->geometry(), QRect(0, 0, client.width(), 24));
            EXPECT_EQ(w.QRPreview->Widget()->geometry(), QRect(0, 24, client.width(), client.height() - 24));
            const struct {
                const TBitBtn* button;
                int left;
                const char* caption;
                // The tab order is not the order from left to right: "Wyjście" stands last, at
                // 600, but comes fourth, before the two zoom buttons.
                int tabOrder;
            } bar[] = {
                {w.BitBtn1, 0, "&Drukuj", 0},          {w.BitBtn2, 120, "&Poprzednia strona", 1},
                {w.BitBtn3, 240, "&Następna strona", 2}, {w.BitBtn5, 360, "P&owiększ", 4},
                {w.BitBtn6, 480, "Po&mniejsz", 5},      {w.BitBtn4, 600, "&Wyjście", 3},
            };
            for (const auto& b : bar) {
                EXPECT_EQ(b.button->Widget()->geometry(), QRect(b.left, 0, 120, 25)) << b.caption;
                EXPECT_EQ(b.button->Caption(), b.caption);
                EXPECT_EQ(b.button->TabOrder(), b.tabOrder) << b.caption;
                EXPECT_FALSE(b.button->Button()->icon().isNull()) << b.caption << " shows a glyph";
                EXPECT_LE(b.button->Button()->sizeHint().width(), 120) << b.caption << " fits";
            }
            EXPECT_EQ(w.BitBtn3->Layout(), blGlyphRight);
            UserClick(w.BitBtn4);
        }},
        // A second preview from the same dialog opens a window of its own.
        {BackInDialog(), [&] { UserClick(dialog->BitBtn1); }},
        {[&] { return opened.size() == 2 && Finished(opened[1]); }, [&] {
            // The first window has closed by now, so the list of open previews holds the second
            // alone. It is closed by its accelerator, where the first was closed by a click.
            EXPECT_EQ(Previews(), std::vector<TPodgladForm*>{opened[1]});
            UserKey(opened[1]->BitBtn4, Qt::Key_W, Qt::AltModifier);
        }},
        {BackInDialog(), [&] { UserClick(dialog->BitBtn2); }},
    }); });
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(PodgladForm, nullptr) << "no reference to a window that is gone";
}

// Where a button's picture differs from that of a plain button of the same
// size, font and state: the ink of its glyph and caption.
QImage ButtonPicture(QWidget* button)
{
    // grab() renders at the device pixel ratio, so at a scale of 1.25 the picture has more pixels
    // than the button's logical size. One fixed pixel format makes two pictures comparable channel
    // by channel.
    return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Run again at a scale of 1.25 (QT_SCALE_FACTOR, see CMakeLists.txt).
TEST_F(PodgladFormTest, GlyphAndCaptionOfEachButtonStandApart)
{
    // The window is never shown, as grab() can draw a hidden widget. It has no owner and ends with
    // the test.
    TPodgladForm w(nullptr);
    const struct {
        const TBitBtn* button;
        bool glyphRight;
    } bar[] = {
        {w.BitBtn1, false}, {w.BitBtn2, false}, {w.BitBtn3, true},
        {w.BitBtn5, false}, {w.BitBtn6, false}, {w.BitBtn4, false},
    };
    for (const auto& b : bar) {
        SCOPED_TRACE(b.button->Caption());
        QPushButton* button = b.button->Button();
        const TBitBtn::LabelPlaces at = b.button->Places();
        const QRect inside = QRect(QPoint(0, 0), button->size());
        EXPECT_TRUE(inside.contains(at.glyph));
        EXPECT_TRUE(inside.contains(at.text));
        EXPECT_FALSE(at.glyph.intersects(at.text));
        EXPECT_EQ(at.glyph.center().x() > at.text.center().x(), b.glyphRight);
        // With TextShowMnemonic the ampersand marks the accelerator and is not measured as a
        // character, so this is the width of the caption as drawn.
        EXPECT_GE(at.text.width(), button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width())
            << "the caption is shown whole";

        // The plain button has the same font, palette and size but no text or icon. Its frame and
        // background cancel out in the comparison, and what differs is the glyph and the caption.
        QPushButton plain;
        plain.setFont(button->font());
        plain.setPalette(button->palette());
        plain.setAutoDefault(false);
        plain.resize(button->size());
        const QImage drawn = ButtonPicture(button);
        const QImage bare = ButtonPicture(&plain);
        ASSERT_EQ(drawn.size(), bare.size());
        const double scale = drawn.devicePixelRatio();
        // Places() is in logical pixels and the picture in device pixels, so the rectangle is
        // scaled outwards to whole pixels. QRect's right edge is inclusive, hence the + 1 before
        // scaling and the - 1 after. At 1.25, a glyph from 5 to 20 becomes floor(6.25) = 6 to
        // ceil(26.25) - 1 = 26.
        const QRect glyphPlace(QPoint(int(std::floor(at.glyph.left() * scale)), int(std::floor(at.glyph.top() * scale))),
                               QPoint(int(std::ceil((at.glyph.right() + 1) * scale)) - 1,
                                      int(std::ceil((at.glyph.bottom() + 1) * scale)) - 1));
        // Both start empty and grow by one pixel at a time into bounding boxes. A differing pixel
        // outside the glyph's place counts as caption, so a glyph drawn beyond its place widens
        // textInk and shows up in the checks below.
        QRect glyphInk, textInk;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), c = bare.pixel(x, y);
                // The strongest difference of the three colour channels decides. Differences below
                // 16 are taken as equal, so slight variations in shading do not become ink.
                if (std::max({std::abs(qRed(a) - qRed(c)), std::abs(qGreen(a) - qGreen(c)), std::abs(qBlue(a) - qBlue(c))}) < 16)
                    continue;
                (glyphPlace.contains(x, y) ? glyphInk : textInk) |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(glyphInk.isEmpty()) << "the glyph is drawn";
        ASSERT_FALSE(textInk.isEmpty()) << "the caption is drawn";
        // A clear gap of three pixels at least between the caption's ink
        // (faint edges of its letters too) and the glyph's.
        const int gap = b.glyphRight ? glyphInk.left() - textInk.right() - 1 : textInk.left() - glyphInk.right() - 1;
        // The edges are inclusive, so a caption ending at 40 and a glyph starting at 45 have 45 -
        // 40 - 1 = 4 clear columns. The limit grows with the scale: at 1.25 it is 3.75, which a
        // gap of 4 device pixels meets and one of 3 does not.
        EXPECT_GE(gap, 3 * scale) << "caption ink " << textInk.left() << ".." << textInk.right() << ", glyph ink "
                                  << glyphInk.left() << ".." << glyphInk.right();
        EXPECT_FALSE(textInk.intersects(glyphPlace));
    }
}

TEST_F(PodgladFormTest, TheCaptionCountsThePagesInPolishAndEndsInTheState)
{
    // The words by the number of pages, whatever the state.
    TPodgladForm window(nullptr);
    // No report is built here. The page handler is called directly with a number, and that
    // argument chooses the words, so 102 pages need no list.
    TQRPrinter printer;
    window.QRPreview->SetQRPrinter(&printer);
    // One page is "strona", two to four are "strony" and the other counts in the table are
    // "stron", 22 to 24 and 102 included. The last digit plays no part.
    const struct {
        int pages;
        const char* caption;
    } counts[] = {
        {1, " - 1 strona GOTOWY"},   {2, " - 2 strony GOTOWY"},   {3, " - 3 strony GOTOWY"},
        {4, " - 4 strony GOTOWY"},   {5, " - 5 stron GOTOWY"},    {12, " - 12 stron GOTOWY"},
        {21, " - 21 stron GOTOWY"},  {22, " - 22 stron GOTOWY"},  {23, " - 23 stron GOTOWY"},
        {24, " - 24 stron GOTOWY"},  {25, " - 25 stron GOTOWY"},  {102, " - 102 stron GOTOWY"},
    };
    for (const auto& c : counts) {
        window.QRPreviewPageAvailable(window.QRPreview, c.pages);
        EXPECT_EQ(window.Caption(), c.caption) << c.pages;
    }
    printer.SetTitle("Kody");
    window.QRPreviewPageAvailable(window.QRPreview, 3);
    EXPECT_EQ(window.Caption(), "Kody - 3 strony GOTOWY") << "the printer object's title comes first";
    // The printer is declared after the window and so destroyed before it. Detaching it keeps the
    // preview from holding a pointer to an object that is gone.
    window.QRPreview->SetQRPrinter(nullptr);

    // A real build of 25 pages: busy while they come, finished at the end.
    SetList(PagesWithSymbols(25));
    std::vector<std::pair<int, std::string>> captions;
    std::vector<int> states;
    // Caption and status are taken in the same call, so that they can be compared later. Asking
    // the printer after the build would give the final status for all the pages.
    onPage = [&](TPodgladForm* w, int pageNum) {
        captions.emplace_back(pageNum, w->Caption());
        states.push_back(w->QRPreview->QRPrinter()->Status());
    };
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {PreviewBuilt(), [&] {
            EXPECT_EQ(Previews().back()->Caption(), " - 25 stron ZAKOŃCZONY");
            EXPECT_EQ(Previews().back()->QRPreview->QRPrinter()->PageCount(), 25);
            UserClick(Previews().back()->BitBtn4);
        }},
        {BackInDialog(), [&] { UserClick(dialog->BitBtn2); }},
    }); });
    ASSERT_FALSE(captions.empty());
    // The words for each number of pages the build passes.
    const char* const words[] = {
        "",             " - 1 strona",  " - 2 strony",  " - 3 strony",  " - 4 strony",  " - 5 stron",  " - 6 stron",
        " - 7 stron",   " - 8 stron",   " - 9 stron",   " - 10 stron",  " - 11 stron",  " - 12 stron", " - 13 stron",
        " - 14 stron",  " - 15 stron",  " - 16 stron",  " - 17 stron",  " - 18 stron",  " - 19 stron", " - 20 stron",
        " - 21 stron",  " - 22 stron",  " - 23 stron",  " - 24 stron",  " - 25 stron",
    };
    int busy = 0;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const auto& [n, caption] = captions[i];
        // The number indexes words, which has entries for 1 to 25 and a filler at 0, so a value
        // outside that range has to stop the test before the lookup.
        ASSERT_TRUE(n >= 1 && n <= 25) << n;
        const std::string state = states[i] == TQRPrinter::mpBusy ? " ZAJĘTY" : " ZAKOŃCZONY";
        EXPECT_EQ(caption, words[n] + state) << n;
        busy += states[i] == TQRPrinter::mpBusy;
    }
    EXPECT_GT(busy, 0) << "pages arrive while the others are still being built";
    EXPECT_EQ(captions.back().second, " - 25 stron ZAKOŃCZONY");
}

TEST_F(PodgladFormTest, PagingAndZoomStopAtTheirLimits)
{
    SetList(PagesWithSymbols(3));
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {PreviewBuilt(), [&] {
            TPodgladForm& w = *Previews().back();
            TQRPreview& preview = *w.QRPreview;
            // The steps build on each other: the page goes 1, 2, 3, 3, 2, and the zoom steps then
            // stay on page 2. Zoom moves by 10, and a step that would leave 2 to 2000 is not done
            // at all instead of being cut to the limit: 12 gives 2, but 11 stays 11; 1990 gives
            // 2000, but 1991 stays 1991.
            const struct {
                const char* name;
                int setZoom; // 0 leaves the zoom as it is
                std::function<void()> act;
                int page;
                int zoom; // 0: not looked at
            } steps[] = {
                {"back on page 1", 0, [&] { UserClick(w.BitBtn2); }, 1, 0},
                {"on to page 2", 0, [&] { UserClick(w.BitBtn3); }, 2, 0},
                {"on to page 3 by Alt+N", 0, [&] { UserKey(w.BitBtn3, Qt::Key_N, Qt::AltModifier); }, 3, 0},
                {"on from the last page", 0, [&] { UserClick(w.BitBtn3); }, 3, 0},
                {"back by Alt+P", 0, [&] { UserKey(w.BitBtn2, Qt::Key_P, Qt::AltModifier); }, 2, 0},
                {"zoom in", 100, [&] { UserClick(w.BitBtn5); }, 2, 110},
                {"zoom in by Alt+O", 100, [&] { UserKey(w.BitBtn5, Qt::Key_O, Qt::AltModifier); }, 2, 110},
                {"zoom out by Alt+M", 100, [&] { UserKey(w.BitBtn6, Qt::Key_M, Qt::AltModifier); }, 2, 90},
                {"zoom out at 10", 10, [&] { UserClick(w.BitBtn6); }, 2, 10},
                {"zoom out at 11 would give 1", 11, [&] { UserClick(w.BitBtn6); }, 2, 11},
                {"zoom out at 12", 12, [&] { UserClick(w.BitBtn6); }, 2, 2},
                {"zoom in at 1990", 1990, [&] { UserClick(w.BitBtn5); }, 2, 2000},
                {"zoom in at 1991 would pass 2000", 1991, [&] { UserClick(w.BitBtn5); }, 2, 1991},
                {"zoom in at 2000", 2000, [&] { UserClick(w.BitBtn5); }, 2, 2000},
            };
            for (const auto& s : steps) {
                if (s.setZoom)
                    preview.SetZoom(s.setZoom);
                s.act();
                // An accelerator shows its button pressed for a moment first.
                static_cast<void>(QTest::qWaitFor([&] { return preview.PageNumber() == s.page && (!s.zoom || preview.Zoom() == s.zoom); }, 1000));
                EXPECT_EQ(preview.PageNumber(), s.page) << s.name;
                if (s.zoom) {
                    EXPECT_EQ(preview.Zoom(), s.zoom) << s.name;
                }
            }
            UserClick(w.BitBtn4);
        }},
        {BackInDialog(), [&] { UserClick(dialog->BitBtn2); }},
    }); });
}

TEST_F(PodgladFormTest, TheFirstPageZoomsToFitOncePerWindow)
{
    SetList(PagesWithSymbols(6));
    // Zoom values of one window in the order they are taken. The fit is measured last and serves
    // as the reference for the others.
    struct Seen {
        int beforeFirstPage = 0;
        int atFirstPage = 0;
        int afterUserZoom = 0;
        int atEnd = 0;
        int fit = 0;
    };
    std::vector<Seen> seen;
    // A fresh window starts at 100, so this click gives 110. The first page must then replace it,
    // which shows that fitting overrides a zoom chosen before any page was there.
    onOpen = [&](TPodgladForm* w, TQRPrinter*) {
        seen.emplace_back();
        UserClick(w->BitBtn5); // the user zooms before any page is there
        seen.back().beforeFirstPage = w->QRPreview->Zoom();
    };
    onPage = [&](TPodgladForm* w, int pageNum) {
        // By the time this hook runs the window has already fitted the first page. The click then
        // moves the zoom 10 away from the fit, so that a second fitting on a later page would be
        // noticed.
        if (pageNum == 1) {
            seen.back().atFirstPage = w->QRPreview->Zoom();
            UserClick(w->BitBtn5);
            seen.back().afterUserZoom = w->QRPreview->Zoom();
        }
    };
    const auto lookAndClose = [&] {
        TPodgladForm& w = *Previews().back();
        // The zoom at the end has to be read before ZoomToFit(), which overwrites it. If the fit
        // were 80, the user's click and the end of the build would both show 90.
        seen.back().atEnd = w.QRPreview->Zoom();
        w.QRPreview->ZoomToFit();
        seen.back().fit = w.QRPreview->Zoom();
        UserClick(w.BitBtn4);
    };
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {PreviewBuilt(), lookAndClose},
        {BackInDialog(), [&] { UserClick(dialog->BitBtn1); }},
        {PreviewBuilt(), lookAndClose},
        {BackInDialog(), [&] { UserClick(dialog->BitBtn2); }},
    }); });
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.beforeFirstPage, 110);
        EXPECT_EQ(s.atFirstPage, s.fit) << "the first page fits the window";
        // If the fit happened to be 110, the zoom left by the early click would pass for a fitted
        // page. This check rules that out.
        EXPECT_NE(s.fit, 110);
        EXPECT_EQ(s.afterUserZoom, s.fit + 10);
        EXPECT_EQ(s.atEnd, s.fit + 10) << "later pages keep the user's zoom";
    }
}

TEST_F(PodgladFormTest, PodgladDuringTheBuildChangesTheRowsToComeAndOpensNoSecondWindow)
{
    SetList(PagesWithSymbols(30));
    int windowsAtChange = 0;
    bool changed = false;
    onPage = [&](TPodgladForm*, int pageNum) {
        // The change is made once, on the first call for page two or later, while most of the 30
        // pages are still to come. The flag is set before the click so that a page reported
        // meanwhile does not repeat it.
        if (pageNum < 2 || changed)
            return;
        changed = true;
        SetBox(false);
        // During a build the click applies the state of the box to the report form and returns
        // without opening a window. The band height and the symbols are therefore checked right
        // after it.
        UserClick(dialog->BitBtn1);
        EXPECT_EQ(report->DB1->Height(), 24) << "at once";
        EXPECT_FALSE(report->EanBC1->Enabled());
        EXPECT_FALSE(report->EanBC2->Enabled());
        windowsAtChange = int(Previews().size());
    };
    std::vector<int> rows;
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {PreviewBuilt(), [&] {
            TPodgladForm& w = *Previews().back();
            const TQRPrinter& printer = *w.QRPreview->QRPrinter();
            for (int p = 1; p <= printer.PageCount(); ++p)
                rows.push_back(int(Rows(printer, p).size()));
            EXPECT_EQ(Previews().size(), 1u);
            UserClick(w.BitBtn4);
        }},
        {BackInDialog(), [&] { UserClick(dialog->BitBtn2); }},
    }); });
    ASSERT_TRUE(changed);
    EXPECT_EQ(windowsAtChange, 1) << "no second preview while the first is built";
    // Three pages at least are needed for the lookups below, which take the first two and the one
    // before the last.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], 14);
    EXPECT_EQ(rows[1], 15);
    // The last page may be only partly filled, so the one before it is examined. It was begun well
    // after the change and has the full 39 rows of the layout without symbols.
    EXPECT_EQ(rows[rows.size() - 2], 39) << "the pages begun after the change have rows without symbols";
}

TEST_F(PodgladFormTest, ASecondPreviewFromAFinishedOneEndsOnItsOwnAndTheFirstClickWaitsForBoth)
{
    SetList(Ean13Entries(40));
    TPodgladForm* first = nullptr;
    TPodgladForm* second = nullptr;
    bool firstClickReturned = false;
    // The second preview is opened from a step that runs while the first click on "Podgląd
    // wydruku" is still waiting for its window. The dialog is ready again after both windows have
    // closed, which is what the last step waits for.
    ThroughDialog([&] { Story({
        {AtOnce, [&] { UserClick(dialog->BitBtn1); }},
        {[&] { return Previews().size() == 1 && Finished(Previews()[0]); }, [&] {
            first = Previews()[0];
            UserClick(dialog->BitBtn1);
        }},
        {[&] { return Previews().size() == 2 && Finished(Previews()[1]); }, [&] {
            second = Previews()[1];
            EXPECT_EQ(PodgladForm, second);
            EXPECT_TRUE(first->Widget()->isVisible());
            UserClick(second->BitBtn4);
        }},
        {[&] { return Previews().size() == 1; }, [&] {
            EXPECT_EQ(Previews()[0], first) << "the first window stays";
            EXPECT_FALSE(firstClickReturned);
            UserClick(first->BitBtn4);
        }},
        {BackInDialog(), [&] {
            firstClickReturned = true;
            UserClick(dialog->BitBtn2);
        }},
    }); });
    EXPECT_TRUE(first && second);
    EXPECT_TRUE(firstClickReturned);
}

TEST_F(PodgladFormTest, ClosingDuringTheBuildCancelsItReturnsToTheDialogAndLeavesNoFile)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The old value is kept because the variable belongs to the whole process and later tests use
    // it too. A null array means that it was not set, and it is then removed at the end instead of
    // being set to nothing.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    SetList(PagesWithSymbols(60));
    const struct {
        const char* name;
        std::function<void(TPodgladForm&)> close;
    } cases[] = {
        {"Wyjście", [](TPodgladForm& w) { UserClick(w.BitBtn4); }},
        {"Alt+W", [](TPodgladForm& w) { UserKey(w.BitBtn4, Qt::Key_W, Qt::AltModifier); }},
        {"the close box", [](TPodgladForm& w) { w.Widget()->windowHandle()->close(); }},
    };
    for (const auto& c : cases) {
        int pagesAtClose = 0;
        bool closed = false;
        // Without this bound the pages could stay in memory, and an empty folder after closing
        // would prove nothing about the removal of the temporary file.
        onOpen = [](TPodgladForm*, TQRPrinter* printer) { printer->Pages().SetMemoryBound(1); }; // every page to the file
        onPage = [&](TPodgladForm* w, int pageNum) {
            if (pageNum < 3 || closed)
                return;
            // Set before the window is closed, so that a page reported while the close is under
            // way returns early and does not close it a second time.
            closed = true;
            pagesAtClose = pageNum;
            c.close(*w);
        };
        ThroughDialog([&] { Story({
            PreviewWithSymbols(),
            {[&] { return closed && NoPreview() && DialogShown(); }, [&] {
                EXPECT_TRUE(FolderEntries(temp.path().toStdString()).empty()) << c.name << ": no temporary file";
                UserClick(dialog->BitBtn2);
            }},
        }); });
        EXPECT_TRUE(closed) << c.name;
        EXPECT_LT(pagesAtClose, 60) << c.name;
        EXPECT_FALSE(report->RaportQR->Busy()) << c.name << ": the build has stopped";
    }
    EXPECT_TRUE(FolderEntries(temp.path().toStdString()).empty());
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}

// A preview whose pages the full temporary folder cannot take ends: its
// window closes, the reason is shown in the application's error box, and
// the dialog and the program go on.
TEST_F(PodgladFormTest, APreviewWhosePagesCannotBeStoredClosesAndSaysWhy)
{
    SmallTmpfs fs(200 * 1024);
    SKIP_UNLESS_MOUNTED(fs);
    fs.Fill();
    const TemporaryFolderAt temp(fs.Path());
    SetList(PagesWithSymbols(10));
    // The bound is low enough for ten pages to exceed it, so the build has to turn to the full
    // folder and fails there.
    onOpen = [](TPodgladForm*, TQRPrinter* printer) { printer->Pages().SetMemoryBound(30000); };
    // Starts as true, so that the check at the end also fails when the error box never appears.
    bool windowVisibleAtBox = true;
    // The scripted answer runs at the moment the box would be shown, which makes it the place to
    // see whether the preview is still visible. The window may already have been destroyed, so an
    // empty list counts as not visible.
    boxes.ThenDo([&](const MessageBoxRequest&, QMessageBox&) {
        const std::vector<TPodgladForm*> windows = Previews();
        windowVisibleAtBox = !windows.empty() && windows.back()->Widget()->isVisible();
        return IDOK;
    });
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {[&] { return boxes.Pending() == 0 && NoPreview() && DialogShown(); }, [&] { UserClick(dialog->BitBtn2); }},
    }); });
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The compared part is 18 characters long and ends before the page number, since which page is
    // the first not to fit depends on the sizes of the stored pages.
    EXPECT_EQ(boxes.Shown()[0].text.substr(0, 18), "Cannot store page ");
    EXPECT_NE(boxes.Shown()[0].text.find(": No space left on device"), std::string::npos) << boxes.Shown()[0].text;
    EXPECT_EQ(boxes.Shown()[0].flags & MB_ICONERROR, unsigned(MB_ICONERROR));
    EXPECT_FALSE(windowVisibleAtBox) << "the preview has ended before the error is shown";
    EXPECT_FALSE(report->RaportQR->Busy());
    EXPECT_TRUE(main->Widget()->isVisible());
}

TEST_F(PodgladFormTest, TheDialogAndTheProgramWaitForAPreviewBeingBuilt)
{
    SetList(PagesWithSymbols(40));
    bool asked = false;
    bool stayedOpen = false;
    onPage = [&](TPodgladForm*, int pageNum) {
        if (pageNum < 2 || asked)
            return;
        // Three attempts to leave follow in the middle of the build: Escape in the dialog, then
        // Alt+F4 and a click in the main window. Visibility is read after all three, before
        // control returns to the build.
        asked = true;
        UserKey(dialog->PostGR, Qt::Key_Escape);
        // The program's end asked for in the main window, which waits meanwhile.
        UserKey(main->BitBtn1, Qt::Key_F4, Qt::AltModifier);
        UserClick(main->BitBtn6);
        stayedOpen = dialog->Widget()->isVisible() && main->Widget()->isVisible();
    };
    int pages = 0;
    // There is no step that closes the dialog. The Escape pressed during the build takes effect
    // when the preview ends, and if it were lost ThroughDialog would not see the dialog close.
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {PreviewBuilt(), [&] {
            pages = Previews().back()->QRPreview->QRPrinter()->PageCount();
            EXPECT_TRUE(dialog->Widget()->isVisible()) << "the dialog closes once the preview has ended";
            UserClick(Previews().back()->BitBtn4);
        }},
    }); });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stayedOpen);
    // All 40 pages, 28 + 30 * 39 = 1198 entries, show that the attempts did not cancel the build.
    EXPECT_EQ(pages, 40) << "the build went on to its end";
    EXPECT_FALSE(dialog->Widget()->isVisible());
    EXPECT_TRUE(main->Widget()->isVisible());
    EXPECT_TRUE(boxes.Shown().empty()) << "the program was not asked to end";
}

TEST_F(PodgladFormTest, DrukujPrintsThroughThePrintDialogWhileThePreviewStaysOpen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.filePath("kody.pdf").toStdString();
    const std::vector<std::string> entries = PagesWithSymbols(3);
    SetList(entries);
    ScriptedPrintDialogs printDialogs;
    struct Outcome {
        int tag = 0;
        bool fileWritten = false;
        bool previewAsItWas = false;
    };
    std::vector<Outcome> outcomes;
    int dialogsDuringBuild = -1;
    onPage = [&](TPodgladForm* w, int pageNum) {
        // The counter is -1 until the click has been tried, so it serves as the flag for doing it
        // once. A result of 0 then means that the click was made and no print dialog came up,
        // which -1 could not be mistaken for.
        if (pageNum != 1 || dialogsDuringBuild >= 0)
            return;
        UserClick(w->BitBtn1); // still being built: no dialog, nothing printed
        dialogsDuringBuild = int(printDialogs.Shown().size());
    };
    TPodgladForm* window = nullptr;
    int pageBefore = 0;
    int countBefore = 0;
    // Takes the same snapshot after the cancelled and after the confirmed print: the report's tag,
    // whether the file exists, and whether the window still shows the same page and page count.
    auto look = [&] {
        outcomes.push_back({report->RaportQR->Tag(), QFile::exists(QString::fromStdString(pdf)),
                            window->Widget()->isVisible() && window->QRPreview->PageNumber() == pageBefore &&
                                window->QRPreview->QRPrinter()->PageCount() == countBefore});
    };
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {PreviewBuilt(), [&] {
            window = Previews().back();
            // Moving to page two first makes a preview that jumps back to its first page
            // noticeable.
            UserClick(window->BitBtn3);
            pageBefore = window->QRPreview->PageNumber();
            countBefore = window->QRPreview->QRPrinter()->PageCount();
            // The answer is queued before the button is pressed, because the print dialog is
            // answered from the script as soon as it is asked for.
            printDialogs.ThenCancel();
            UserClick(window->BitBtn1);
            look();
            printDialogs.ThenConfirm(PdfFileSettings(pdf));
            // The accelerator may act after this step has returned, so the outcome is not looked
            // at here. The next step waits until the file exists and the report is no longer busy,
            // as the file alone could still be in the middle of being written.
            UserKey(window->BitBtn1, Qt::Key_D, Qt::AltModifier);
        }},
        {[&] { return !report->RaportQR->Busy() && QFile::exists(QString::fromStdString(pdf)); }, [&] {
            look();
            UserClick(window->BitBtn4);
        }},
        {BackInDialog(), [&] { UserClick(dialog->BitBtn2); }},
    }); });
    EXPECT_EQ(dialogsDuringBuild, 0);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].tag, 1) << "cancelled";
    EXPECT_FALSE(outcomes[0].fileWritten);
    EXPECT_TRUE(outcomes[0].previewAsItWas);
    EXPECT_EQ(outcomes[1].tag, 0) << "confirmed";
    EXPECT_TRUE(outcomes[1].fileWritten);
    EXPECT_TRUE(outcomes[1].previewAsItWas) << "the preview stays open and as it was";
    // Both queued answers were used, so the second print did go through the dialog.
    EXPECT_EQ(printDialogs.Pending(), 0);

    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find(entries.front()), std::string::npos);
    EXPECT_NE(pages[0].find("Lista kodów EAN"), std::string::npos);
    EXPECT_NE(pages[2].find(entries.back()), std::string::npos);
    EXPECT_NE(pages[2].find("Strona: 3"), std::string::npos);
    EXPECT_EQ(FolderEntries(folder.path().toStdString()), std::vector<std::string>{"kody.pdf"});
}

TEST_F(PodgladFormTest, ClosingThePreviewDuringAPrintLosesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string pdf = folder.filePath("kody.pdf").toStdString();
    // A long report keeps the print running long enough for the next step to find it busy and
    // close the window meanwhile.
    const std::vector<std::string> entries = PagesWithSymbols(40);
    SetList(entries);
    ScriptedPrintDialogs printDialogs;
    bool closedDuringPrint = false;
    TPodgladForm* window = nullptr;
    bool printReturned = false;
    ThroughDialog([&] { Story({
        PreviewWithSymbols(),
        {PreviewBuilt(), [&] {
            window = Previews().back();
            printDialogs.ThenConfirm(PdfFileSettings(pdf));
            // The print runs inside this click, and the step that closes the window runs before
            // the click returns. The window may be gone by then, so nothing after this line
            // touches it; the flag set next is a local of the test.
            UserClick(window->BitBtn1);
            printReturned = true;
        }},
        {[&] { return report->RaportQR->Busy(); }, [&] {
            closedDuringPrint = true;
            UserClick(window->BitBtn4);
        }},
        {[&] { return printReturned && NoPreview() && DialogShown(); }, [&] { UserClick(dialog->BitBtn2); }},
    }); });
    EXPECT_TRUE(closedDuringPrint);
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    // The print has to deliver all 40 pages although its preview was closed, and the last entry on
    // the last page shows that the list was not cut short.
    ASSERT_EQ(pages.size(), 40u) << "the print went on to its end";
    EXPECT_NE(pages[39].find(entries.back()), std::string::npos);
    EXPECT_EQ(FolderEntries(folder.path().toStdString()), std::vector<std::string>{"kody.pdf"});
}

} // namespace
