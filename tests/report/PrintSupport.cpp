/*
 * Prints simple numbered pages through a PrintOutput, either one handed in or one made from the
 * settings confirmed in the print dialog. Each page is drawn by a callback, then completed, and
 * Finish closes a run that was neither cancelled nor failed.
 */
#include "PrintSupport.h"

#include "platform/report/PrintDialog.h"

#include <QFont>

bool PrintTextPages(PrintOutput& output, int pageCount, int cancelAfter)
{
    for (int page = 1; page <= pageCount; ++page) {
        const bool drawn = output.AddPage(page, [page](QPainter& painter) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSize(28);
            painter.setFont(font);
            const QRect paper = painter.viewport();
            // Margins of a tenth of the paper keep the text's place the same at any resolution.
            painter.drawText(paper.adjusted(paper.width() / 10, paper.height() / 10, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Strona %1").arg(page));
        });
        if (!drawn)
            return false;
        // The cancel comes before Complete: with cancelAfter 2, page 1 is completed and page 2
        // only drawn.
        if (cancelAfter > 0 && page == cancelAfter) {
            output.Cancel();
            return false;
        }
        // A true result ends the loop early, but Finish still has to run.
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
