/*
 * Keeps the descriptions of component classes by name and uses them both ways: ApplyProperties
 * writes a form resource's values into a component, StoreComponent reads them back out. Both work
 * from PropertyTable, which joins a class's properties with those of its ancestors.
 */
#include "FormResource.h"

#include <map>

namespace {

std::map<std::string, ClassInfo, std::less<>>& Registry()
{
    // Created on first use, so that registrations made during static initialization do not depend
    // on the order of source files.
    static std::map<std::string, ClassInfo, std::less<>> registry;
    return registry;
}

} // namespace

void RegisterClassInfo(ClassInfo info)
{
    // Copied first, because info is moved from in the next statement. A second registration under
    // the same name replaces the first.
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
    // Climbs from the class to its root, then the chain is read backwards so that base properties
    // come first. An unregistered name ends the climb, and an unknown class gives an empty table.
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
    // The names are checked before anything is written, so an unknown property leaves the
    // component untouched.
    for (const auto& [name, value] : object.properties) {
        bool known = false;
        for (const PropertyInfo* p : table)
            known = known || p->name == name;
        if (!known)
            throw EReadError("Error reading " + object.name + "." + name + ": Property does not exist");
    }
    // Values are written in table order, base class first, whatever their order in the resource.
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
