#include "QuickRep.h"

TQuickRep::TQuickRep(TComponent* owner) : TCustomControl(owner) {}

TQuickRep::~TQuickRep() = default;
