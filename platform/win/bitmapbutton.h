// MFC's CBitmapButton: an owner-drawn push button (BS_OWNERDRAW, which the creator gives it) that shows one
// of four bitmaps by its state instead of drawing a face and a text.
//
//   - LoadBitmaps loads the pictures through the resource chain (platform/win/resources.h): the normal one is
//     required, the selected (pressed), focus and disabled ones are optional (0 or null: none). It frees the
//     pictures loaded before, and answers FALSE when the normal picture, or a selected picture that was
//     asked for, is missing; the pictures that did load stay loaded.
//   - DrawItem (the button's WM_DRAWITEM, reflected from its parent) copies at the item rectangle's top-left
//     corner the selected picture for ODS_SELECTED, else the focus picture for ODS_FOCUS, else the disabled
//     picture for ODS_DISABLED, each only when loaded; otherwise the normal one.
//   - SizeToContent sizes the window to the normal picture; AutoLoad subclasses a dialog's button and loads
//     the pictures named by its caption with "U", "D", "F" and "X" appended (normal, selected, focus,
//     disabled), then sizes it.
//
// The object owns its four bitmaps. Window thread only.
#pragma once

#include "platform/gdi/cgdiobject.h"
#include "platform/win/button.h"

class CBitmapButton : public CButton {
  DECLARE_DYNAMIC(CBitmapButton)

 public:
  CBitmapButton() = default;
  ~CBitmapButton() override;

  BOOL LoadBitmaps(LPCSTR normal, LPCSTR selected = nullptr, LPCSTR focus = nullptr, LPCSTR disabled = nullptr);
  BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);
  // Sizes the window to the normal picture (nothing without one).
  void SizeToContent();
  // Subclasses the parent's control `id` and loads the pictures its caption names; FALSE when the control
  // is missing or the normal or selected picture is.
  BOOL AutoLoad(UINT id, CWnd* parent);

  void DrawItem(LPDRAWITEMSTRUCT item) override;

  CBitmap m_bitmap;
  CBitmap m_bitmapSel;
  CBitmap m_bitmapFocus;
  CBitmap m_bitmapDisabled;

 protected:
  // The picture DrawItem shows for an item state: a loaded bitmap, never null.
  CBitmap* PictureForState(UINT itemState);
};
