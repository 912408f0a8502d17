#include "brimla/grid/memdc.h"

// Pending: the off-screen bitmap and the copy back; until then drawing goes nowhere.
CMemDC::CMemDC(CDC* targetDC, const CRect* area) : target(targetDC) {
  if (area != nullptr) rect = *area;
}

CMemDC::~CMemDC() = default;
