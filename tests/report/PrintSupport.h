#pragma once
// A small document for printing tests: pages that say "Strona 1", "Strona 2"
// and so on, and what pdftotext reads back from a PDF file.
#include "platform/report/PrintOutput.h"
#include "tests/support/PdfFiles.h"

#include <string>
#include <vector>

// Prints pages 1 to pageCount through the output, stopping after the last
// page of its range; with cancelAfter > 0 cancels once that page is drawn.
// Returns what Finish returned (false after a cancel).
bool PrintTextPages(PrintOutput& output, int pageCount, int cancelAfter = 0);
// Asks the print dialog through the seam and, when confirmed, prints the
// pages on the chosen settings. False when cancelled or failed.
bool PrintTextPagesThroughDialog(int pageCount, PrinterSettings current = {});
