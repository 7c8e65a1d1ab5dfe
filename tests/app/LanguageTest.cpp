// The program speaks Polish whatever the desktop's language: this program is
// also run under LANG=C.UTF-8 and en_US.UTF-8 (see CMakeLists.txt).
#include "MainWinSupport.h"

#include <QDate>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>

namespace {

using LanguageTest = MainWinTest;

// A button's text as the user reads it, without the mnemonic's marker.
std::string Shown(const QAbstractButton* button)
{
    return button ? QString(button->text()).remove(QLatin1Char('&')).toStdString() : "<none>";
}

// Reads the system locale, not the default one that the last test reads. With LANG unset or
// beginning with "pl" there is nothing to compare and the test passes.
TEST_F(LanguageTest, TheDesktopOfThisRunIsTheOneAskedFor)
{
    // Otherwise the tests below would prove nothing under another language.
    const char* lang = std::getenv("LANG");
    RecordProperty("desktop", QLocale::system().name().toStdString());
    // With position 0, rfind matches at the start alone: "pl_PL.UTF-8" gives 0 and skips the
    // check, "en_US.UTF-8" gives npos and is checked.
    if (lang && std::string(lang).rfind("pl", 0) != 0) {
        EXPECT_NE(QLocale::system().language(), QLocale::Polish) << lang;
    }
}

TEST_F(LanguageTest, QuestionsHavePolishButtons)
{
    const struct {
        const char* name;
        void (*ask)(TMainWin&);
        std::vector<std::pair<QMessageBox::StandardButton, const char*>> buttons;
    } cases[] = {
        {"the close question", [](TMainWin& w) { QTest::mouseClick(w.BitBtn6->Widget(), Qt::LeftButton); },
         {{QMessageBox::Yes, "Tak"}, {QMessageBox::No, "Nie"}}},
        {"unsaved results at a new list",
         [](TMainWin& w) {
             // A tag of 1 marks results as unsaved, without which the new list button would ask
             // nothing.
             w.SetTag(1);
             QTest::mouseClick(w.BitBtn4->Widget(), Qt::LeftButton);
         },
         {{QMessageBox::Yes, "Tak"}, {QMessageBox::No, "Nie"}, {QMessageBox::Cancel, "Anuluj"}}},
        {"an incomplete code", [](TMainWin& w) { QTest::mouseClick(w.BitBtn5->Widget(), Qt::LeftButton); },
         {{QMessageBox::Ok, "OK"}}},
    };
    for (const auto& c : cases) {
        // Queued before the click, since the box opens and is answered while the click is still
        // being handled. The callback gets the live box, so its buttons can be read before it
        // closes.
        boxes.ThenDo([&](const MessageBoxRequest&, QMessageBox& box) {
            EXPECT_EQ(int(box.buttons().size()), int(c.buttons.size())) << c.name;
            for (const auto& [button, text] : c.buttons)
                EXPECT_EQ(Shown(box.button(button)), text) << c.name;
            // The one-button box is answered with OK and the others with cancel, so that the
            // window stays open and usable for the next case.
            return box.buttons().size() == 1 ? IDOK : IDCANCEL;
        });
        c.ask(*win);
        EXPECT_EQ(boxes.Shown().size(), 1u) << c.name;
        // Clears the record of shown boxes, so that the count of one holds for each case by
        // itself.
        boxes.Reset();
    }
    EXPECT_TRUE(win->Widget()->isVisible());
}

TEST_F(LanguageTest, TheSaveDialogIsPolish)
{
    // There are no results to save here, and Qt passes no click to a disabled button, so it is
    // enabled by hand.
    win->BitBtn2->SetEnabled(true);
    bool asked = false;
    SaveDialogResponder previous = SetSaveDialogResponder([&](const SaveDialogRequest&, QFileDialog& dialog) -> std::optional<std::string> {
        asked = true;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Zapis kodów");
        EXPECT_EQ(dialog.labelText(QFileDialog::LookIn).toStdString(), "Szukaj w:");
        EXPECT_EQ(dialog.labelText(QFileDialog::FileName).toStdString(), "Nazwa &pliku:");
        EXPECT_EQ(dialog.labelText(QFileDialog::FileType).toStdString(), "Pliki rodzaju:");
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept).toStdString(), "&Zachowaj");
        EXPECT_EQ(dialog.labelText(QFileDialog::Reject).toStdString(), "Anuluj");
        return std::nullopt;
    });
    QTest::mouseClick(win->BitBtn2->Widget(), Qt::LeftButton);
    // The responder holds a reference to the local variable asked, so it must be replaced before
    // the test returns.
    SetSaveDialogResponder(std::move(previous));
    // The label checks run inside the responder; without this one the test would pass even if no
    // dialog had opened.
    EXPECT_TRUE(asked);
}

TEST_F(LanguageTest, DatesAndNumbersTakePolishForms)
{
    // A default-constructed QLocale takes the program's default locale, whatever LANG says.
    const QLocale locale;
    EXPECT_EQ(locale.name().toStdString(), "pl_PL");
    EXPECT_EQ(locale.toString(QDate(2026, 12, 19), QStringLiteral("dddd, d MMMM yyyy")).toStdString(),
              "sobota, 19 grudnia 2026");
    EXPECT_EQ(locale.toString(QDate(2026, 12, 19), QLocale::ShortFormat).toStdString(), "19.12.2026");
    EXPECT_EQ(locale.toString(2.5, 'f', 1).toStdString(), "2,5");
    EXPECT_EQ(win->Widget()->locale().name().toStdString(), "pl_PL") << "the windows too";
}

} // namespace
