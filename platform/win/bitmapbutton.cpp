// CBitmapButton.
#include "platform/win/bitmapbutton.h"

#include <string>

#include "platform/gdi/cdc.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {

bool loaded(const CBitmap& bitmap) { return bitmap.m_hObject != nullptr; }

// Loads a named picture when one is asked for; false when one was asked for and is missing.
bool loadOptional(CBitmap& bitmap, LPCSTR name) {
  bitmap.DeleteObject();
  return name == nullptr || bitmap.LoadBitmap(name) != FALSE;
}

}  // namespace

CBitmapButton::~CBitmapButton() = default;

BOOL CBitmapButton::LoadBitmaps(LPCSTR normal, LPCSTR selected, LPCSTR focus, LPCSTR disabled) {
  m_bitmap.DeleteObject();
  const bool normalLoaded = normal != nullptr && m_bitmap.LoadBitmap(normal) != FALSE;
  const bool selectedLoaded = loadOptional(m_bitmapSel, selected);
  loadOptional(m_bitmapFocus, focus);
  loadOptional(m_bitmapDisabled, disabled);
  return normalLoaded && selectedLoaded ? TRUE : FALSE;
}

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
  auto name = [](UINT id) { return id == 0 ? nullptr : MAKEINTRESOURCE(id); };
  return LoadBitmaps(name(normal), name(selected), name(focus), name(disabled));
}

void CBitmapButton::SizeToContent() {
  BITMAP info{};
  if (!loaded(m_bitmap) || m_bitmap.GetBitmap(&info) == 0) return;
  SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
  if (parent == nullptr || !SubclassDlgItem(id, parent)) return FALSE;
  CString caption;
  GetWindowText(caption);
  const std::string base(caption.GetString());
  const BOOL result =
      LoadBitmaps((base + "U").c_str(), (base + "D").c_str(), (base + "F").c_str(), (base + "X").c_str());
  // The focus and disabled pictures are optional: a missing one just stays empty.
  SizeToContent();
  return result;
}

CBitmap* CBitmapButton::PictureForState(UINT itemState) {
  if ((itemState & ODS_SELECTED) != 0 && loaded(m_bitmapSel)) return &m_bitmapSel;
  if ((itemState & ODS_FOCUS) != 0 && loaded(m_bitmapFocus)) return &m_bitmapFocus;
  if ((itemState & ODS_DISABLED) != 0 && loaded(m_bitmapDisabled)) return &m_bitmapDisabled;
  return &m_bitmap;
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CBitmap* picture = PictureForState(item->itemState);
  BITMAP info{};
  if (!loaded(*picture) || picture->GetBitmap(&info) == 0) return;
  CDC* target = CDC::FromHandle(item->hDC);
  CDC memory;
  if (!memory.CreateCompatibleDC(target)) return;
  CBitmap* previous = memory.SelectObject(picture);
  target->BitBlt(item->rcItem.left, item->rcItem.top, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(previous);
}
