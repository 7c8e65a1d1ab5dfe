// The save dialog component, answered through the platform's dialog seam.
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormResource.h"
#include "tests/support/Responders.h"

#include <QFileDialog>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The dialog as the main window's form declares it.
const char* const kFormText =
    "object F: TForm\n"
    "  object SD1: TSaveDialog\n"
    "    DefaultExt = 'csv'\n"
    "    Filter = 'Pliki tekstowe - format CSV|*.csv'\n"
    "    Options = [ofOverwritePrompt, ofCreatePrompt, ofHideReadOnly]\n"
    "    Title = 'Zapis kodów'\n"
    "  end\n"
    "end\n";

// Each test gets its own folder and a dialog read from kFormText. The options from that text hold
// until a test changes them, among them the question before creating a file.
class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/csv_dialog.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // The dialog exists only after the text has been read, so the lookup by name must follow.
        // The assertion stops a test before it could use a null pointer.
        ReadFormText(form_, kFormText);
        dialog_ = form_.Find<TSaveDialog>("SD1");
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string InFolder(const std::string& name) const { return (folder_ / name).string(); }
    // Puts a one-byte file in place; the tests need it to exist, not its content.
    void Touch(const std::string& name) const { std::ofstream(folder_ / name) << "x"; }

    fs::path folder_;
    TForm form_{nullptr};
    // Points to the component found in form_; the fixture does not delete it.
    TSaveDialog* dialog_ = nullptr;
};

