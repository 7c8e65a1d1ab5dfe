/*
 * Writes an object tree as indented form text, an object's properties before its children and two
 * more spaces for each level. Values are spelled by kind so that the kind can be told from the
 * text alone.
 */
#include "FormResource.h"

#include <sstream>

namespace {

// Doubles quotes and moves control characters outside them: a, line feed, b becomes 'a'#10'b'. The
// unsigned cast keeps bytes above 127, as in UTF-8 text, from counting as control characters.
std::string QuoteText(const std::string& s)
{
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "''";
        else if (static_cast<unsigned char>(c) < 32)
            out += "'#" + std::to_string(int(c)) + "'";
        else
            out += c;
    }
    return out + "'";
}

std::string ValueText(const FormValue& v)
{
    switch (v.kind) {
    case FormValue::Kind::Integer: return std::to_string(v.integer);
    case FormValue::Kind::Float: {
        std::ostringstream s;
        // Seventeen significant digits are enough to restore a double exactly.
        s.precision(17);
        s << v.real;
        std::string t = s.str();
        // The stream prints 3.0 as "3", which would look like an integer; the suffix makes it
        // "3.0".
        if (t.find_first_of(".eE") == std::string::npos)
            t += ".0";
        return t;
    }
    case FormValue::Kind::String: return QuoteText(v.text);
    case FormValue::Kind::Identifier: return v.text;
    case FormValue::Kind::Set: {
        std::string out = "[";
        for (std::size_t i = 0; i < v.items.size(); ++i)
            out += (i ? ", " : "") + v.items[i];
        return out + "]";
    }
    case FormValue::Kind::List: {
        std::string out = "(";
        for (std::size_t i = 0; i < v.items.size(); ++i)
            out += (i ? " " : "") + QuoteText(v.items[i]);
        return out + ")";
    }
    }
    return {};
}

void WriteObject(std::ostringstream& out, const FormObject& object, int depth)
{
    const std::string indent(std::size_t(depth) * 2, ' ');
    out << indent << "object " << object.name << ": " << object.className << "\n";
    for (const auto& [name, value] : object.properties)
        out << indent << "  " << name << " = " << ValueText(value) << "\n";
    for (const FormObject& child : object.children)
        WriteObject(out, child, depth + 1);
    out << indent << "end\n";
}

} // namespace

std::string WriteFormText(const FormObject& object)
{
    std::ostringstream out;
    WriteObject(out, object, 0);
    return out.str();
}
