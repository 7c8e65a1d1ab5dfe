#include "FormResource.h"

#include "Control.h"
#include "Form.h"

#include <QFile>

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

// ---- values ---------------------------------------------------------------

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

// ---- text -----------------------------------------------------------------

namespace {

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
                pos_ -= 6;
                object.children.push_back(Object());
                continue;
            }
            if (word.empty())
                Fail("'end' expected");
            SkipBlanks();
            if (Peek() != '=')
                Fail("'=' expected after " + word);
            ++pos_;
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
                if (Peek() != '\'' && Peek() != '#')
                    Fail("')' expected");
                items.push_back(Quoted());
            }
        }
        if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = pos_;
            ++pos_;
            bool real = false;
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
            try {
                if (real)
                    return FormValue::Real(std::stod(number));
                return FormValue::Int(std::stoll(number));
            } catch (const std::exception&) {
                Fail("invalid number " + number);
            }
        }
        const std::string w = Word();
        if (w.empty())
            Fail("a value was expected");
        return FormValue::Ident(w);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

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
        s.precision(17);
        s << v.real;
        std::string t = s.str();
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

std::map<std::string, ClassInfo, std::less<>>& Registry()
{
    static std::map<std::string, ClassInfo, std::less<>> registry;
    return registry;
}

} // namespace

FormObject ParseFormText(std::string_view text)
{
    Parser parser(text);
    FormObject object = parser.Object();
    parser.End();
    return object;
}

std::string WriteFormText(const FormObject& object)
{
    std::ostringstream out;
    WriteObject(out, object, 0);
    return out.str();
}

// ---- classes --------------------------------------------------------------

void RegisterClassInfo(ClassInfo info)
{
    std::string name = info.name;
    Registry()[name] = std::move(info);
}

const ClassInfo* FindClassInfo(std::string_view name)
{
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<const PropertyInfo*> PropertyTable(std::string_view className)
{
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = FindClassInfo(className); c; c = c->parent.empty() ? nullptr : FindClassInfo(c->parent))
        chain.push_back(c);
    std::vector<const PropertyInfo*> table;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const PropertyInfo& p : (*it)->properties)
            table.push_back(&p);
    return table;
}

namespace {

std::vector<const PropertyInfo*> TableOrFail(const std::string& className)
{
    if (!FindClassInfo(className))
        throw EReadError("Class " + className + " not found");
    return PropertyTable(className);
}

} // namespace

void ApplyProperties(TComponent& component, const FormObject& object, const ReadContext& context)
{
    const std::vector<const PropertyInfo*> table = TableOrFail(object.className);
    for (const auto& [name, value] : object.properties) {
        bool known = false;
        for (const PropertyInfo* p : table)
            known = known || p->name == name;
        if (!known)
            throw EReadError("Error reading " + object.name + "." + name + ": Property does not exist");
    }
    for (const PropertyInfo* p : table)
        if (const FormValue* value = object.Find(p->name))
            p->write(component, *value, context);
}

FormObject StoreComponent(const TComponent& component, const std::string& className)
{
    FormObject object;
    object.name = component.Name();
    object.className = className;
    for (const PropertyInfo* p : TableOrFail(className))
        if (p->read)
            if (std::optional<FormValue> v = p->read(component))
                object.properties.emplace_back(p->name, std::move(*v));
    return object;
}

namespace {

void ReadChildren(TForm& form, TWinControl* parent, const FormObject& object, std::vector<TComponent*>& created,
                  const ReadContext& context)
{
    for (const FormObject& child : object.children) {
        const ClassInfo* info = FindClassInfo(child.className);
        if (!info || !info->create)
            throw EReadError("Class " + child.className + " not found");
        TComponent* component = form.InsertComponent(info->create(&form));
        component->SetName(child.name);
        if (auto* control = dynamic_cast<TControl*>(component))
            control->SetParent(parent);
        ApplyProperties(*component, child, context);
        created.push_back(component);
        auto* container = dynamic_cast<TWinControl*>(component);
        ReadChildren(form, container ? container : parent, child, created, context);
    }
}

void ApplyTabOrders(TWinControl& control)
{
    control.ApplyTabOrder();
    for (int i = 0; i < control.ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(control.Controls(i)))
            ApplyTabOrders(*child);
}

} // namespace

void ReadFormText(TForm& form, std::string_view text)
{
    const FormObject object = ParseFormText(text);
    const ReadContext context{&form};
    form.SetName(object.name);
    const std::string formClass = FindClassInfo(object.className) ? object.className : std::string("TForm");
    FormObject root = object;
    root.className = formClass;
    ApplyProperties(form, root, context);
    std::vector<TComponent*> created;
    ReadChildren(form, &form, object, created, context);
    ApplyTabOrders(form);
    for (TComponent* c : created)
        c->Loaded();
    form.Loaded();
}

void ReadFormResource(TForm& form, const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError("Resource " + path + " not found");
    const QByteArray bytes = file.readAll();
    ReadFormText(form, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
