#include "ExtDialogs.h"

#include "Control.h"
#include "Dialogs.h"
#include "FormResource.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>

namespace {

const std::array<std::pair<const char*, TOpenOption>, 4> kOptionNames{{
    {"ofOverwritePrompt", ofOverwritePrompt},
    {"ofCreatePrompt", ofCreatePrompt},
    {"ofHideReadOnly", ofHideReadOnly},
    {"ofEnableSizing", ofEnableSizing},
}};

TOpenOptions OptionsFromValue(const FormValue& value)
{
    if (value.kind != FormValue::Kind::Set)
        throw EReadError("Invalid dialog options: a set was expected");
    TOpenOptions options;
    for (const std::string& item : value.items) {
        bool known = false;
        for (const auto& [name, option] : kOptionNames)
            if (item == name) {
                options = options | option;
                known = true;
            }
        if (!known)
            throw EReadError("Invalid dialog option " + item);
    }
    return options;
}

FormValue OptionsToValue(TOpenOptions options)
{
    std::vector<std::string> items;
    for (const auto& [name, option] : kOptionNames)
        if (options.Contains(option))
            items.push_back(name);
    return FormValue::SetOf(items);
}

// The window the dialog belongs to: the form that owns it, else the active one.
QWidget* DialogParent(const TComponent* owner)
{
    for (const TComponent* c = owner; c; c = c->Owner())
        if (const auto* control = dynamic_cast<const TControl*>(c))
            if (QWidget* widget = control->Widget())
                return widget;
    return QApplication::activeWindow();
}

} // namespace

TSaveDialog::TSaveDialog(TComponent* owner) : TComponent(owner) {}

bool TSaveDialog::Execute()
{
    SaveDialogRequest request;
    request.title = title_;
    request.filter = filter_;
    request.defaultExt = defaultExt_;
    request.initialDir = initialDir_;
    request.fileName = fileName_;
    request.overwritePrompt = options_.Contains(ofOverwritePrompt);
    request.createPrompt = options_.Contains(ofCreatePrompt);
    request.hideReadOnly = options_.Contains(ofHideReadOnly);
    const std::optional<std::string> chosen = ShowSaveDialog(request, DialogParent(Owner()));
    if (!chosen || chosen->empty())
        return false;
    // The seam already adds the extension; a name that reaches here without
    // one still gets it, so that FileName always carries it.
    const QString path = QString::fromStdString(WithDefaultExtension(*chosen, defaultExt_));
    fileName_ = QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString();
    return true;
}

void RegisterDialogClasses()
{
    RegisterFormClass<TSaveDialog>("TSaveDialog", "TComponent", [](PropertyBuilder<TSaveDialog>& b) {
        b.String("DefaultExt", &TSaveDialog::DefaultExt, &TSaveDialog::SetDefaultExt, std::string());
        b.String("FileName", &TSaveDialog::FileName, &TSaveDialog::SetFileName, std::string());
        b.String("Filter", &TSaveDialog::Filter, &TSaveDialog::SetFilter, std::string());
        b.String("InitialDir", &TSaveDialog::InitialDir, &TSaveDialog::SetInitialDir, std::string());
        b.Custom(
            "Options", [](TSaveDialog& d, const FormValue& v, const ReadContext&) { d.SetOptions(OptionsFromValue(v)); },
            [](const TSaveDialog& d) -> std::optional<FormValue> {
                if (d.Options() == (ofHideReadOnly | ofEnableSizing))
                    return std::nullopt;
                return OptionsToValue(d.Options());
            });
        b.String("Title", &TSaveDialog::Title, &TSaveDialog::SetTitle, std::string());
    });
}
