// The help engine: a topic shown in the one help window, its failures
// answered by one English error box each, and the way in from the program
// (F1, a help button, a modal dialog).
#include "platform/help/HelpEngine.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support/Responders.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// HELP_FIXTURES is a macro for the fixture folder and must expand to a string. The sample holds
// topics 100 and 110 but not 120, which the missing-topic case relies on.
const std::string kSample = std::string(HELP_FIXTURES) + "/sample.hlp";
const std::string kDuplicate = std::string(HELP_FIXTURES) + "/duplicate.hlp";

std::string ShownText(const HelpWindow& window)
{
    return window.Browser()->toPlainText().toStdString();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // Truncating replaces an older file of the same name completely. The stream closes when the
    // function returns, so the text is written out before the engine reads it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Follows, for every help window, whether a modal window blocks it now.
class BlockWatcher : public QObject {
public:
    // A filter on the application sees the events of all its widgets, so a help window created
    // later is followed without registering it. The destructor has to take the filter out again
    // before the object goes.
    BlockWatcher() { qApp->installEventFilter(this); }
    ~BlockWatcher() override { qApp->removeEventFilter(this); }
    bool blocked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!dynamic_cast<HelpWindow*>(watched))
            return false;
        // Qt sends these two events to a window when a modal window starts and stops blocking it.
        // One flag is enough for the single window an engine keeps.
        if (event->type() == QEvent::WindowBlocked) {
            blocked = true;
        } else if (event->type() == QEvent::WindowUnblocked) {
            blocked = false;
        }
        // False passes the event on to its receiver; the watcher only listens.
        return false;
    }
};

} // namespace

TEST(HelpEngine, ShowsTheTopicAskedForInAVisibleWindow)
{
    // No answer is scripted, because this request must succeed; the check at the end shows that no
    // box came up.
    ScriptedMessageBoxes boxes;
    HelpEngine engine;
    // The window is created by the first request that succeeds, not together with the engine.
    EXPECT_EQ(engine.Window(), nullptr);
    engine.ShowContext(kSample, 100);

    HelpWindow* window = engine.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle().toStdString(), "Okno główne");
    EXPECT_EQ(window->Context(), 100);
    const std::string text = ShownText(*window);
    EXPECT_NE(text.find("Okno główne"), std::string::npos);
    EXPECT_NE(text.find("Pierwszy akapit, zapisany w dwóch wierszach."), std::string::npos);
    EXPECT_NE(text.find("drugi punkt koniec drugiego punktu"), std::string::npos);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(HelpEngine, ShowsEmphasisAndListsAndMarkupCharactersAsText)
{
    HelpEngine engine;
    engine.ShowContext(kSample, 100);
    ASSERT_NE(engine.Window(), nullptr);
    QTextDocument* document = engine.Window()->Browser()->document();

    // The tags are found in the plain text only if they were escaped. Taken as markup they would
    // have vanished and made the text between them bold.
    EXPECT_NE(ShownText(*engine.Window()).find("gwiazdką * oraz znakami <b>&</b>."), std::string::npos);
    // The cursor found has the match selected and stands at its end, and charFormat describes the
    // character just before it, here the last letter of the emphasised word. A search without a
    // match gives a null cursor, hence the assertion.
    const QTextCursor emphasised = document->find(QStringLiteral("wyróżnieniem"));
    ASSERT_FALSE(emphasised.isNull());
    EXPECT_EQ(emphasised.charFormat().fontWeight(), QFont::Bold);
    // These words belong to the same paragraph as the emphasised one, so bold must not spread over
    // the whole block.
    const QTextCursor plain = document->find(QStringLiteral("Drugi akapit"));
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(plain.charFormat().fontWeight(), QFont::Bold);

    const QTextCursor item = document->find(QStringLiteral("pierwszy punkt"));
    ASSERT_FALSE(item.isNull());
    // A block outside a list has no textList, so this comes before the count. A count of 2 shows
    // both items sharing one list, not standing in two lists of one item each.
    ASSERT_NE(item.block().textList(), nullptr);
    EXPECT_EQ(item.block().textList()->count(), 2);
}

