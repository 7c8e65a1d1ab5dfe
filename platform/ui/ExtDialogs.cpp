/*
 * Runs a save dialog from settings kept on a component, and tells the form reader how to fill
 * those settings from a form resource. Execute copies the fields and three of the options into a
 * request, looks for a window to attach the dialog to, and hands both to ShowSaveDialog. Only a
 * chosen path is written back, so it becomes the proposal of the next call.
 */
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

// The option identifiers of a form resource, in the order of the options.
const std::array<const char*, 4> kOptionNames{"ofOverwritePrompt", "ofCreatePrompt", "ofHideReadOnly", "ofEnableSizing"};

// The window the dialog belongs to: the form that owns it, else the active one.
QWidget* DialogParent(const TComponent* owner)
{
    // Starts at the owner itself and goes up the chain, passing over owners that are not controls
    // or have no widget.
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
    // The seam gives the path with the default extension.
    const std::optional<std::string> chosen = ShowSaveDialog(request, DialogParent(Owner()));
    // An empty path counts as a cancel too; returning here leaves fileName_ as it was.
    if (!chosen || chosen->empty())
        return false;
    // Made absolute against the current directory and folded: with /home/a current, ../b/x.txt is
    // kept as /home/b/x.txt.
    fileName_ = QDir::cleanPath(QFileInfo(QString::fromStdString(*chosen)).absoluteFilePath()).toStdString();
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
            "Options", [](TSaveDialog& d, const FormValue& v, const ReadContext&) { d.SetOptions(TOpenOptions::FromBits(SetBitsFromValue(v, kOptionNames, "dialog option"))); },
            [](const TSaveDialog& d) -> std::optional<FormValue> {
                // The set a new dialog starts with gives no value, so this must stay equal to the
                // initial value of options_.
                if (d.Options() == (ofHideReadOnly | ofEnableSizing))
                    return std::nullopt;
                return SetBitsToValue(d.Options().Bits(), kOptionNames);
            });
        b.String("Title", &TSaveDialog::Title, &TSaveDialog::SetTitle, std::string());
    });
}
