/*
 * Reads a help file into memory and parses it line by line into topics, blocks and styled spans.
 * ReadHelpFile rules out unusable paths and oversized files, then passes the text to
 * ParseHelpText, which runs a fresh Parser. The parser gathers the lines of a paragraph or list
 * item as raw text and splits it into spans only when the block closes, since emphasis may run
 * across lines. The first failure stops the parse and discards the topics gathered so far.
 */
#include "HelpFile.h"

#include <QByteArrayView>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

// Tabs read as single spaces in titles and text.
std::string Untab(std::string_view s)
{
    std::string out(s);
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

// Good for one run, because Run moves the result out. Between lines it holds the current topic,
// the open block's raw text and the file line each part of that text came from.
class Parser {
public:
    HelpFileResult Run(std::string_view text)
    {
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        int lineNo = 0;
        std::size_t pos = 0;
        // Using <= lets empty text pass once as a single empty line, so it ends in the "no topics"
        // failure. Text ending in a line feed likewise gets a last empty line, which closes the
        // open block.
        while (pos <= text.size() && !failed_) {
            const std::size_t end = std::min(text.find('\n', pos), text.size());
            std::string_view line = text.substr(pos, end - pos);
            ++lineNo;
            // The carriage return has to go first: TrimRight strips only blanks and tabs and would
            // stop at it.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (CheckCharacters(line, lineNo))
                Line(TrimRight(line), lineNo);
            if (end == text.size())
                break;
            pos = end + 1;
        }
        if (!failed_) {
            // The last block has no blank line or directive after it to close it, so an unclosed
            // emphasis mark in it comes to light only here.
            CloseBlock();
            if (!failed_ && result_.document.topics.empty())
                Fail(0, "it holds no topics");
        }
        return std::move(result_);
    }

private:
    // Well-formed UTF-8 (no stray continuation bytes, overlong forms,
    // surrogates, code points beyond U+10FFFF or cut sequences) without NUL
    // characters; the first fault of the line is the one reported.
    bool CheckCharacters(std::string_view line, int lineNo)
    {
        // Only the part before the first NUL is checked as UTF-8, so a bad sequence ahead of the
        // NUL is reported first and one behind it does not hide the NUL.
        const std::size_t nul = std::min(line.find('\0'), line.size());
        if (!QByteArrayView(line.data(), qsizetype(nul)).isValidUtf8())
            return Fail(lineNo, "the text is not valid UTF-8");
        if (nul < line.size())
            return Fail(lineNo, "the text holds a NUL character");
        return true;
    }

    void Line(std::string_view line, int lineNo)
    {
        if (line.empty()) {
            CloseBlock();
            return;
        }
        // The line has lost its trailing blanks but not its indentation, so only a "#" in the
        // first column counts; an indented one is ordinary text.
        if (line.front() == '#') {
            // Returning without closing the block lets a paragraph continue past a comment in its
            // middle.
            if (line.size() == 1 || IsBlank(line[1]))
                return;  // a comment
            std::string_view word = line.substr(0, std::min(line.find_first_of(" \t"), line.size()));
            if (word == "#topic") {
                Topic(line.substr(word.size()), lineNo);
                return;
            }
            Fail(lineNo, "unknown directive \"" + std::string(word) + "\"");
            return;
        }
        if (!topic_) {
            Fail(lineNo, "text stands before the first #topic line");
            return;
        }
        const std::string_view content = TrimLeft(line);
        // A lone "-" is not an item: its trailing blank is already trimmed, so it is taken as
        // paragraph text or as a continuation.
        if (content.substr(0, 2) == "- ") {
            CloseBlock();
            if (failed_)
                return;
            OpenBlock(HelpBlock::Kind::ListItem, TrimLeft(content.substr(2)), lineNo);
        } else if (blockOpen_) {
            raw_ += ' ';
            // Recorded after the joining space, so the offset is that of the new line's first
            // character.
            lineStarts_.emplace_back(raw_.size(), lineNo);
            raw_ += Untab(content);
        } else {
            OpenBlock(HelpBlock::Kind::Paragraph, content, lineNo);
        }
    }

    void Topic(std::string_view rest, int lineNo)
    {
        // The previous topic's block must be stored before the new topic is added: topic_ still
        // points at its owner, and the push_back below may move the topics in memory.
        CloseBlock();
        if (failed_)
            return;
        rest = TrimLeft(rest);
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        if (digits == 0) {
            Fail(lineNo, "a #topic line needs a topic number");
            return;
        }
        long long number = 0;
        bool tooLarge = false;
        for (std::size_t i = 0; i < digits; ++i) {
            number = number * 10 + (rest[i] - '0');
            // Testing after every digit keeps the sum far inside long long, however many digits
            // the line holds.
            if (number > INT_MAX) {
                tooLarge = true;
                break;
            }
        }
        // "0" and "12abc" are refused here, while "007" passes as topic 7.
        if (tooLarge || number == 0 || (digits < rest.size() && !IsBlank(rest[digits]))) {
            Fail(lineNo, "the topic number must be a whole number from 1 to 2147483647");
            return;
        }
        const int context = static_cast<int>(number);
        const std::string title = Untab(TrimLeft(rest.substr(digits)));
        if (title.empty()) {
            Fail(lineNo, "topic " + std::to_string(context) + " has no title");
            return;
        }
        if (const HelpTopic* earlier = result_.document.Find(context)) {
            Fail(lineNo, "topic " + std::to_string(context) + " appears twice (first at line " +
                             std::to_string(earlier->line) + ")");
            return;
        }
        HelpTopic topic;
        topic.context = context;
        topic.title = title;
        topic.line = lineNo;
        result_.document.topics.push_back(std::move(topic));
        // Taken anew after each push_back, as growth of the vector invalidates the earlier
        // pointer.
        topic_ = &result_.document.topics.back();
    }

    void OpenBlock(HelpBlock::Kind kind, std::string_view content, int lineNo)
    {
        blockOpen_ = true;
        kind_ = kind;
        raw_ = Untab(content);
        // The entry at offset 0 guarantees that LineOf finds a start for any offset in the block.
        lineStarts_.assign(1, {0, lineNo});
    }

    // Turns the gathered text of a paragraph or item into styled runs.
    void CloseBlock()
    {
        if (!blockOpen_)
            return;
        blockOpen_ = false;
        HelpBlock block;
        block.kind = kind_;
        HelpSpan span;
        std::size_t openedAt = 0;
        for (std::size_t i = 0; i < raw_.size(); ++i) {
            const char c = raw_[i];
            // A backslash at the very end of the block has nothing to escape and stays as text.
            // Taking one byte is enough for a multi-byte character too: its remaining bytes can be
            // neither "*" nor a backslash, so they follow as plain text.
            if (c == '\\' && i + 1 < raw_.size()) {
                span.text += raw_[++i];
            } else if (c == '*') {
                // "a*b*c" gives the spans a, b with emphasis, and c. Empty runs are skipped, so
                // "**" adds no span.
                if (!span.text.empty())
                    block.spans.push_back(span);
                span.text.clear();
                span.emphasis = !span.emphasis;
                openedAt = i;
            } else {
                span.text += c;
            }
        }
        // Emphasis still on means the last mark seen was an opening one, so openedAt is the mark
        // without a partner.
        if (span.emphasis) {
            Fail(LineOf(openedAt), "an emphasis mark \"*\" is not closed");
            return;
        }
        if (!span.text.empty())
            block.spans.push_back(std::move(span));
        // A block consisting only of marks, such as "**", leaves no spans and is dropped.
        if (!block.spans.empty())
            topic_->blocks.push_back(std::move(block));
    }

    int LineOf(std::size_t offset) const
    {
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset,
                                   [](std::size_t o, const auto& start) { return o < start.first; });
        return std::prev(it)->second;
    }

    // Clears topic_ along with the topics it points into, and drops the open block so that nothing
    // is added to it afterwards. It returns false so that a check can fail and return in one
    // statement.
    bool Fail(int lineNo, std::string problem)
    {
        failed_ = true;
        blockOpen_ = false;
        topic_ = nullptr;
        result_.status = HelpFileResult::Status::Malformed;
        result_.document.topics.clear();
        result_.line = lineNo;
        result_.problem = std::move(problem);
        return false;
    }

    HelpFileResult result_;
    HelpTopic* topic_ = nullptr;
    bool failed_ = false;
    bool blockOpen_ = false;
    HelpBlock::Kind kind_ = HelpBlock::Kind::Paragraph;
    std::string raw_;
    std::vector<std::pair<std::size_t, int>> lineStarts_;  // offset in raw_ -> file line
};

