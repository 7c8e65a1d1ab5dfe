#include "Grids.h"

// Placeholder until the grid lands.
class TStringGrid::Impl {};
TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner) {}
TStringGrid::~TStringGrid() = default;
void TStringGrid::Paint() {}
void TStringGrid::KeyDown(int& key, TShiftState shift) { TCustomControl::KeyDown(key, shift); }
void TStringGrid::MouseDown(TMouseButton b, TShiftState s, int x, int y) { TCustomControl::MouseDown(b, s, x, y); }
void TStringGrid::MouseMove(TShiftState s, int x, int y) { TCustomControl::MouseMove(s, x, y); }
void RegisterGridControls() {}
