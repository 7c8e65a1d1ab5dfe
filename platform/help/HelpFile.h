#pragma once
// The help file: numbered topics in a plain UTF-8 text file.
//
// Format
// ------
//   # QV.HLP - help of the EAN code-list tool      <- a comment
//   #topic 100 Okno główne                         <- topic 100, its title
//   First paragraph, which may run over
//   several lines; they are joined with one space.
//
//   Second paragraph, with *emphasised words*.
//   - a list item,
//     continued on the next line
//   - a second list item
//
//   #topic 110 Drukowanie
//   ...
//
// - The file is UTF-8, with or without a byte-order mark; lines end in LF or
//   CR LF. Trailing blanks of a line do not count.
// - "#topic <number> <title>" begins a topic. The number is the help context
//   (a whole number from 1 to 2147483647, written in decimal digits); the title
//   is the rest of the line and must not be empty. Every number is used once.
//   A topic's text runs until the next "#topic" line or the end of the file.
// - A line that is "#" alone or begins with "#" and a blank is a comment and is
//   dropped as if it were not there. Any other line beginning with "#" is an
//   unknown directive, an error.
// - Blank lines separate paragraphs. A line beginning with "- " (after any
//   indentation) starts a list item; the lines after it, up to a blank line or
//   the next item, continue it.
// - Inside paragraphs and list items "*" opens and closes emphasis; every "*"
//   needs its partner within the same paragraph. A backslash makes the next
//   character literal ("\*", "\#", "\-", "\\").
// - Nothing but blank lines and comments may stand before the first topic, and
//   a file needs at least one topic.
//
// Anything else makes the file malformed; the parser then reports the first
// problem with its line number and yields no topics.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A run of text in one style.
struct HelpSpan {
    std::string text;
    bool emphasis = false;
};

// A paragraph or one item of a list.
struct HelpBlock {
    enum class Kind { Paragraph, ListItem };
    Kind kind = Kind::Paragraph;
    std::vector<HelpSpan> spans;

    // The block's text without its emphasis marks.
    std::string PlainText() const;
};

struct HelpTopic {
    int context = 0;
    std::string title;
    std::vector<HelpBlock> blocks;
    int line = 0;  // where its "#topic" line stands

    // The blocks' plain texts, one per line.
    std::string PlainText() const;
};

struct HelpDocument {
    std::vector<HelpTopic> topics;

    // The topic with that context number, or nullptr.
    const HelpTopic* Find(int context) const;
};

// The outcome of reading a help file.
struct HelpFileResult {
    enum class Status {
        Ok,
        NotFound,    // no file at the path (or an empty path)
        Unreadable,  // there, but not a regular file, too large, or reading failed
        Malformed,   // read, but not in the format above
    };
    Status status = Status::Ok;
    HelpDocument document;  // the topics when Ok, else empty
    int line = 0;           // Malformed: the line of the first problem (0: the file as a whole)
    std::string problem;    // Malformed/Unreadable: what is wrong, in English

    bool Ok() const { return status == Status::Ok; }
};

// Help files are a few kilobytes; anything far larger is not one of ours.
inline constexpr std::size_t kMaxHelpFileSize = 4 * 1024 * 1024;

// Parses the text of a help file.
HelpFileResult ParseHelpText(std::string_view text);

// Reads and parses the file at path (UTF-8). Never throws for a file that is
// missing, unreadable or malformed; the result says which.
HelpFileResult ReadHelpFile(const std::string& path);
