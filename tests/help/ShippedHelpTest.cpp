// The help file that ships beside the executables: it reads cleanly and
// holds the topics the program opens, in Polish, naming the program's own
// controls.
#include "platform/help/HelpFile.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HelpFileResult ShippedHelp()
{
    return ReadHelpFile((QCoreApplication::applicationDirPath() + QStringLiteral("/QV.HLP")).toStdString());
}

} // namespace

// A context number and the phrases its topic must contain.
struct ShippedTopic {
    int context;
    std::vector<std::string> mentions;
};

class ShippedHelpTopic : public ::testing::TestWithParam<ShippedTopic> {};

TEST_P(ShippedHelpTopic, DescribesItsWindowInPolish)
{
    const HelpFileResult help = ShippedHelp();
    ASSERT_TRUE(help.Ok()) << "line " << help.line << ": " << help.problem;
    const HelpTopic* topic = help.document.Find(GetParam().context);
    ASSERT_NE(topic, nullptr);
    EXPECT_FALSE(topic->title.empty());
    // Title and body are searched together, so a phrase may stand in either. The line break keeps
    // the two from running into one word.
    const std::string text = topic->title + "\n" + topic->PlainText();
    // The match is exact, including case, and each missing phrase is reported by itself.
    for (const std::string& mention : GetParam().mentions)
        EXPECT_NE(text.find(mention), std::string::npos) << "topic " << GetParam().context << " lacks " << mention;
    // Polish, not an English placeholder.
    for (const char* letters : {"ą", "ę", "ó"})
        EXPECT_NE(text.find(letters), std::string::npos) << letters;
}

// The Polish quotation marks are part of the phrases, so the help must quote a control's caption
// exactly as written here. „czerwon” is left without an ending so that any inflected form matches.
// Each context number also serves as the name of its test.
INSTANTIATE_TEST_SUITE_P(
    Contexts, ShippedHelpTopic,
    ::testing::Values(
        ShippedTopic{100, {"Długość kodu", "8, 13, 14 albo 18", "„Zakres od:”", "„Zakres do:”", "„590”",
                           "uzupełniane zerami", "„Generuj”", "„Anuluj”", "100 000", "100 001",
                           "„Kod EAN dla towarów o zmiennej ilości:”", "cyfrę kontrolną ceny", "„Dodaj kod”",
                           "czerwon", "Delete", "„Nowa lista”", "„Zapisz”", "CSV", "„Drukuj”",
                           "„Pomoc - F1”", "F1", "„Wyjście”"}},
        ShippedTopic{110, {"„Drukuj kody w postaci graficznej”", "EAN-13", "Interleaved 2 of 5",
                           "„Podgląd wydruku”", "„Anuluj”", "Escape", "„Lista kodów EAN”", "F1"}},
        ShippedTopic{120, {"„Poprzednia strona”", "„Następna strona”", "„Powiększ”", "„Pomniejsz”",
                           "„Drukuj”", "„Wyjście”", "„ZAJĘTY”", "„ZAKOŃCZONY”", "F1"}}),
    [](const auto& info) { return std::to_string(info.param.context); });

TEST(ShippedHelp, HoldsExactlyTheProgramsContexts)
{
    const HelpFileResult help = ShippedHelp();
    ASSERT_TRUE(help.Ok()) << "line " << help.line << ": " << help.problem;
    std::vector<int> contexts;
    for (const HelpTopic& topic : help.document.topics)
        contexts.push_back(topic.context);
    // Compares the whole list, so a missing topic, an extra one or a different order in the file
    // fails. A new topic has to be added here and should get its phrases above.
    EXPECT_EQ(contexts, (std::vector<int>{100, 110, 120}));
}
