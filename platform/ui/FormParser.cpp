/*
 * Turns the text of a form resource into a tree of FormObject by recursive descent. ParseFormText
 * reads one outermost object, then insists that only blanks and comments follow it. Object reads a
 * header, then properties and nested objects in whatever order they come until its end, while
 * Value picks the kind of a property value from its first character. The methods share one
 * position that moves forward through the text and steps back only to reread the word that opens a
 * nested object.
 */
#include "FormResource.h"

#include <cctype>

namespace {

// Holds a view of the text, not a copy, so the text must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    FormObject Object()
    {
        Expect("object");
        FormObject object;
        object.name = Word();
        SkipBlanks();
        if (Peek() != ':')
            Fail("':' expected");
        ++pos_;
        object.className = Word();
        for (;;) {
            const std::string word = Word();
            if (word == "end")
                return object;
            if (word == "object") {
                // Word stopped right after the six letters of "object"; going back over them lets
                // the nested call find the word its Expect asks for.
                pos_ -= 6;
                object.children.push_back(Object());
                continue;
            }
            // Word gives an empty string at the end of the text or at a character no word can
            // hold, so a missing "end" stops here instead of looping.
            if (word.empty())
                Fail("'end' expected");
            SkipBlanks();
            if (Peek() != '=')
                Fail("'=' expected after " + word);
            ++pos_;
            // Properties keep the order of the text, and a name given twice is stored twice.
            object.properties.emplace_back(word, Value());
        }
    }

    void End()
    {
        SkipBlanks();
        if (pos_ < text_.size())
            Fail("text after the last 'end'");
    }

private:
    [[noreturn]] void Fail(const std::string& what)
    {
        int line = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i)
            line += text_[i] == '\n';
        throw EReadError("Form resource, line " + std::to_string(line) + ": " + what);
    }

    // The end of the text reads as a null character, so callers can test the next character
    // without a bounds check.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    void SkipBlanks()
    {
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    // Returns an empty string when no word starts here and leaves the judgement to the caller. The
    // dot counts as a letter, so Font.Color is one word.
    std::string Word()
    {
        SkipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.'))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    void Expect(std::string_view word)
    {
        if (Word() != word)
            Fail("'" + std::string(word) + "' expected");
    }

    std::string Quoted()
    {
        // 'text' with '' for a quote; several quoted pieces and #code
        // characters may follow one another.
        std::string out;
        // Blanks are not skipped between pieces, so a space ends the text. 'It''s'#33 gives It's!
        // because the doubled quote adds one quote and #33 the character with that code.
        for (;;) {
            if (Peek() == '\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= text_.size())
                        Fail("unterminated text");
                    const char c = text_[pos_++];
                    if (c == '\'') {
                        if (Peek() == '\'') {
                            out += '\'';
                            ++pos_;
                            continue;
                        }
                        break;
                    }
                    out += c;
                }
            } else if (Peek() == '#') {
                ++pos_;
                const std::size_t start = pos_;
                while (std::isdigit(static_cast<unsigned char>(Peek())))
                    ++pos_;
                out += char(std::stoi(std::string(text_.substr(start, pos_ - start))));
            } else {
                return out;
            }
        }
    }

    FormValue Value()
    {
        SkipBlanks();
        const char c = Peek();
        if (c == '\'' || c == '#')
            return FormValue::Str(Quoted());
        if (c == '[') {
            ++pos_;
            std::vector<std::string> items;
            for (;;) {
                SkipBlanks();
                if (Peek() == ']') {
                    ++pos_;
                    return FormValue::SetOf(items);
                }
                // Commas are passed over wherever they stand: [a,b], [a b] and [a,,b] give the
                // same two items.
                if (Peek() == ',') {
                    ++pos_;
                    continue;
                }
                const std::string w = Word();
                if (w.empty())
                    Fail("']' expected");
                items.push_back(w);
            }
        }
        if (c == '(') {
            ++pos_;
            std::vector<std::string> items;
            for (;;) {
                SkipBlanks();
                if (Peek() == ')') {
                    ++pos_;
                    return FormValue::ListOf(items);
                }
                // Blanks alone separate the items: ('a' 'b') gives two, while ('a'#10'b') gives
                // one with a line break inside.
                if (Peek() != '\'' && Peek() != '#')
                    Fail("')' expected");
                items.push_back(Quoted());
            }
        }
        if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = pos_;
            ++pos_;
            bool real = false;
            // A further sign belongs to the number only right after e or E: 1e-5 is read whole as
            // a real, while 1-5 stops before the minus.
            while (pos_ < text_.size()) {
                const char d = text_[pos_];
                if (std::isdigit(static_cast<unsigned char>(d))) {
                    ++pos_;
                } else if (d == '.' || d == 'e' || d == 'E' || ((d == '-' || d == '+') && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E'))) {
                    real = true;
                    ++pos_;
                } else {
                    break;
                }
            }
            const std::string number(text_.substr(start, pos_ - start));
            // A lone sign or an integer too large for long long makes the conversion throw, which
            // is turned into a read error that names the line.
            try {
                if (real)
                    return FormValue::Real(std::stod(number));
                return FormValue::Int(std::stoll(number));
            } catch (const std::exception&) {
                Fail("invalid number " + number);
            }
        }
        // Whatever is left must be a bare word, such as True; it is kept as an identifier and not
        // checked against known names here.
        const std::string w = Word();
        if (w.empty())
            Fail("a value was expected");
        return FormValue::Ident(w);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

FormObject ParseFormText(std::string_view text)
{
    Parser parser(text);
    FormObject object = parser.Object();
    parser.End();
    return object;
}
