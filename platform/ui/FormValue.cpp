/*
 * Gives checked access to property values and translates between identifiers and numbers. An
 * accessor converts the kinds it accepts and throws EReadError on the rest, so a property writer
 * can call it without testing the kind first. Sets and enumerations are resolved by an exact,
 * case-sensitive search in a list whose order supplies the bit or index.
 */
#include "FormResource.h"

#include <cmath>

long long FormValue::AsInt() const
{
    if (kind == Kind::Integer)
        return integer;
    // Halves round away from zero: 2.5 reads as 3 and -2.5 as -3.
    if (kind == Kind::Float)
        return (long long)std::llround(real);
    throw EReadError("Invalid property value: a number was expected");
}

double FormValue::AsReal() const
{
    if (kind == Kind::Float)
        return real;
    if (kind == Kind::Integer)
        return double(integer);
    throw EReadError("Invalid property value: a number was expected");
}

bool FormValue::AsBool() const
{
    if (kind == Kind::Identifier && (text == "True" || text == "False"))
        return text == "True";
    throw EReadError("Invalid property value: True or False was expected");
}

const std::string& FormValue::AsString() const
{
    // An unquoted word is accepted as text too.
    if (kind == Kind::String || kind == Kind::Identifier)
        return text;
    throw EReadError("Invalid property value: a text was expected");
}

const std::string& FormValue::AsIdent() const
{
    if (kind == Kind::Identifier)
        return text;
    throw EReadError("Invalid property value: an identifier was expected");
}

// Returns the first match, or null when the property was not written. The pointer is good only
// while properties stays unchanged.
const FormValue* FormObject::Find(std::string_view property) const
{
    for (const auto& [name, value] : properties)
        if (name == property)
            return &value;
    return nullptr;
}

unsigned SetBitsFromValue(const FormValue& value, std::span<const char* const> names, std::string_view what)
{
    if (value.kind != FormValue::Kind::Set)
        throw EReadError("Invalid " + std::string(what) + ": a set was expected");
    unsigned bits = 0;
    for (const std::string& item : value.items) {
        std::size_t i = 0;
        while (i < names.size() && item != names[i])
            ++i;
        if (i == names.size())
            throw EReadError("Invalid " + std::string(what) + " " + item);
        // The third name sets 1u << 2, which is 4; a repeated name changes nothing.
        bits |= 1u << i;
    }
    return bits;
}

FormValue SetBitsToValue(unsigned bits, std::span<const char* const> names)
{
    std::vector<std::string> items;
    // Bits beyond the last name are left out.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (bits & (1u << i))
            items.emplace_back(names[i]);
    return FormValue::SetOf(std::move(items));
}

std::size_t IdentifierIndex(const FormValue& value, std::span<const std::string> names)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == value.AsIdent())
            return i;
    throw EReadError("Invalid property value " + value.AsIdent());
}
