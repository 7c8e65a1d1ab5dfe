/*
 * Decodes barcodes in an image by running zbarimg on a temporary PNG and reading its standard
 * output. ZbarDecodeAll does the work, and ZbarDecode folds its list into one optional string.
 */
#include "Zbar.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

bool ZbarAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

std::vector<std::string> ZbarDecodeAll(const QImage& image, const std::vector<std::string>& options, int margin)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    // The white border gives the symbol the quiet zone a reader looks for: 100 by 40 pixels with a
    // margin of 10 become 120 by 60.
    QImage framed(image.width() + 2 * margin, image.height() + 2 * margin, QImage::Format_RGB32);
    framed.fill(Qt::white);
    {
        // The painter has to end before the image is saved, hence the block.
        QPainter p(&framed);
        p.drawImage(margin, margin, image);
    }
    const QString path = dir.filePath(QStringLiteral("symbol.png"));
    if (!framed.save(path))
        return {};
    QStringList args{QStringLiteral("--raw"), QStringLiteral("-q")};
    for (const std::string& o : options)
        args << QString::fromStdString(o);
    args << path;
    QProcess process;
    process.start(QStringLiteral("zbarimg"), args);
    // zbarimg also exits with an error code when it finds no symbol, so that case and a failed run
    // both give an empty list.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    std::vector<std::string> found;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            found.push_back(line.trimmed().toStdString());
    return found;
}

std::optional<std::string> ZbarDecode(const QImage& image, const std::vector<std::string>& options, int margin)
{
    const std::vector<std::string> found = ZbarDecodeAll(image, options, margin);
    if (found.empty())
        return std::nullopt;
    // Symbols "A" and "B" come back as "A\nB", in the order zbarimg printed them.
    std::string joined = found.front();
    for (std::size_t i = 1; i < found.size(); ++i)
        joined += "\n" + found[i];
    return joined;
}
