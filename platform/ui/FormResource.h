#pragma once
// Form resources: a small text format describing a form and its components.
//
//   object MainWin: TMainWin
//     Caption = 'Okno'
//     ClientWidth = 360
//     Font.Style = [fsBold]
//     OnCreate = FormCreate
//     object Label1: TLabel
//       Items = ('8' '13')
//     end
//   end
//
// Reading creates each component through the class registry and applies each
// written property through its writer, in the order of the class's property
// table (ancestors' properties first), whatever the order in the file.
#include "Component.h"
#include "SysUtils.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TForm;

// A malformed resource, an unknown class or property, a value of the wrong kind.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

struct FormValue {
    enum class Kind { Integer, Float, String, Identifier, Set, List };
    Kind kind = Kind::Integer;
    long long integer = 0;
    double real = 0;
    std::string text;               // String and Identifier
    std::vector<std::string> items; // Set (identifiers) and List (strings)

    static FormValue Int(long long v) { FormValue f; f.kind = Kind::Integer; f.integer = v; return f; }
    static FormValue Real(double v) { FormValue f; f.kind = Kind::Float; f.real = v; return f; }
    static FormValue Str(std::string v) { FormValue f; f.kind = Kind::String; f.text = std::move(v); return f; }
    static FormValue Ident(std::string v) { FormValue f; f.kind = Kind::Identifier; f.text = std::move(v); return f; }
    static FormValue Bool(bool v) { return Ident(v ? "True" : "False"); }
    static FormValue SetOf(std::vector<std::string> v) { FormValue f; f.kind = Kind::Set; f.items = std::move(v); return f; }
    static FormValue ListOf(std::vector<std::string> v) { FormValue f; f.kind = Kind::List; f.items = std::move(v); return f; }

    long long AsInt() const;
    double AsReal() const; // integers too
    bool AsBool() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    friend bool operator==(const FormValue&, const FormValue&) = default;
};

struct FormObject {
    std::string name;
    std::string className;
    std::vector<std::pair<std::string, FormValue>> properties;
    std::vector<FormObject> children;

    const FormValue* Find(std::string_view property) const;
};

// A set stored by its members' identifiers, names[i] standing for bit i.
// Reading fails on a value that is no set and on an identifier not in names;
// what names the members in the message ("font style").
unsigned SetBitsFromValue(const FormValue& value, std::span<const char* const> names, std::string_view what);
FormValue SetBitsToValue(unsigned bits, std::span<const char* const> names);
// The position of an identifier among names; fails on any other.
std::size_t IdentifierIndex(const FormValue& value, std::span<const std::string> names);

FormObject ParseFormText(std::string_view text);
std::string WriteFormText(const FormObject& object);

// What a writer may need beyond the value: the form being read, whose
// published methods events are bound to.
struct ReadContext {
    TComponent* root = nullptr;
};

struct PropertyInfo {
    std::string name;
    std::function<void(TComponent&, const FormValue&, const ReadContext&)> write;
    // The value to store, or nothing when it equals the stream default.
    std::function<std::optional<FormValue>(const TComponent&)> read;
};

struct ClassInfo {
    std::string name;
    std::string parent; // empty for a root class
    std::function<std::unique_ptr<TComponent>(TComponent* owner)> create; // may be empty (forms)
    std::vector<PropertyInfo> properties;
};

void RegisterClassInfo(ClassInfo info);
const ClassInfo* FindClassInfo(std::string_view name);
// The whole table of a class, its ancestors' properties first.
std::vector<const PropertyInfo*> PropertyTable(std::string_view className);

// Applies an object's written properties to a component of that class.
void ApplyProperties(TComponent& component, const FormObject& object, const ReadContext& context);
// The stored form of a component: every property whose value is not its default.
FormObject StoreComponent(const TComponent& component, const std::string& className);

// Reads a form resource (a file path or a Qt resource path) into a form.
void ReadFormResource(TForm& form, const std::string& path);
void ReadFormText(TForm& form, std::string_view text);

// Typed helpers for defining the properties of a class.
template <class T>
class PropertyBuilder {
public:
    explicit PropertyBuilder(ClassInfo& info) : info_(info) {}

