/*
 * Builds a live form from parsed form text. The form's own properties are applied first, then its
 * components are created depth first, each parented before its properties are written. Tab orders
 * wait until the whole tree exists, and the Loaded calls come last, with the form's own after
 * those of its components.
 */
#include "FormResource.h"

#include "Control.h"
#include "Form.h"

#include <QFile>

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
        // Children of a component that is no TWinControl get the nearest enclosing window control
        // as their parent.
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
    // An unregistered form class is looked up as TForm. Only the copy in root carries the
    // substitute name; object keeps the written one.
    const std::string formClass = FindClassInfo(object.className) ? object.className : std::string("TForm");
    FormObject root = object;
    root.className = formClass;
    ApplyProperties(form, root, context);
    std::vector<TComponent*> created;
    ReadChildren(form, &form, object, created, context);
    ApplyTabOrders(form);
    // Creation order puts a container's Loaded before those of its children.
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
