#include "Main.h"

TMainWin* MainWin = nullptr;

TMainWin::TMainWin(TComponent* owner) : TForm(owner) {}
