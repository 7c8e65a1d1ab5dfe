#include "PrintProgress.h"

#include <QProgressDialog>
#include <QString>

PrintProgress::PrintProgress() = default;

PrintProgress::~PrintProgress()
{
    Finish();
}

std::string PrintProgress::PageText(int page)
{
    return "Printing page " + std::to_string(page);
}

void PrintProgress::Start(const std::string& title, QWidget* parent)
{
    Finish();
    cancelled_ = false;
    // A new window for every print: Qt's progress window shows itself by a
    // timer of its own, which must not bring back a finished one.
    dialog_ = new QProgressDialog(parent);
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setWindowTitle(title.empty() ? QStringLiteral("Printing") : QString::fromStdString(title));
    dialog_->setCancelButtonText(QStringLiteral("Cancel"));
    // The number of pages is not known while they are built: a busy bar.
    dialog_->setRange(0, 0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setLabelText(QString::fromStdString(PageText(1)));
    QObject::connect(dialog_.data(), &QProgressDialog::canceled, [this] {
        if (cancelled_)
            return;
        cancelled_ = true;
        if (OnCancel)
            OnCancel();
    });
    dialog_->show();
}

void PrintProgress::SetPage(int page)
{
    if (dialog_)
        dialog_->setLabelText(QString::fromStdString(PageText(page)));
}

void PrintProgress::Finish()
{
    // Finish may come from the window's own cancel signal: the window goes
    // once that has returned.
    if (QProgressDialog* dialog = dialog_.data()) {
        dialog_.clear();
        QObject::disconnect(dialog, &QProgressDialog::canceled, nullptr, nullptr);
        dialog->hide();
        dialog->deleteLater();
    }
}
