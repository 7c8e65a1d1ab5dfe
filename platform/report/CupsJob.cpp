/*
 * Submits a PDF file to a print queue and reports the outcome as text. SubmitCupsJob gets name and
 * value pairs from CupsJobOptions, copies them into the option array CUPS expects and sends the
 * file. The scheduler is probed only after a failed submission, to choose between the two forms of
 * the error message.
 */
#include "CupsJob.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>

namespace {

// Whether the scheduler answers at all, which tells a server that is down
// from one that refused the job.
bool SchedulerReachable()
{
    // Waits at most 5000 milliseconds, so a server that does not answer cannot hold the caller for
    // long.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

} // namespace

std::vector<std::pair<std::string, std::string>> CupsJobOptions(const PrinterSettings& settings)
{
    std::vector<std::pair<std::string, std::string>> options;
    // Zero or a negative count is sent as one copy.
    const int copies = std::max(1, settings.copies);
    options.emplace_back("copies", std::to_string(copies));
    if (copies > 1)
        options.emplace_back("multiple-document-handling", "separate-documents-collated-copies");
    // The paper by its size, in hundredths of a millimetre, portrait.
    const QSizeF mm = settings.paperSize.size(QPageSize::Millimeter);
    // The smaller side is taken as the width whichever way the size is defined: A4 gives 21000 by
    // 29700. Rounding matters because a product just below a whole number would be truncated to
    // one hundredth less.
    const int width = int(std::lround(std::min(mm.width(), mm.height()) * 100));
    const int length = int(std::lround(std::max(mm.width(), mm.height()) * 100));
    if (const pwg_media_t* media = pwgMediaForSize(width, length))
        options.emplace_back("media", media->pwg);
    const bool landscape = settings.orientation == QPageLayout::Landscape;
    // These are the IPP orientation values: 3 is portrait, 4 is landscape.
    options.emplace_back("orientation-requested", landscape ? "4" : "3");
    switch (settings.duplex) {
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    case QPrinter::DuplexAuto:
        // Both sides, turned so that the pages read the same way up.
        options.emplace_back("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    }
    return options;
}

std::string SubmitCupsJob(const std::string& queue, const std::string& pdfFile, const std::string& title,
                          const PrinterSettings& settings)
{
    // A null array with a count of zero is the empty start; cupsAddOption allocates or grows the
    // array and returns the new count, so both must be carried from call to call.
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : CupsJobOptions(settings))
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdfFile.c_str(),
                                   title.empty() ? nullptr : title.c_str(), count, options);
    // Freed before the result is examined, so success and failure both release the array.
    cupsFreeOptions(count, options);
    if (job > 0)
        return {};
    const char* text = cupsLastErrorString();
    // Copied before the probe, since a further CUPS call may replace the library's last error.
    const std::string reason = text && *text ? text : "the job was refused";
    if (!SchedulerReachable())
        return std::string("the print server ") + cupsServer() + " cannot be reached (" + reason + ")";
    return reason;
}
