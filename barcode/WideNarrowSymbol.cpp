#include "barqr3.h"

void TQRBarcode::DrawWideNarrowElement(SymbolFrame&, bool, bool) {}
void TQRBarcode::Interleaved2Of5Pattern(char) {}
void TQRBarcode::DrawDigitPair(SymbolFrame&, char, char) {}
bool TQRBarcode::FitInterleaved2Of5(SymbolFrame&, int, int, int) { return false; }
void TQRBarcode::DrawInterleaved2Of5(std::string, TCanvas*, SymbolFrame&) {}
void TQRBarcode::DrawITF14(std::string, TCanvas*, SymbolFrame& f) { DrawOutline(f); }
