#include "barqr3.h"

void TQRBarcode::DrawEAN(std::string, TCanvas*, SymbolFrame& f) { DrawOutline(f); }
void TQRBarcode::DrawEANModule(SymbolFrame&, bool, bool) {}
void TQRBarcode::EANParity(char) {}
void TQRBarcode::EANDigitPattern(char, std::uint8_t) {}
void TQRBarcode::DrawEANDigit(SymbolFrame&, char, int) {}
