#pragma once
// A print job handed to a CUPS queue through the CUPS client library, which
// tells whether the scheduler took it and, when it did not, why.
#include "PrinterSettings.h"

#include <string>
#include <utility>
#include <vector>

// The job options that carry the print's choices to CUPS: the copies
// (collated), the paper, the orientation and the sides. The page range is
// not among them: only the pages of the range are drawn into the job.
std::vector<std::pair<std::string, std::string>> CupsJobOptions(const PrinterSettings& settings);

// Sends the PDF file to the queue as one job of that title. Empty when the
// scheduler took the job, else the scheduler's reason.
std::string SubmitCupsJob(const std::string& queue, const std::string& pdfFile, const std::string& title,
                          const PrinterSettings& settings);
