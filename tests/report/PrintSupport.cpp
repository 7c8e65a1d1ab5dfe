#include "PrintSupport.h"

#include "platform/report/PrintDialog.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QProcess>

bool PrintTextPages(PrintOutput& output, int pageCount, int cancelAfter)
{
    for (int page = 1; page <= pageCount; ++page) {
        const bool drawn = output.AddPage(page, [page](QPainter& painter) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSize(28);
            painter.setFont(font);
            const QRect paper = painter.viewport();
            painter.drawText(paper.adjusted(paper.width() / 10, paper.height() / 10, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Strona %1").arg(page));
        });
        if (!drawn)
            return false;
        if (cancelAfter > 0 && page == cancelAfter) {
            output.Cancel();
            return false;
        }
        if (output.Complete(page))
            break;
    }
    return output.Finish();
}

bool PrintTextPagesThroughDialog(int pageCount, PrinterSettings current)
{
    PrintDialogRequest request;
    request.settings = std::move(current);
    request.maxPage = pageCount;
    const std::optional<PrinterSettings> chosen = ShowPrintDialog(request, nullptr);
    if (!chosen)
        return false;
    PrintOutput output(*chosen, "Strony");
    return PrintTextPages(output, pageCount);
}

std::vector<std::string> PdfPageTexts(const std::string& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QString::fromStdString(path), QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    std::vector<std::string> pages;
    const QList<QByteArray> parts = pdftotext.readAllStandardOutput().split('\f');
    // pdftotext ends every page with a form feed, the last one included.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        pages.push_back(parts[i].trimmed().toStdString());
    return pages;
}

std::string FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}
