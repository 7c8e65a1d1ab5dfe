/*
 * Builds both forms, publishes them through the globals MainWin and QRWin, and fills the grid with
 * consecutive codes for the benchmarks to print or save.
 */
#include "CodeListForms.h"

#include <unistd.h>

#include <cstdio>
#include <string>

CodeListForms::CodeListForms()
{
    main = std::make_unique<TMainWin>(nullptr);
    MainWin = main.get();
    report = std::make_unique<TQRWin>(nullptr);
    QRWin = report.get();
}

CodeListForms::~CodeListForms()
{
    // The body runs before the members are destroyed, so neither global is left pointing at a
    // freed form.
    QRWin = nullptr;
    MainWin = nullptr;
}

void CodeListForms::Fill(int count)
{
    TStringGrid* grid = main->ListaKodow;
    grid->SetRowCount(count + 1);
    // 13-digit codes from 590 000000000 on; the check digit does not change
    // what a row costs.
    for (int i = 1; i <= count; ++i) {
        std::string body = std::to_string(i - 1);
        // Pads to nine digits: row 1 gets 000000000, row 100001 gets 000100000. A longer number
        // would make the unsigned pad length wrap.
        body = std::string(9 - body.size(), '0') + body;
        grid->SetCells(0, i, "590 " + body + " " + char('0' + i % 10));
    }
}

void CodeListForms::Symbols(bool on)
{
    report->EanBC1->SetEnabled(on);
    report->EanBC2->SetEnabled(on);
    report->DB1->SetHeight(on ? 64 : 24);
}

CodeListForms& TheForms()
{
    static CodeListForms forms;
    return forms;
}

long ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        // Both fields count pages; unless both parse, the result is 0 bytes.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}