    void Integer(std::string name, int (T::*get)() const, void (T::*set)(int), std::optional<int> def = std::nullopt)
    {
        Add(std::move(name),
            [set](T& c, const FormValue& v, const ReadContext&) { (c.*set)(int(v.AsInt())); },
            [get, def](const T& c) -> std::optional<FormValue> {
                const int v = (c.*get)();
                if (def && v == *def) return std::nullopt;
                return FormValue::Int(v);
            });
    }
    void Boolean(std::string name, bool (T::*get)() const, void (T::*set)(bool), std::optional<bool> def = std::nullopt)
    {
        Add(std::move(name),
            [set](T& c, const FormValue& v, const ReadContext&) { (c.*set)(v.AsBool()); },
            [get, def](const T& c) -> std::optional<FormValue> {
                const bool v = (c.*get)();
                if (def && v == *def) return std::nullopt;
                return FormValue::Bool(v);
            });
    }
    void Real(std::string name, double (T::*get)() const, void (T::*set)(double), std::optional<double> def = std::nullopt)
    {
        Add(std::move(name),
            [set](T& c, const FormValue& v, const ReadContext&) { (c.*set)(v.AsReal()); },
            [get, def](const T& c) -> std::optional<FormValue> {
                const double v = (c.*get)();
                if (def && v == *def) return std::nullopt;
                return FormValue::Real(v);
            });
    }
    template <class S>
    void String(std::string name, const std::string& (T::*get)() const, void (T::*set)(S), std::optional<std::string> def = std::nullopt)
    {
        Add(std::move(name),
            [set](T& c, const FormValue& v, const ReadContext&) { (c.*set)(v.AsString()); },
            [get, def](const T& c) -> std::optional<FormValue> {
                const std::string& v = (c.*get)();
                if (def && v == *def) return std::nullopt;
                return FormValue::Str(v);
            });
    }
    // An enumeration stored by its identifiers, in the order of its values.
    template <class E>
    void Enum(std::string name, E (T::*get)() const, void (T::*set)(E), std::vector<std::string> names,
              std::type_identity_t<std::optional<E>> def = std::nullopt)
    {
        Add(std::move(name),
            [set, names](T& c, const FormValue& v, const ReadContext&) { (c.*set)(E(IdentifierIndex(v, names))); },
            [get, def, names](const T& c) -> std::optional<FormValue> {
                const E v = (c.*get)();
                if (def && v == *def) return std::nullopt;
                return FormValue::Ident(names.at(std::size_t(v)));
            });
    }
    // An event bound to a handler the form being read has published.
    template <class Sig, class Base>
    void Event(std::string name, std::function<Sig> Base::*member)
    {
        static_assert(PublishedEvent<std::function<Sig>>, "an event's type is declared with DeclareEvent");
        Add(name,
            [member, name](T& c, const FormValue& v, const ReadContext& ctx) {
                const std::any* handler = ctx.root ? ctx.root->FindMethod(v.AsIdent()) : nullptr;
                const auto* fn = handler ? std::any_cast<std::function<Sig>>(handler) : nullptr;
                if (!fn)
                    throw EReadError("Method " + v.AsIdent() + " not found for " + name);
                c.*member = *fn;
            },
            [](const T&) -> std::optional<FormValue> { return std::nullopt; });
    }
    void Custom(std::string name, std::function<void(T&, const FormValue&, const ReadContext&)> write,
                std::function<std::optional<FormValue>(const T&)> read)
    {
        Add(std::move(name), std::move(write), std::move(read));
    }

private:
    void Add(std::string name, std::function<void(T&, const FormValue&, const ReadContext&)> write,
             std::function<std::optional<FormValue>(const T&)> read)
    {
        info_.properties.push_back(PropertyInfo{
            std::move(name),
            [write](TComponent& c, const FormValue& v, const ReadContext& ctx) { write(dynamic_cast<T&>(c), v, ctx); },
            [read](const TComponent& c) { return read(dynamic_cast<const T&>(c)); }});
    }

    ClassInfo& info_;
};

// Registers class T under name, child of parent, with the properties that
// define() adds. A class with an (owner) constructor gets a factory.
template <class T>
void RegisterFormClass(std::string name, std::string parent, const std::function<void(PropertyBuilder<T>&)>& define)
{
    ClassInfo info;
    info.name = std::move(name);
    info.parent = std::move(parent);
    if constexpr (std::is_constructible_v<T, TComponent*>)
        info.create = [](TComponent* owner) -> std::unique_ptr<TComponent> { return std::make_unique<T>(owner); };
    PropertyBuilder<T> builder(info);
    if (define)
        define(builder);
    RegisterClassInfo(std::move(info));
}