TEST(HelpEngine, ASecondRequestShowsTheNewTopicInTheSameWindow)
{
    HelpEngine engine;
    engine.ShowContext(kSample, 100);
    HelpWindow* first = engine.Window();
    ASSERT_NE(first, nullptr);
    first->close();  // the user closed it, then asks again
    // The window is now both hidden and minimised, so the next request has to show it and also
    // restore it.
    first->setWindowState(Qt::WindowMinimized);

    engine.ShowContext(kSample, 110);
    EXPECT_EQ(engine.Window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(first->windowTitle().toStdString(), "Drukowanie kodów");
    EXPECT_EQ(first->Context(), 110);
    const std::string text = ShownText(*first);
    EXPECT_NE(text.find("#110 to numer tego tematu."), std::string::npos);
    // The new topic replaces the old text and is not appended to it.
    EXPECT_EQ(text.find("Pierwszy akapit"), std::string::npos);

    int windows = 0;
    // Hidden top-level widgets are listed too, so a second window fails the count even when it is
    // not visible. Each window that is a HelpWindow adds 1.
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += dynamic_cast<HelpWindow*>(w) != nullptr;
    EXPECT_EQ(windows, 1);
}

// One request that must fail, with the exact text of its error box. The temporary folder does not
// exist yet when the cases are listed, so file and message carry a mark that the test replaces in
// both.
struct FailureCase {
    const char* name;
    std::string file;  // "<dir>" stands for a temporary folder
    int context;
    std::string message;
};

class HelpEngineFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HelpEngineFailure, IsReportedInOneEnglishErrorBoxAndOpensNoWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const auto expand = [&](std::string s) {
        // Replaces each mark in turn: "<dir>/QV.HLP" becomes the folder's path followed by
        // "/QV.HLP". The loop ends because the folder's path does not contain the mark itself.
        for (std::size_t at; (at = s.find("<dir>")) != std::string::npos;)
            s.replace(at, 5, folder);
        return s;
    };
    const FailureCase& c = GetParam();

    ScriptedMessageBoxes boxes;
    // One answer for the one box expected.
    boxes.Then(IDOK);
    HelpEngine engine;
    engine.ShowContext(expand(c.file), c.context);

    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, expand(c.message));
    EXPECT_EQ(boxes.Shown()[0].caption, "Help");
    EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONERROR);
    // A first request that fails creates no window. When one is already open, a failure leaves it
    // as it was, which ReadsTheFileAgainOnEveryRequest checks.
    EXPECT_EQ(engine.Window(), nullptr);
}

// For a malformed file the message joins the path, the line and the parser's own wording, so a
// change of wording in the parser shows up here too. The names become part of the test names and
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpEngineFailure,
    ::testing::Values(
        FailureCase{"MissingFile", "<dir>/QV.HLP", 100, "Cannot find the help file <dir>/QV.HLP."},
        FailureCase{"MissingTopic", kSample, 120, "The topic 120 does not exist in " + kSample + "."},
        FailureCase{"Malformed", kDuplicate, 100,
                    "The help file " + kDuplicate + " is not a valid help file: line 3: topic 100 appears twice (first at line 1)."},
        FailureCase{"Folder", "<dir>", 100, "Cannot read the help file <dir>: it is a folder."},
        FailureCase{"NoFileSet", "", 100, "No help file has been set."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpEngine, ReadsTheFileAgainOnEveryRequest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/QV.HLP";
    WriteFile(path, "#topic 100 Stary tytuł\nStary tekst.\n");
    HelpEngine engine;
    engine.ShowContext(path, 100);
    ASSERT_NE(engine.Window(), nullptr);
    EXPECT_EQ(engine.Window()->windowTitle().toStdString(), "Stary tytuł");

    // Path and topic number stay the same and only the content differs, so an engine that kept the
    // parsed file would still show the old title.
    WriteFile(path, "#topic 100 Nowy tytuł\nNowy tekst.\n");
    engine.ShowContext(path, 100);
    EXPECT_EQ(engine.Window()->windowTitle().toStdString(), "Nowy tytuł");
    EXPECT_NE(ShownText(*engine.Window()).find("Nowy tekst."), std::string::npos);

    // A file that went missing is reported; the window keeps what it showed.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    ScriptedMessageBoxes boxes;
    boxes.Then(IDOK);
    engine.ShowContext(path, 100);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot find the help file " + path + ".");
    EXPECT_EQ(engine.Window()->windowTitle().toStdString(), "Nowy tytuł");
}

// The program's way in: the application object with the engine installed.
class HelpFromTheProgram : public ::testing::Test {
protected:
    // Help file and viewer are set on the global Application, which outlives the test. TearDown
    // resets both so that they do not carry over into other tests.
    void SetUp() override
    {
        InstallHelpEngine();
        Application->SetHelpFile(kSample);
    }
    void TearDown() override
    {
        Application->SetHelpViewer(nullptr);
        Application->SetHelpFile("");
    }
    // Gives null when no viewer is set or when it is not a HelpEngine, so the tests assert on it
    // before they use it.
    HelpEngine* Engine() const { return dynamic_cast<HelpEngine*>(Application->Viewer()); }
};

TEST_F(HelpFromTheProgram, F1AndTheHelpButtonOpenTheWindowsContext)
{
    ASSERT_NE(Engine(), nullptr);
    TForm form(nullptr);
    // The context is set on the form alone. Neither the edit nor the button has one, so both ways
    // in must find the form's 100.
    form.SetHelpContext(100);
    auto* edit = NewComponent<TEdit>(&form);
    edit->SetParent(&form);
    auto* help = NewComponent<TBitBtn>(&form);
    help->SetParent(&form);
    help->SetKind(bkHelp);
    help->SetTop(40);
    form.Show();
    // The key press below goes to the application's focus widget, which needs an active window, so
    // activation comes first, then the focus, then the pending events.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    edit->SetFocus();
    QApplication::processEvents();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    HelpWindow* window = Engine()->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Context(), 100);

    // Closed first, so that a visible window afterwards can only come from the button.
    window->close();
    QTest::mouseClick(help->Button(), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Context(), 100);
    window->close();
}