TEST_F(SaveDialog, FormSettingsReachTheRequestAndTheRealDialog)
{
    EXPECT_EQ(dialog_->Options(), ofOverwritePrompt | ofCreatePrompt | ofHideReadOnly);
    // The way back from component to form data: the options come out under the names the form text
    // uses, and an empty file name is left out altogether.
    const FormObject stored = StoreComponent(*dialog_, "TSaveDialog");
    ASSERT_NE(stored.Find("Options"), nullptr);
    EXPECT_EQ(stored.Find("Options")->items,
              (std::vector<std::string>{"ofOverwritePrompt", "ofCreatePrompt", "ofHideReadOnly"}));
    EXPECT_EQ(stored.Find("FileName"), nullptr);
    TForm other(nullptr);
    // An option name the component does not know must stop the reading, not be passed over.
    EXPECT_THROW(ReadFormText(other, "object F: TForm\n object D: TSaveDialog\n Options = [ofNonsense]\n end\nend\n"),
                 EReadError);

    ScriptedSaveDialogs dialogs;
    // An empty answer stands for Cancel. Execute then returns false, but the request has still
    // been recorded, and that is what is examined here.
    dialogs.Then(std::nullopt);
    EXPECT_FALSE(dialog_->Execute());
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    // A reference into the recorded requests, so it must not be used after dialogs is gone.
    const SaveDialogRequest& r = dialogs.Shown()[0];
    EXPECT_EQ(r.title, "Zapis kodów");
    EXPECT_EQ(r.filter, "Pliki tekstowe - format CSV|*.csv");
    EXPECT_EQ(r.defaultExt, "csv");
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_TRUE(r.createPrompt);
    EXPECT_TRUE(r.hideReadOnly);
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(r.initialDir, "");
    EXPECT_EQ(dialog_->FileName(), "");

    std::unique_ptr<QFileDialog> real = BuildSaveDialog(r, nullptr);
    EXPECT_EQ(real->windowTitle(), QStringLiteral("Zapis kodów"));
    // The form writes a filter as text and pattern separated by a bar, while Qt expects the
    // pattern in parentheses after the text.
    EXPECT_EQ(real->nameFilters(), QStringList{QStringLiteral("Pliki tekstowe - format CSV (*.csv)")});
    EXPECT_EQ(real->defaultSuffix(), QStringLiteral("csv"));
    EXPECT_EQ(real->acceptMode(), QFileDialog::AcceptSave);
    // Qt's option is the negative one: a request that asks for the overwrite prompt must leave it
    // unset.
    EXPECT_FALSE(real->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(SaveDialog, AddsTheDefaultExtensionToANameWithoutOne)
{
    // The create prompt is left out because none of the chosen files exists, and each would
    // otherwise bring up a question.
    dialog_->SetOptions(ofOverwritePrompt | ofHideReadOnly);
    // The dot in this folder's name must not pass for an extension: "a.b/kody" has to become
    // "a.b/kody.csv". A name ending in .txt keeps it, although the filter lists only *.csv.
    fs::create_directory(folder_ / "a.b");
    const struct {
        std::string chosen, expected;
    } cases[] = {
        {InFolder("kody"), InFolder("kody.csv")},
        {InFolder("kody.csv"), InFolder("kody.csv")},
        {InFolder("kody.txt"), InFolder("kody.txt")},
        {InFolder("a.b/kody"), InFolder("a.b/kody.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScriptedSaveDialogs dialogs;
        dialogs.Then(c.chosen);
        ASSERT_TRUE(dialog_->Execute());
        EXPECT_EQ(dialog_->FileName(), c.expected);
    }
    // The extension may come with its dot, where the form gives it without one, and must not end
    // up with two. An empty extension adds nothing.
    EXPECT_EQ(WithDefaultExtension("kody", ".csv"), "kody.csv");
    EXPECT_EQ(WithDefaultExtension("kody", ""), "kody");
}

TEST_F(SaveDialog, ProposesTheNameChosenLastAndKeepsItOnCancel)
{
    // The form's create prompt is on here, so the file must exist for Execute to finish without a
    // question.
    Touch("pierwszy.csv");
    ScriptedSaveDialogs dialogs;
    // The answers are used in order: the first call to Execute gets the name, the second a cancel.
    dialogs.Then(InFolder("pierwszy")).Then(std::nullopt);
    ASSERT_TRUE(dialog_->Execute());
    EXPECT_EQ(dialog_->FileName(), InFolder("pierwszy.csv"));
    EXPECT_FALSE(dialog_->Execute());
    EXPECT_EQ(dialog_->FileName(), InFolder("pierwszy.csv"));
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    // The second request proposes the full path with the added extension, not the bare "pierwszy"
    // that was answered.
    EXPECT_EQ(dialogs.Shown()[1].fileName, InFolder("pierwszy.csv"));

    // The real dialog opens in that folder with that name typed.
    std::unique_ptr<QFileDialog> real = BuildSaveDialog(dialogs.Shown()[1], nullptr);
    EXPECT_EQ(fs::path(real->directory().absolutePath().toStdString()), folder_);
    EXPECT_EQ(real->selectedFiles(), QStringList{QString::fromStdString(InFolder("pierwszy.csv"))});
}

TEST_F(SaveDialog, AsksBeforeCreatingANewFileButNotForAnExistingOne)
{
    // Only the name with the extension exists. Answering "jest" without a question therefore shows
    // that the extension is added before the check for the file.
    Touch("jest.csv");
    {
        SCOPED_TRACE("existing file: no question");
        ScriptedSaveDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Then(InFolder("jest"));
        EXPECT_TRUE(dialog_->Execute());
        EXPECT_TRUE(boxes.Shown().empty());
    }
    {
        SCOPED_TRACE("new file, answered No: a cancel");
        ScriptedSaveDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Then(InFolder("nowy"));
        boxes.Then(IDNO);
        EXPECT_FALSE(dialog_->Execute());
        // The blocks share dialog_, so the name chosen in the first one is still there; answering
        // No must not replace it with the refused one.
        EXPECT_EQ(dialog_->FileName(), InFolder("jest.csv"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Plik " + InFolder("nowy.csv") + " nie istnieje.\nCzy utworzyć go?");
        EXPECT_EQ(boxes.Shown()[0].caption, "Zapis kodów");
        EXPECT_EQ(boxes.Shown()[0].flags, MB_YESNO | MB_ICONQUESTION);
    }
    {
        SCOPED_TRACE("new file, answered Yes");
        ScriptedSaveDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Then(InFolder("nowy"));
        boxes.Then(IDYES);
        EXPECT_TRUE(dialog_->Execute());
        EXPECT_EQ(dialog_->FileName(), InFolder("nowy.csv"));
        // The scripted Yes has been used up, which proves that the question was really asked.
        EXPECT_EQ(boxes.Pending(), 0);
    }
    EXPECT_FALSE(fs::exists(folder_ / "nowy.csv")); // the dialog only chooses
    {
        SCOPED_TRACE("without the option: no question");
        // Takes out this one option and keeps the rest. "inny.csv" does not exist either, so the
        // missing question is due to the option alone.
        dialog_->SetOptions(dialog_->Options().Without(ofCreatePrompt));
        ScriptedSaveDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Then(InFolder("inny"));
        EXPECT_TRUE(dialog_->Execute());
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

TEST_F(SaveDialog, OnTheRealDialogNoKeepsItOpenAndYesAcceptsOnce)
{
    ScriptedMessageBoxes boxes;
    boxes.Then(IDNO).Then(IDYES);
    int acceptedAfterNo = -1;
    // This responder works on the real Qt dialog instead of returning a scripted answer. It refers
    // to local variables of the test, so the previous one is put back right after Execute and
    // before the checks.
    SaveDialogResponder previous = SetSaveDialogResponder([&](const SaveDialogRequest&, QFileDialog& real) -> std::optional<std::string> {
        real.setDirectory(QString::fromStdString(folder_.string()));
        // The name is given without its extension, which the dialog's default suffix supplies: the
        // result below is "nowy.csv".
        real.selectFile(QStringLiteral("nowy"));
        // As the dialog's Save button does.
        QMetaObject::invokeMethod(&real, "accept");
        // Kept at once, because the second accept changes the result. After the No the dialog must
        // not count as accepted.
        acceptedAfterNo = real.result();
        QMetaObject::invokeMethod(&real, "accept");
        if (real.result() != QDialog::Accepted)
            return std::nullopt;
        return real.selectedFiles().constFirst().toStdString();
    });
    const bool chosen = dialog_->Execute();
    SetSaveDialogResponder(std::move(previous));
    EXPECT_NE(acceptedAfterNo, int(QDialog::Accepted));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog_->FileName(), InFolder("nowy.csv"));
    // One question for each accept. A third would mean that Execute asked again about a name the
    // dialog had already confirmed.
    ASSERT_EQ(boxes.Shown().size(), 2u); // asked on each accept, not again afterwards
    EXPECT_EQ(boxes.Shown()[1].text, "Plik " + InFolder("nowy.csv") + " nie istnieje.\nCzy utworzyć go?");
}

// A name with a double quote is refused, as the real dialog refuses it
// typed, and with no dialog to go back to the save is cancelled; a quote in
// the folder's name is no concern of the name.
TEST_F(SaveDialog, RefusesAFileNameWithADoubleQuote)
{
    fs::create_directory(folder_ / "x \"y\"");
    Touch("jest.csv");
    const struct {
        std::string chosen;
        std::optional<std::string> expected;
    } cases[] = {
        {InFolder("a b \"q\" 'x' ąż.csv"), std::nullopt},
        {InFolder("\"kody\""), std::nullopt},
        {InFolder("x \"y\"/kody"), InFolder("x \"y\"/kody.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ScriptedSaveDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Then(c.chosen);
        // Each case brings up exactly one box: the refusal, answered OK, or for the accepted name
        // the question about creating a file that does not exist, answered Yes.
        boxes.Then(c.expected ? IDYES : IDOK);
        // Read before Execute because a refused name must leave the earlier one in place, just as
        // a cancel does.
        const std::string before = dialog_->FileName();
        EXPECT_EQ(dialog_->Execute(), c.expected.has_value());
        EXPECT_EQ(dialog_->FileName(), c.expected.value_or(before));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        if (!c.expected) {
            EXPECT_EQ(boxes.Shown()[0].text, "Nazwa pliku nie może zawierać cudzysłowu (\").\nPodaj inną nazwę.");
            EXPECT_EQ(boxes.Shown()[0].caption, "Zapis kodów");
            EXPECT_EQ(boxes.Shown()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        }
    }
}

} // namespace
