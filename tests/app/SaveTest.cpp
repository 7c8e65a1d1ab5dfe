/*
 * Saves the list through the window's save handler into a temporary folder and compares the
 * resulting bytes, messages and unsaved mark. Two queues steer a save: dialogs supplies the file
 * name or a cancel, boxes answers the questions and messages around it, and both must be filled
 * before the handler is called. The failure tests take away write permission or disk space and
 * check that the old content survives. One test types into the real file dialog instead of using a
 * queued name.
 */
#include "MainWinSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// The temporary folder is deleted with the fixture, so a test that locks a subfolder has to unlock
// it before it ends.
class SaveTest : public MainWinTest {
protected:
    std::string Path(const char* name) const { return (folder.path() + QLatin1Char('/') + QString::fromUtf8(name)).toStdString(); }
    static std::string Bytes(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        // A marker instead of empty text, so that a file that cannot be read is not taken for an
        // empty one.
        if (!f.open(QIODevice::ReadOnly))
            return "<none>";
        return f.readAll().toStdString();
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        QFile f(QString::fromStdString(path));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    // Saves through "Zapisz" into path; a new file is confirmed at the
    // dialog's question.
    void Save(const std::string& path)
    {
        dialogs.Then(path);
        // Existence is tested before the handler runs, because the save itself creates the file.
        // An existing file raises no question here, and an answer queued for it would go to the
        // closing message instead.
        if (!QFile::exists(QString::fromStdString(path)))
            boxes.Then(IDYES);
        boxes.Then(IDOK);
        win->BitBtn2Click(win->BitBtn2);
    }
    const MessageBoxRequest& LastBox() const { return boxes.Shown().back(); }

    QTemporaryDir folder;
    ScriptedSaveDialogs dialogs;
};

TEST_F(SaveTest, WritesTheListAndClearsTheUnsavedMark)
{
    // Blanks are dropped on saving: "27 1234  614685  1" becomes the 13 digits 2712346146851. An
    // empty list still writes its blank row, as a pair of quotes.
    const struct {
        const char* name;
        std::vector<std::string> entries;
        std::string bytes;
    } cases[] = {
        {"empty list", {""}, "\"Kody EAN\"\r\n\"\"\r\n"},
        {"plain entry", {"590 123412345 7"}, "\"Kody EAN\"\r\n\"5901234123457\"\r\n"},
        {"variable quantity", {"27 1234  614685  1", "590 1234 4"},
         "\"Kody EAN\"\r\n\"2712346146851\"\r\n\"59012344\"\r\n"},
    };
    for (const auto& c : cases) {
        FillList(c.entries);
        // Marks the list as unsaved, so that the 0 expected after the save must come from the
        // save.
        win->SetTag(1);
        const std::string path = Path(c.name) + ".csv";
        Save(path);
        EXPECT_EQ(Bytes(path), c.bytes) << c.name;
        EXPECT_EQ(LastBox().text, "Plik zapisany poprawnie !");
        EXPECT_EQ(LastBox().caption, "Zapis");
        EXPECT_EQ(LastBox().flags, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(win->ResultsUnsaved(), 0) << c.name;
        boxes.Reset();
    }
    EXPECT_EQ(dialogs.Shown().front().title, "Zapis kodów");
    EXPECT_EQ(dialogs.Shown().front().filter, "Pliki tekstowe - format CSV|*.csv");
    EXPECT_EQ(dialogs.Shown().front().defaultExt, "csv");
    // 12 bytes for the heading line and 4 for the empty quotes, each with its CR LF.
    EXPECT_EQ(Bytes(Path("empty list") + ".csv").size(), 16u);
}

TEST_F(SaveTest, ALongerFileIsReplacedWhole)
{
    const std::string path = Path("old.csv");
    // The new content is only 24 bytes, so writing over the start without cutting the file would
    // leave a tail of x.
    Write(path, std::string(5000, 'x'));
    FillList({"590 1234 4"});
    Save(path);
    EXPECT_EQ(Bytes(path), "\"Kody EAN\"\r\n\"59012344\"\r\n");
}

TEST_F(SaveTest, TwoSavesGiveTheSameBytes)
{
    FillList({"590 123412345 7", "590 1234 4"});
    win->SetTag(1);
    Save(Path("a.csv"));
    EXPECT_EQ(win->ResultsUnsaved(), 0);
    Save(Path("b.csv"));
    EXPECT_EQ(Bytes(Path("a.csv")), Bytes(Path("b.csv")));
    EXPECT_EQ(dialogs.Shown()[1].fileName, Path("a.csv")) << "the last name is proposed again";
}

TEST_F(SaveTest, ACancelledDialogDoesNothing)
{
    win->SetTag(1);
    // An empty optional stands for a cancelled dialog. No box answer is queued, as neither a
    // question nor a message may follow.
    dialogs.Then(std::nullopt);
    win->BitBtn2Click(win->BitBtn2);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(win->ResultsUnsaved(), 1);
}

TEST_F(SaveTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    // The file is read-only but its folder is not. Replacing it through a new file and a rename
    // would therefore be possible, and the save must still refuse.
    const std::string readOnly = Path("readonly.csv");
    Write(readOnly, "old content");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const std::string missingFolder = Path("no/such/folder/x.csv");
    for (const std::string& path : {readOnly, missingFolder}) {
        FillList({"590 1234 4"});
        win->SetTag(1);
        dialogs.Then(path);
        // The missing folder case asks about creating the file first and fails only afterwards, so
        // it needs one answer more than the read-only file.
        if (!QFile::exists(QString::fromStdString(path)))
            boxes.Then(IDYES);
        boxes.Then(IDOK);
        win->BitBtn2Click(win->BitBtn2);
        EXPECT_EQ(LastBox().text, "Błąd zapisu pliku !") << path;
        EXPECT_EQ(LastBox().caption, "Błąd");
        EXPECT_EQ(LastBox().flags, MB_OK | MB_ICONEXCLAMATION);
        // The mark and the entries stay, so the user can try again under another name.
        EXPECT_EQ(win->ResultsUnsaved(), 1) << path;
        EXPECT_EQ(Entries(), (std::vector<std::string>{"590 1234 4"}));
        boxes.Reset();
    }
    EXPECT_EQ(Bytes(readOnly), "old content");
}

// A folder that may not be written holding a file that may: the file is
// written where it is; one that may not be written is still refused.
TEST_F(SaveTest, AFileInAFolderWithoutWriteAccessIsWrittenInPlace)
{
    const std::string sub = Path("locked");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    const struct {
        const char* name;
        mode_t mode;
        const char* message;
        std::string bytes;
    } cases[] = {
        {"writable.csv", 0644, "Plik zapisany poprawnie !", "\"Kody EAN\"\r\n\"59012344\"\r\n"},
        {"readonly.csv", 0444, "Błąd zapisu pliku !", std::string(5000, 'x')},
    };
    for (const auto& c : cases) {
        const std::string path = sub + "/" + c.name;
        // The files are made while the folder is still writable; mode 0555 below would forbid
        // creating them. Their 5000 bytes also exceed the new content, which shows whether the
        // file is shortened when written in place.
        Write(path, std::string(5000, 'x'));
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    for (const auto& c : cases) {
        FillList({"590 1234 4"});
        win->SetTag(1);
        Save(sub + "/" + c.name);
        EXPECT_EQ(LastBox().text, c.message) << c.name;
        EXPECT_EQ(Bytes(sub + "/" + c.name), c.bytes) << c.name;
        boxes.Reset();
    }
    // Deleting the files needs write access to their folder, so the mode is put back for the
    // cleanup of the temporary folder.
    chmod(sub.c_str(), 0755);
}

// The same file on a full disk, with a list longer than the file: the save
// is refused and the file keeps every byte it had.
TEST_F(SaveTest, AFileWrittenInPlaceOnAFullDiskKeepsItsContent)
{
    const std::string disk = Path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    if (mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
        GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno) << ")";
    // Detaches the mount however the test ends, including at a failed assertion. This happens
    // before the fixture deletes its folder, and the path string is declared earlier, so it
    // outlives the pointer.
    const std::unique_ptr<const char, int (*)(const char*)> unmount(disk.c_str(), [](const char* p) { return umount2(p, MNT_DETACH); });
    const std::string sub = disk + "/locked";
    const std::string path = sub + "/kody.csv";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    // 12 + 13881 = 13893 bytes, which take four pages of 4096. The new list needs 12 + 1000 * 17 =
    // 17012 bytes and so a fifth page, which the full disk cannot give.
    const std::string old = "\"Kody EAN\"\r\n" + std::string(13881, '7');
    Write(path, old);
    {
        QFile filler(QString::fromStdString(disk + "/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Flushing after each block matters: a buffered write can succeed although the disk has no
        // room left. The loop ends at the first block that does not fit.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    FillList(std::vector<std::string>(1000, "590 123412345 7"));
    win->SetTag(1);
    Save(path);
    EXPECT_EQ(LastBox().text, "Błąd zapisu pliku !");
    EXPECT_EQ(win->ResultsUnsaved(), 1);
    // Compared as a plain condition, so that a failure prints the size and not thousands of bytes.
    EXPECT_TRUE(Bytes(path) == old) << Bytes(path).size() << " bytes";
    // Hidden and system entries are listed too, so a temporary file left behind by the failed save
    // would show up.
    EXPECT_EQ(QDir(QString::fromStdString(sub)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("kody.csv")});
    chmod(sub.c_str(), 0755);
}

// The name typed into the real dialog, key by key, names the file saved. The
// toolkit's dialog reads a name with double quotes as a list of the quoted
// names; such a name is refused with a message and the dialog stays open for
// another, so no other file is ever written.
// Types text as the keyboard does, one key event per character; a letter
// beyond ASCII comes as the key of that letter with its text.
void TypeKeys(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // For a letter beyond ASCII the key code is its capital: ą, U+0105, is sent as key 0x0104
        // with the small letter as its text.
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
}

TEST_F(SaveTest, TheFileSavedIsTheFileNamedInTheDialog)
{
    FillList({"590 1234 4"});
    win->SetTag(1);
    // If the quotes were read as a list, this name would stand for a file q rather than for the
    // whole text.
    const QString quoted = QStringLiteral("a b \"q\" 'x' ąż.csv");
    const QString plain = QStringLiteral("a b 'x' ąż");
    std::vector<bool> openAfter;
    // The lambda refers to local variables, so it may stay installed only while they exist; the
    // responder it replaces is kept for that reason.
    SaveDialogResponder previous = SetSaveDialogResponder([&](const SaveDialogRequest&, QFileDialog& real) -> std::optional<std::string> {
        real.setDirectory(folder.path());
        // Shown without blocking, so that the code below can send keys to it.
        real.show();
        QLineEdit* edit = real.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            // ASSERT macros return without a value and cannot be used in a lambda that returns an
            // optional; the failure is recorded and the dialog counts as cancelled.
            ADD_FAILURE() << "the dialog has no file name field";
            return std::nullopt;
        }
        for (const QString& name : {quoted, plain}) {
            edit->setFocus();
            // Selects the whole name, so that the second one replaces the refused one instead of
            // being added to it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            TypeKeys(edit, name);
            QTest::keyClick(edit, Qt::Key_Return);
            openAfter.push_back(real.isVisible());
        }
        if (real.result() != QDialog::Accepted)
            return std::nullopt;
        return real.selectedFiles().constFirst().toStdString();
    });
    boxes.Then(IDOK).Then(IDYES).Then(IDOK); // the refused name; create the file?; saved
    win->BitBtn2Click(win->BitBtn2);
    SetSaveDialogResponder(std::move(previous));

    const std::string saved = Path("a b 'x' ąż.csv");
    // Return on the quoted name leaves the dialog open, and Return on the plain one closes it.
    EXPECT_EQ(openAfter, (std::vector<bool>{true, false}));
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, "Nazwa pliku nie może zawierać cudzysłowu (\").\nPodaj inną nazwę.");
    EXPECT_EQ(boxes.Shown()[0].caption, "Zapis kodów");
    EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.Shown()[1].text, CreatePromptText(saved));
    EXPECT_EQ(boxes.Shown()[2].text, "Plik zapisany poprawnie !");
    // The name was entered without an extension, so the .csv comes from the dialog's default.
    EXPECT_EQ(win->SD1->FileName(), saved);
    EXPECT_EQ(Bytes(saved), "\"Kody EAN\"\r\n\"59012344\"\r\n");
    // One file in the folder shows that the refused name left nothing behind, whole or in parts.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("a b 'x' ąż.csv")});
}

TEST_F(SaveTest, NewListWithYesSavesThenEmpties)
{
    FillList({"590 1234 4"});
    win->SetTag(1);
    const std::string path = Path("kept.csv");
    // Boxes and dialogs are separate queues, so the order matters only within each. The lines
    // follow the sequence in which the window asks.
    boxes.Then(IDYES);             // save the unsaved results?
    dialogs.Then(path);
    boxes.Then(IDYES).Then(IDOK);  // create the new file?; saved
    Click(win->BitBtn4);
    EXPECT_EQ(Bytes(path), "\"Kody EAN\"\r\n\"59012344\"\r\n");
    // The list is emptied down to its one blank row, after the file has received the entry.
    EXPECT_EQ(Entries(), (std::vector<std::string>{""}));
    EXPECT_EQ(win->ResultsUnsaved(), 0);
}

} // namespace
