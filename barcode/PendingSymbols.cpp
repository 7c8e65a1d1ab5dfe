// Symbol routines whose families are not in yet: they draw nothing until
// their own files take over.
#include "barqr3.h"

void TQRBarcode::DrawCode39(std::string, TCanvas*, SymbolFrame&) {}
void TQRBarcode::Code39Pattern(char) {}
void TQRBarcode::DrawCode39Char(SymbolFrame&, char) {}
bool TQRBarcode::FitCode39(SymbolFrame&, int, int, int) { return false; }
void TQRBarcode::DrawCode128(std::string, TCanvas*, SymbolFrame&, bool) {}
void TQRBarcode::DrawPostNet(std::string, TCanvas*, SymbolFrame&, int) {}
void TQRBarcode::DrawPostNetDigit(SymbolFrame&, char) {}
void TQRBarcode::PostNetPattern(char) {}
void TQRBarcode::DrawPostNetBar(SymbolFrame&, bool, bool) {}
void TQRBarcode::DrawFIM(char, TCanvas*, SymbolFrame&) {}
void TQRBarcode::DrawFIMPattern(SymbolFrame&, char) {}
void TQRBarcode::FIMPattern(char) {}
void TQRBarcode::DrawFIMBar(SymbolFrame&, bool) {}
