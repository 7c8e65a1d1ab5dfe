#include "Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <memory>
#include <utility>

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

int AskCreate(const std::string& path, const std::string& title, QWidget* parent)
{
    return ShowMessageBox({CreatePromptText(path), title, MB_YESNO | MB_ICONQUESTION}, parent);
}

// The toolkit's dialog reads a name holding a double quote as a list of the
// quoted names and would hand back one of those instead of the name typed;
// such a name is refused, and the user gives another.
bool HasQuote(const QString& name) { return name.contains(QLatin1Char('"')); }

void RefuseQuotedName(const std::string& title, QWidget* parent)
{
    ShowMessageBox({"Nazwa pliku nie może zawierać cudzysłowu (\").\nPodaj inną nazwę.", title, MB_OK | MB_ICONEXCLAMATION},
                   parent);
}

// Qt's save dialog with the question before a new file is created, which
// the toolkit's own dialog does not ask. It comes before the dialog accepts,
// so that No leaves the dialog open for another name.
class SaveFileDialog : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, const SaveDialogRequest& request)
        : QFileDialog(parent, Q(request.title)), title_(request.title), createPrompt_(request.createPrompt)
    {
    }

    // The new file the user agreed to create, if any.
    const std::string& ConfirmedPath() const { return confirmed_; }

    void accept() override
    {
        const auto* nameEdit = findChild<const QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameEdit && HasQuote(nameEdit->text())) {
            RefuseQuotedName(title_, this);
            return;
        }
        if (createPrompt_) {
            // The typed name with the default suffix, as the dialog will return it.
            const QStringList files = selectedFiles();
            if (files.size() == 1 && !QFileInfo::exists(files.constFirst())) {
                const std::string path = files.constFirst().toStdString();
                if (path != confirmed_) {
                    if (AskCreate(path, title_, this) != IDYES)
                        return;
                    confirmed_ = path;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    std::string title_;
    bool createPrompt_;
    std::string confirmed_;
};

// A message box that only its buttons close. Qt picks an escape button of its
// own when none is set (the No of a Yes/No question); a question without
// Cancel is answered with Yes or No, so Escape and the close box do nothing.
class AnswerRequiredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt)
{
    const std::string ext = !defaultExt.empty() && defaultExt.front() == '.' ? defaultExt.substr(1) : defaultExt;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (ext.empty() || nameStart >= path.size() || path.find('.', nameStart) != std::string::npos)
        return path;
    return path + "." + ext;
}

std::string CreatePromptText(const std::string& path)
{
    return "Plik " + path + " nie istnieje.\nCzy utworzyć go?";
}

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent)
{
    const unsigned kind = request.flags & 0x0F;
    // Escape answers Cancel where there is one, else the single OK; a Yes/No
    // question must be answered.
    std::unique_ptr<QMessageBox> box;
    if (kind == MB_YESNO) {
        box = std::make_unique<AnswerRequiredBox>(parent);
        box->setWindowFlag(Qt::WindowCloseButtonHint, false);
    } else {
        box = std::make_unique<QMessageBox>(parent);
    }
    box->setWindowTitle(Q(request.caption));
    // The text as it stands, whatever it holds (an exception's message may
    // look like markup); a line feed breaks the line.
    box->setTextFormat(Qt::PlainText);
    box->setText(Q(request.text));
    switch (request.flags & 0xF0) {
    case MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    // Each button of the box with the result it answers.
    struct BoxButton {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<BoxButton> buttons;
    switch (kind) {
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

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder)
{
    return std::exchange(messageResponder(), std::move(responder));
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
    auto dialog = std::make_unique<SaveFileDialog>(parent, request);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The toolkit's own dialog: the same on every desktop, in the program's language.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog->setOption(QFileDialog::ReadOnly, false);
    // The dialog's own questions (replace, create) see the name with the
    // extension, as ShowSaveDialog will return it.
    if (!request.defaultExt.empty())
        dialog->setDefaultSuffix(Q(request.defaultExt));
    // "Name|pattern|Name|pattern" becomes Qt's "Name (pattern)" list.
    const QStringList parts = Q(request.filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    // The folder of a proposed full path wins over the initial folder, which
    // serves while no name, or a bare one, is proposed.
    if (!request.initialDir.empty())
        dialog->setDirectory(Q(request.initialDir));
    if (!request.fileName.empty()) {
        const QFileInfo info(Q(request.fileName));
        if (info.isAbsolute())
            dialog->setDirectory(info.absolutePath());
        dialog->selectFile(info.fileName());
    }
    return dialog;
}

SaveDialogResponder SetSaveDialogResponder(SaveDialogResponder responder)
{
    return std::exchange(saveResponder(), std::move(responder));
}

std::optional<std::string> ShowSaveDialog(const SaveDialogRequest& request, QWidget* parent)
{
    std::unique_ptr<QFileDialog> dialog = BuildSaveDialog(request, parent);
    std::optional<std::string> chosen;
    if (!saveResponder()) {
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return std::nullopt;
        chosen = dialog->selectedFiles().constFirst().toStdString();
    } else if (!(chosen = saveResponder()(request, *dialog))) {
        return std::nullopt;
    }
    if (saveResponder() && HasQuote(QFileInfo(Q(*chosen)).fileName())) {
        // As the real dialog would; with no dialog to go back to, a cancel.
        RefuseQuotedName(request.title, parent);
        return std::nullopt;
    }
    *chosen = WithDefaultExtension(*chosen, request.defaultExt);
    if (saveResponder()) {
        // A responder stands for the whole dialog, so the question comes now;
        // there is no dialog left to go back to, so No cancels.
        const auto* own = dynamic_cast<const SaveFileDialog*>(dialog.get());
        const bool confirmed = own && own->ConfirmedPath() == *chosen;
        if (request.createPrompt && !confirmed && !QFileInfo::exists(Q(*chosen)) &&
            AskCreate(*chosen, request.title, parent) != IDYES)
            return std::nullopt;
    }
    return chosen;
}
