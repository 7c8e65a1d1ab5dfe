#include "Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <memory>

namespace {

MessageBoxResponder& messageResponder()
{
    static MessageBoxResponder responder;
    return responder;
}

SaveDialogResponder& saveResponder()
{
    static SaveDialogResponder responder;
    return responder;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

const char* const kResultProperty = "mbResult";

} // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(Q(request.caption));
    box->setText(Q(request.text));
    switch (request.flags & 0xF0) {
    case MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    struct ButtonSpec {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<ButtonSpec> buttons;
    switch (request.flags & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons)
        all |= b.button;
    box->setStandardButtons(all);
    for (const auto& b : buttons)
        box->button(b.button)->setProperty(kResultProperty, b.result);
    std::size_t defaultIndex = (request.flags & 0xF00) >> 8;
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;
    box->setDefaultButton(buttons[defaultIndex].button);
    // Escape answers Cancel where there is one, else the single OK; a Yes/No
    // question must be answered.
    if (all & QMessageBox::Cancel)
        box->setEscapeButton(QMessageBox::Cancel);
    else if (buttons.size() == 1)
        box->setEscapeButton(QMessageBox::Ok);
    return box;
}

int MessageBoxResult(const QMessageBox& box)
{
    if (const QAbstractButton* clicked = box.clickedButton()) {
        const QVariant v = clicked->property(kResultProperty);
        if (v.isValid())
            return v.toInt();
    }
    return IDCANCEL;
}

void SetMessageBoxResponder(MessageBoxResponder responder)
{
    messageResponder() = std::move(responder);
}

int ShowMessageBox(const MessageBoxRequest& request, QWidget* parent)
{
    std::unique_ptr<QMessageBox> box = BuildMessageBox(request, parent);
    if (messageResponder())
        return messageResponder()(request, *box);
    box->exec();
    return MessageBoxResult(*box);
}

std::unique_ptr<QFileDialog> BuildSaveDialog(const SaveDialogRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, Q(request.title));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The toolkit's own dialog: the same on every desktop, in the program's language.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog->setOption(QFileDialog::ReadOnly, false);
    if (!request.defaultExt.empty())
        dialog->setDefaultSuffix(Q(request.defaultExt));
    // "Name|pattern|Name|pattern" becomes Qt's "Name (pattern)" list.
    const QStringList parts = Q(request.filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    if (!request.fileName.empty()) {
        const QFileInfo info(Q(request.fileName));
        if (info.isAbsolute())
            dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
    } else if (!request.initialDir.empty()) {
        dialog->setDirectory(Q(request.initialDir));
    }
    return dialog;
}

void SetSaveDialogResponder(SaveDialogResponder responder)
{
    saveResponder() = std::move(responder);
}

std::optional<std::string> ShowSaveDialog(const SaveDialogRequest& request, QWidget* parent)
{
    std::unique_ptr<QFileDialog> dialog = BuildSaveDialog(request, parent);
    if (saveResponder())
        return saveResponder()(request, *dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst().toStdString();
}
