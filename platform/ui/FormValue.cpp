#include "FormResource.h"

#include <cmath>

long long FormValue::AsInt() const
{
    if (kind == Kind::Integer)
        return integer;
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

const FormValue* FormObject::Find(std::string_view property) const
{
    for (const auto& [name, value] : properties)
        if (name == property)
            return &value;
    return nullptr;
}
