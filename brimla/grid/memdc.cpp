/*
 * Paints into a bitmap the size of the area, with the target's mapping copied so callers draw in
 * the same logical coordinates, and copies it across at the end; printing borrows the target's
 * handles instead.
 */
#include "brimla/grid/memdc.h"

#include "platform/gdi/bitmaps.h"

CMemDC::CMemDC(CDC* targetDC, const CRect* area) : target(targetDC), offScreen(!targetDC->IsPrinting()) {
  if (area != nullptr) {
    rect = *area;
  } else {
    target->GetClipBox(&rect);
  }
  if (offScreen) {
    CreateCompatibleDC(target);
    target->LPtoDP(&rect);
    bitmap.CreateCompatibleBitmap(target, rect.Width(), rect.Height());
    oldBitmap = SelectObject(&bitmap);
    SetMapMode(target->GetMapMode());
    SetWindowExt(target->GetWindowExt());
    SetViewportExt(target->GetViewportExt());
    target->DPtoLP(&rect);
    SetWindowOrg(rect.left, rect.top);
  } else {
    m_bPrinting = TRUE;
    m_hDC = target->m_hDC;
    m_hAttribDC = target->m_hAttribDC;
  }
  FillSolidRect(rect, target->GetBkColor());
}

CMemDC::~CMemDC() {
  if (offScreen) {
    target->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), this, rect.left, rect.top, SRCCOPY);
    if (oldBitmap != nullptr) SelectObject(oldBitmap);
  } else {
    // The handles belong to the target, so they are cleared before the base destructor could
    // delete them.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
}