// A modal dialog blocks every other window; the help asked for in it must
// still be readable and closable, whether the help window opens there first
// or was already open behind the dialog.
TEST_F(HelpFromTheProgram, HelpAskedInAModalDialogIsNotBlockedByIt)
{
    ASSERT_NE(Engine(), nullptr);
    // The order matters: the first round starts without a help window and leaves a closed one
    // behind, which the second round opens again before its dialog.
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "help window open before the dialog" : "help window opened in the dialog");
        // Created before the dialog so that it catches the block event, and anew in each round so
        // that the flag starts as false.
        BlockWatcher watcher;
        if (openBefore) {
            Application->HelpContext(100);
            ASSERT_NE(Engine()->Window(), nullptr);
        }
        TForm dialog(nullptr);
        dialog.SetHelpContext(110);
        auto* edit = NewComponent<TEdit>(&dialog);
        edit->SetParent(&dialog);

        // The starting values are the failing ones for shown and blockedWhileModal. If the dialog
        // never becomes active, the checks after ShowModal fail instead of passing unnoticed.
        bool shown = false, blockedWhileModal = true, wasBlocked = false;
        // ShowModal returns only when the dialog ends, so the steps are queued here and run inside
        // its event loop. They record results in flags and assert nothing, because an early return
        // would skip the line that ends the dialog.
        QTimer::singleShot(0, [&] {
            if (QTest::qWaitForWindowActive(dialog.Widget())) {
                edit->SetFocus();
                QApplication::processEvents();
                // Read before F1 is pressed. A help window opened earlier is blocked at this
                // point; in the other round there is none to block.
                wasBlocked = watcher.blocked;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
                QApplication::processEvents();
                HelpWindow* window = Engine()->Window();
                // The dialog must still be the active modal window, so that help does not count as
                // reachable merely because the dialog lost its modality.
                shown = window && window->isVisible() && window->Context() == 110 &&
                        QApplication::activeModalWidget() == dialog.Widget();
                blockedWhileModal = watcher.blocked;
            }
            // Stands outside the condition so that it runs even when activation fails; otherwise
            // ShowModal would not return.
            dialog.SetModalResult(mrCancel);
        });
        dialog.ShowModal();

        EXPECT_TRUE(shown);
        EXPECT_EQ(wasBlocked, openBefore);  // the toolkit does block what is not the dialog's
        EXPECT_FALSE(blockedWhileModal);
        ASSERT_NE(Engine()->Window(), nullptr);
        Engine()->Window()->close();
    }
}
