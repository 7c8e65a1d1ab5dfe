#pragma once
// The real main window and report form for the benchmarks, the grid filled
// with 13-digit entries, and the resident memory of the process.
#include "codes/Main.h"
#include "printing/raport1.h"

#include <memory>

struct CodeListForms {
    CodeListForms();
    ~CodeListForms();
    // The list: entries 1 to count.
    void Fill(int count);
    // What the print-options dialog sets before a preview.
    void Symbols(bool on);

    std::unique_ptr<TMainWin> main;
    std::unique_ptr<TQRWin> report;
};

// The forms of the run, made at the first call.
CodeListForms& TheForms();

// Resident memory now, in bytes.
long ResidentBytes();
