// Reading help files: the topics, titles and paragraphs of a small fixture,
// malformed texts with the line of their first fault, and files that are
// missing or cannot be read.
#include "platform/help/HelpFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

const std::string kFixtures = HELP_FIXTURES;

// One string per block in document order, with paragraphs and list items alike; their kinds have
// to be checked separately.
std::vector<std::string> Texts(const HelpTopic& topic)
{
    std::vector<std::string> texts;
    for (const HelpBlock& block : topic.blocks)
        texts.push_back(block.PlainText());
    return texts;
}

} // namespace

TEST(HelpFile, ReadsTopicsTitlesParagraphsAndListItems)
{
    const HelpFileResult result = ReadHelpFile(kFixtures + "/sample.hlp");
    // On failure, prints the line and the problem the reader found.
    ASSERT_TRUE(result.Ok()) << result.line << ": " << result.problem;
    ASSERT_EQ(result.document.topics.size(), 2u);

    const HelpTopic* main = result.document.Find(100);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title, "Okno główne");
    // The line of the topic's #topic directive, counted from 1.
    EXPECT_EQ(main->line, 3);
    // Source lines of one block are joined by a space, which is why the first paragraph and both
    // items read as single strings.
    EXPECT_EQ(Texts(*main), (std::vector<std::string>{
                                "Pierwszy akapit, zapisany w dwóch wierszach.",
                                "Drugi akapit z wyróżnieniem i gwiazdką * oraz znakami <b>&</b>.",
                                "pierwszy punkt, ciąg dalszy punktu",
                                "drugi punkt koniec drugiego punktu",
                            }));
    using Kind = HelpBlock::Kind;
    // Asserted before the blocks are indexed, since reading past the end would be undefined.
    ASSERT_EQ(main->blocks.size(), 4u);
    EXPECT_EQ(main->blocks[0].kind, Kind::Paragraph);
    EXPECT_EQ(main->blocks[1].kind, Kind::Paragraph);
    EXPECT_EQ(main->blocks[2].kind, Kind::ListItem);
    EXPECT_EQ(main->blocks[3].kind, Kind::ListItem);

    // Emphasis splits the paragraph into runs; the escaped star is plain text.
    const auto& spans = main->blocks[1].spans;
    // The runs are the text before the emphasised word, the word itself and the text after it. The
    // marks belong to none of them.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_FALSE(spans[0].emphasis);
    EXPECT_EQ(spans[1].text, "wyróżnieniem");
    EXPECT_TRUE(spans[1].emphasis);
    EXPECT_FALSE(spans[2].emphasis);

    const HelpTopic* print = result.document.Find(110);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->title, "Drukowanie kodów");  // a tab reads as a space
    EXPECT_EQ(print->PlainText(), "#110 to numer tego tematu.");
    EXPECT_EQ(result.document.Find(120), nullptr);
}

TEST(HelpFile, AcceptsByteOrderMarkAndWindowsLineEnds)
{
    // The mark must be skipped, or the first line would not begin with #topic. The title loses its
    // trailing spaces and the carriage return, and a line holding only a carriage return counts as
    // blank, so A and B become two paragraphs.
    const HelpFileResult result = ParseHelpText("\xEF\xBB\xBF#topic 5 Tytuł  \r\nA\r\n\r\nB\r\n");
    ASSERT_TRUE(result.Ok()) << result.problem;
    ASSERT_EQ(result.document.topics.size(), 1u);
    EXPECT_EQ(result.document.topics[0].title, "Tytuł");
    EXPECT_EQ(Texts(result.document.topics[0]), (std::vector<std::string>{"A", "B"}));
}

// A text the parser must refuse. Lines count from 1; 0 stands for a fault of the whole text, such
// as holding no topics.
struct MalformedCase {
    const char* name;
    std::string text;
    int line;
    const char* problem;
};

