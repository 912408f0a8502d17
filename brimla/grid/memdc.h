// CMemDC: an off-screen device context for one paint: drawing goes to a compatible bitmap of the rectangle
// (the target's clip box unless given), filled with the target's background colour first, and is copied to
// the target at the rectangle when the object goes. For a printing target it shares the target's handles and
// draws straight through. Stack-only, one paint; the target must outlive it. Threads: the painting thread.
#pragma once

#include "platform/core/geometry.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/cgdiobject.h"

class CMemDC : public CDC {
 public:
  explicit CMemDC(CDC* target, const CRect* rect = nullptr);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

 private:
  CBitmap bitmap;
  CBitmap* oldBitmap = nullptr;
  CDC* target = nullptr;
  CRect rect;
  BOOL offScreen = FALSE;
};