HelpFileResult Failure(HelpFileResult::Status status, std::string problem)
{
    HelpFileResult result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

} // namespace

std::string HelpBlock::PlainText() const
{
    std::string text;
    for (const HelpSpan& span : spans)
        text += span.text;
    return text;
}

std::string HelpTopic::PlainText() const
{
    std::string text;
    for (const HelpBlock& block : blocks) {
        if (!text.empty())
            text += '\n';
        text += block.PlainText();
    }
    return text;
}

// The pointer refers into topics and holds only while that vector is neither changed nor
// destroyed.
const HelpTopic* HelpDocument::Find(int context) const
{
    for (const HelpTopic& topic : topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

HelpFileResult ParseHelpText(std::string_view text)
{
    return Parser().Run(text);
}

HelpFileResult ReadHelpFile(const std::string& path)
{
    namespace fs = std::filesystem;
    using Status = HelpFileResult::Status;
    if (path.empty())
        return Failure(Status::NotFound, "no help file is set");

    // Only a regular file is opened: a folder or a pipe at that path must not
    // make the program wait.
    std::error_code ec;
    const fs::file_status status = fs::status(fs::path(path), ec);
    // Tested before ec, which can be set for a missing file as well; the other order would report
    // it as unreadable.
    if (status.type() == fs::file_type::not_found)
        return Failure(Status::NotFound, "there is no such file");
    if (ec)
        return Failure(Status::Unreadable, ec.message());
    if (status.type() == fs::file_type::directory)
        return Failure(Status::Unreadable, "it is a folder");
    if (status.type() != fs::file_type::regular)
        return Failure(Status::Unreadable, "it is not a regular file");

    // Cleared so that an error left by some earlier call is not given as the reason.
    errno = 0;
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in)
        return Failure(Status::Unreadable, errno != 0 ? std::strerror(errno) : "it cannot be opened");
    std::string text;
    char buffer[16384];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count; gcount tells how many there are.
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked per chunk, so a huge file is given up at most one buffer past the limit. A file
        // of exactly the limit is accepted.
        if (text.size() > kMaxHelpFileSize)
            return Failure(Status::Unreadable, "it is too large to be a help file");
    }
    // Reaching the end also stops the loop, but only a real read error sets bad.
    if (in.bad())
        return Failure(Status::Unreadable, "reading it failed");
    return ParseHelpText(text);
}
