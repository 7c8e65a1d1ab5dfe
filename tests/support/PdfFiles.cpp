/*
 * Runs the command line tools pdftotext and pdftoppm on a PDF file and turns what they write into
 * strings, word boxes or an image for a test to compare. The text readers build their arguments
 * and go through PdfToText, whose nullopt they turn into an empty result. Rendering goes by way of
 * a temporary folder instead, and the two file helpers use Qt alone.
 */
#include "PdfFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

// pdftotext's output for the arguments, or nothing when it fails.
std::optional<QByteArray> PdfToText(const QStringList& arguments)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), arguments);
    // waitForFinished is also false when the program cannot start, so a machine without pdftotext
    // gives nothing too, like a run over 30 seconds.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return std::nullopt;
    return pdftotext.readAllStandardOutput();
}

QStringList PageArguments(int page)
{
    return {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
}

} // namespace

std::vector<std::string> PdfPageTexts(const std::string& path)
{
    const auto text = PdfToText({QString::fromStdString(path), QStringLiteral("-")});
    std::vector<std::string> pages;
    if (!text)
        return pages;
    // Two pages "A\fB\f" split into three parts; the loop drops the empty third but keeps a blank
    // page as an empty string, so index 0 stays page 1.
    const QList<QByteArray> parts = text->split('\f');
    // pdftotext ends every page with a form feed, the last one included.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        pages.push_back(parts[i].trimmed().toStdString());
    return pages;
}

std::string PdfAreaText(const std::string& path, int page, int dpi, const QRect& area)
{
    // The -r value sets the scale of the box: at 144 dpi an x of 72 lies half an inch from the
    // left edge.
    auto text = PdfToText(PageArguments(page) + QStringList{
        QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"), QString::number(area.x()),
        QStringLiteral("-y"), QString::number(area.y()), QStringLiteral("-W"), QString::number(area.width()),
        QStringLiteral("-H"), QString::number(area.height()), QString::fromStdString(path), QStringLiteral("-")});
    return text ? text->replace('\f', "").trimmed().toStdString() : std::string();
}

std::vector<PdfWord> PdfPageWords(const std::string& path, int page)
{
    const auto html = PdfToText(PageArguments(page) +
                                QStringList{QStringLiteral("-bbox"), QString::fromStdString(path), QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!html)
        return words;
    static const QRegularExpression word(QString::fromLatin1(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // Groups 1 to 4 are the left, top, right and bottom edges, so they pair up into two corners.
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(*html))) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5).toStdString(), QRectF(topLeft, bottomRight)});
    }
    return words;
}

QImage PdfPageImage(const std::string& path, int page, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    // With -singlefile pdftoppm adds only .png to this stem, no page number, so the name to load
    // is known. The image is in memory before the folder goes at return.
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                    QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                    QString::fromStdString(path), stem});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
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
    // Sorted by name, so a test can compare the list with a fixed one.
    for (const QString& name : QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}
