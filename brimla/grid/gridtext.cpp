// The grid's text save and load.
#include "brimla/grid/gridctrl.h"

// Every body below is pending: each answers FALSE and touches neither the file nor the grid.

BOOL CGridCtrl::Save(const char*, char) { return FALSE; }

BOOL CGridCtrl::Load(const char*, char) { return FALSE; }