class MalformedHelpText : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedHelpText, IsReportedWithTheLineOfItsFirstFault)
{
    const MalformedCase& c = GetParam();
    const HelpFileResult result = ParseHelpText(c.text);
    EXPECT_EQ(result.status, HelpFileResult::Status::Malformed);
    EXPECT_TRUE(result.document.topics.empty());
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(result.problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedHelpText,
    ::testing::Values(
        MalformedCase{"Empty", "", 0, "it holds no topics"},
        MalformedCase{"OnlyComments", "# nothing here\n\n#\n", 0, "it holds no topics"},
        MalformedCase{"TextBeforeTopic", "\nWstęp\n#topic 1 T\n", 2, "text stands before the first #topic line"},
        MalformedCase{"NoNumber", "#topic\n", 1, "a #topic line needs a topic number"},
        MalformedCase{"WordForNumber", "#topic sto Tytuł\n", 1, "a #topic line needs a topic number"},
        MalformedCase{"NegativeNumber", "#topic -5 Tytuł\n", 1, "a #topic line needs a topic number"},
        MalformedCase{"Zero", "#topic 0 Tytuł\n", 1, "the topic number must be a whole number from 1 to 2147483647"},
        MalformedCase{"TooLarge", "#topic 2147483648 T\n", 1, "the topic number must be a whole number from 1 to 2147483647"},
        MalformedCase{"DigitsThenLetters", "#topic 12a T\n", 1, "the topic number must be a whole number from 1 to 2147483647"},
        MalformedCase{"NoTitle", "#topic 7 \t \n", 1, "topic 7 has no title"},
        MalformedCase{"Duplicate", "#topic 1 A\nx\n#topic 2 B\n#topic 01 C\n", 4, "topic 1 appears twice (first at line 1)"},
        MalformedCase{"UnknownDirective", "#topic 1 T\n#topik 2 U\n", 2, "unknown directive \"#topik\""},
        MalformedCase{"UnclosedEmphasis", "#topic 1 T\nraz\ndwa *trzy\ncztery\n\npięć\n", 3, "an emphasis mark \"*\" is not closed"},
        MalformedCase{"EmphasisAcrossParagraphs", "#topic 1 T\n*raz\n\ndwa*\n", 2, "an emphasis mark \"*\" is not closed"},
        MalformedCase{"Windows1250Text", "#topic 1 T\nZap\xB3\x61ta\n", 2, "the text is not valid UTF-8"},
        MalformedCase{"OverlongSlash", "#topic 1 T\n\xC0\xAF\n", 2, "the text is not valid UTF-8"},
        MalformedCase{"Surrogate", "#topic 1 T\n\xED\xA0\x80\n", 2, "the text is not valid UTF-8"},
        MalformedCase{"CutSequence", "#topic 1 T\nko\xC5", 2, "the text is not valid UTF-8"},
        MalformedCase{"NulByte", std::string("#topic 1 T\nA\0B\n", 16), 2, "the text holds a NUL character"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFile, EmphasisMayRunOverLinesOfOneParagraph)
{
    const HelpFileResult result = ParseHelpText("#topic 1 T\nraz *dwa\ntrzy* cztery\n");
    ASSERT_TRUE(result.Ok()) << result.problem;
    // The line break inside the emphasis becomes a space and does not split the run, so "dwa" and
    // "trzy" stay in one span.
    const auto& spans = result.document.topics[0].blocks.at(0).spans;
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[1].text, "dwa trzy");
    EXPECT_TRUE(spans[1].emphasis);
}

TEST(HelpFile, ReportsMissingAndUnreadableFilesWithoutWaiting)
{
    using Status = HelpFileResult::Status;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = dir.path().toStdString();

    EXPECT_EQ(ReadHelpFile(base + "/QV.HLP").status, Status::NotFound);
    // An empty path has the same status as a missing file; the engine's separate message for it
    // needs a check of the path itself.
    EXPECT_EQ(ReadHelpFile("").status, Status::NotFound);

    const HelpFileResult folder = ReadHelpFile(base);
    EXPECT_EQ(folder.status, Status::Unreadable);
    EXPECT_EQ(folder.problem, "it is a folder");

    // Opening a pipe would wait for a writer for ever.
    const std::string pipe = base + "/pipe.hlp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const HelpFileResult fifo = ReadHelpFile(pipe);
    EXPECT_EQ(fifo.status, Status::Unreadable);
    EXPECT_EQ(fifo.problem, "it is not a regular file");

    const std::string large = base + "/large.hlp";
    {
        // The inner block closes the stream, so the whole file is on disk before it is read.
        std::ofstream out(large, std::ios::binary);
        // The first line takes 11 bytes and the final line break 1, so the file is 12 bytes over
        // the limit. Its text is otherwise well formed, so only the size can be the reason for
        // refusing it.
        out << "#topic 1 T\n" << std::string(kMaxHelpFileSize, 'x') << '\n';
    }
    const HelpFileResult big = ReadHelpFile(large);
    EXPECT_EQ(big.status, Status::Unreadable);
    EXPECT_EQ(big.problem, "it is too large to be a help file");
}

TEST(HelpFile, ReadsAMalformedFileAsMalformed)
{
    // Reading from disk must hand on the parser's status, line and wording unchanged; the engine
    // builds its message from them.
    const HelpFileResult result = ReadHelpFile(kFixtures + "/duplicate.hlp");
    EXPECT_EQ(result.status, HelpFileResult::Status::Malformed);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.problem, "topic 100 appears twice (first at line 1)");
}
