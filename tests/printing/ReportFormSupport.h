#pragma once
// The main window and the report form as the program creates them, a code
// list put into the grid, and the detail rows read back from built pages.
#include "codes/Main.h"
#include "platform/graphics/RecordingDevice.h"
#include "printing/raport1.h"
#include "platform/report/QRPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Entries of the four code lengths and of goods of variable quantity, with
// correct check digits: i-th code of each kind.
std::string Ean8Entry(int i);
std::string Ean13Entry(int i);
std::string Itf14Entry(int i);
std::string Code18Entry(int i);
std::string VariableQuantityEntry(int i);
// n 13-digit entries.
std::vector<std::string> Ean13Entries(int n);
// The digits of an entry: its text without blanks.
std::string Digits(const std::string& entry);

// One detail row of a page as printed: the running numbers and entries of
// its two columns ("" where a place is empty).
struct PrintedRow {
    std::string leftNumber;
    std::string leftEntry;
    std::string rightNumber;
    std::string rightEntry;
};

class ReportFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the entries into the grid as a generation run would leave them.
    void SetList(const std::vector<std::string>& entries);
    // What the print-options dialog sets before a preview.
    void SetSymbols(bool on);
    // From now on, the type and text the left barcode control has after
    // each need-data call of a run.
    using GivenSymbol = std::pair<TBarCodeType, std::string>;
    const std::vector<GivenSymbol>& WatchLeftSymbol();
    // One run of the report into a new printer object.
    std::unique_ptr<TQRPrinter> Build(int dpi = 96);

    // The detail rows of a page, top to bottom.
    std::vector<PrintedRow> Rows(const TQRPrinter& printer, int page) const;
    // Every text of a page.
    std::vector<std::string> Texts(const TQRPrinter& printer, int page) const;
    // The black rectangles of a page inside a symbol's column (the control's
    // place), for each detail row, and in all.
    std::vector<int> SymbolFillsPerRow(const TQRPrinter& printer, int page, const TQRBarcode* control) const;
    int SymbolFills(const TQRPrinter& printer, int page, const TQRBarcode* control) const;

private:
    // The tops of the detail rows, in pixels, top to bottom.
    std::vector<int> RowTops(const RecordingDevice& device, const TQRPrinter& printer) const;

    std::vector<GivenSymbol> given_;

protected:
    std::unique_ptr<TMainWin> main;
    std::unique_ptr<TQRWin> report;
};
