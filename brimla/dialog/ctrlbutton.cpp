/*
 * Draws a button from four pictures and plays the dialog's default-button role itself, because an
 * owner-drawn button has no type bits left to show it. PreSubclassWindow saves the original type
 * before replacing it with BS_OWNERDRAW. From then on isDefault carries the default state:
 * OnSetStyle changes it and OnGetDlgCode reports it to the dialog. Mouse entry and leaving swap
 * the loaded pictures, and both paint paths end in drawTransparent.
 */
#include "brimla/dialog/ctrlbutton.h"

#include "brimla/dialog/fieldhooks.h"
#include "platform/gdi/cdc.h"
#include "platform/win/dialogmanager.h"
#include "platform/win/input.h"

namespace {

// BM_GETSTATE of a button while a press is held (by the Space key; by the mouse).
constexpr UINT kHeldByKey = 0x2C;
// Both held values include BST_FOCUS (0x08), so pictureForPaint must test for them before it tests
// the focus bit.
constexpr UINT kHeldByMouse = 0x6C;

bool loaded(const CBitmap& bitmap) { return bitmap.m_hObject != nullptr; }

// Answers 0 for no window, so callers can test the bits without a null check.
UINT dialogCodeOf(CWnd* window) {
  return window == nullptr ? 0u : static_cast<UINT>(window->SendMessage(WM_GETDLGCODE));
}

// Replaces the type bits and keeps the other low style bits. For a CtrlButton the message arrives
// in OnSetStyle, which turns the type into isDefault.
void restyle(CWnd* button, DWORD type) {
  const DWORD low = button->GetStyle() & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK);
  button->SendMessage(BM_SETSTYLE, low | type, TRUE);
}

}  // namespace

IMPLEMENT_DYNAMIC(CtrlButton, CImageButtonWithStyle)

BEGIN_MESSAGE_MAP(CtrlButton, CImageButtonWithStyle)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_PAINT()
ON_WM_DRAWITEM()
ON_WM_ENABLE()
END_MESSAGE_MAP()

CtrlButton::CtrlButton() {
  SetType(CT_BUTTON);
  SetBitmaps(229, 251, 230, 250);
}

CtrlButton::~CtrlButton() = default;

void CtrlButton::SetBitmaps(UINT normal, UINT pressed, UINT hover, UINT disabled) {
  // The ids are kept because hovering reloads the pictures from them.
  normalBitmap = normal;
  pressedBitmap = pressed;
  hoverBitmap = hover;
  disabledBitmap = disabled;
  LoadBitmaps(normal, pressed, hover, disabled);
}

void CtrlButton::setCanBeDefault(BOOL allowed) {
  canBeDefault = allowed;
  if (allowed || !isDefault) return;
  // With the type bits cleared the style reads as BS_PUSHBUTTON (0), which makes OnSetStyle clear
  // isDefault.
  SendMessage(BM_SETSTYLE, GetStyle() & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK), TRUE);
  CWnd* dialog = GetParent();
  if (dialog == nullptr) return;
  const auto answer = static_cast<DWORD>(dialog->SendMessage(DM_GETDEFID));
  // The low word is a control id only when the high word is DC_HASDEFID.
  if (HIWORD(answer) == DC_HASDEFID) dialog->SendMessage(DM_SETDEFID, LOWORD(answer));
}

void CtrlButton::updateDefaultButton(CWnd* dialog, UINT newId) {
  const auto answer = static_cast<DWORD>(dialog->SendMessage(DM_GETDEFID));
  if (HIWORD(answer) == DC_HASDEFID) {
    CWnd* old = dialog->GetDlgItem(LOWORD(answer));
    // The old default is demoted before the focus is examined. If it also has the focus, focusCode
    // below then shows it as not default, and the last step promotes it again.
    if ((dialogCodeOf(old) & DLGC_DEFPUSHBUTTON) != 0) restyle(old, BS_PUSHBUTTON);
  }
  dialog->SendMessage(DM_SETDEFID, newId);
  CWnd* chosen = dialog->GetDlgItem(static_cast<int>(newId));
  CWnd* focus = CWnd::GetFocus();
  const UINT focusCode = dialogCodeOf(focus);
  // When the focus is not on a push button, the chosen button shows as default. Otherwise the
  // focused button does, although the dialog's stored id is still newId.
  if ((focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) {
    if ((dialogCodeOf(chosen) & DLGC_UNDEFPUSHBUTTON) != 0) restyle(chosen, BS_DEFPUSHBUTTON);
    return;
  }
  // focus cannot be null here: a null window gives code 0 and has already returned above.
  if (chosen != nullptr && chosen->m_hWnd != focus->m_hWnd && (dialogCodeOf(chosen) & DLGC_DEFPUSHBUTTON) != 0) {
    restyle(chosen, BS_PUSHBUTTON);
  }
  if ((focusCode & DLGC_UNDEFPUSHBUTTON) != 0) restyle(focus, BS_DEFPUSHBUTTON);
}

CWnd* CtrlButton::GetWnd() { return this; }

void CtrlButton::SetFocus() { CWnd::SetFocus(); }

void CtrlButton::PreSubclassWindow() {
  // Must be read before ModifyStyle below overwrites the type bits.
  buttonStyle = static_cast<std::int32_t>(GetStyle() & BS_TYPEMASK);
  if (buttonStyle == BS_DEFPUSHBUTTON) {
    canBeDefault = 1;
    isDefault = 1;
    buttonStyle = BS_PUSHBUTTON;
  } else if (buttonStyle == BS_PUSHBUTTON) {
    canBeDefault = 1;
  }
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CImageButtonWithStyle::PreSubclassWindow();
}

void CtrlButton::OnSetFocus(CWnd* oldWindow) {
  CImageButtonWithStyle::OnSetFocus(oldWindow);
  readOnly = IsWindowEnabled() ? 0 : 1;
  if (CWnd* parent = GetParent()) fieldHooks().refreshToolbar(parent);
}

void CtrlButton::OnKillFocus(CWnd* newWindow) { CImageButtonWithStyle::OnKillFocus(newWindow); }

UINT CtrlButton::OnGetDlgCode() {
  UINT code = CImageButtonWithStyle::OnGetDlgCode();
  switch (buttonStyle) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      code |= DLGC_BUTTON;
      break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      code |= DLGC_RADIOBUTTON;
      break;
    case BS_GROUPBOX:
      // Assigned, not added: a group box drops the button codes that the base class answered.
      code = DLGC_STATIC;
      break;
    default:
      break;
  }
  // Reports one of the two bits, which is what updateDefaultButton reads to decide whether to
  // restyle a button.
  if (canBeDefault || isDefault) code |= isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
  return code;
}

LRESULT CtrlButton::OnSetStyle(WPARAM style, LPARAM redraw) {
  const DWORD newType = static_cast<DWORD>(style) & BS_TYPEMASK;
  if (newType == BS_DEFPUSHBUTTON && canBeDefault) isDefault = 1;
  if (newType == BS_PUSHBUTTON) isDefault = 0;
  // The requested type is not passed on: a style ending in 1 (BS_DEFPUSHBUTTON) goes out ending in
  // 0xB (BS_OWNERDRAW), so the button stays owner-drawn.
  return DefWindowProc(BM_SETSTYLE, (style & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, redraw);
}

void CtrlButton::OnMouseMove(UINT flags, CPoint point) {
  // Runs once per entry, not on each move. TME_LEAVE is used up by a single WM_MOUSELEAVE, so it
  // is requested again after OnMouseLeave has cleared hovering.
  if (!hovering) {
    LoadBitmaps(hoverBitmap, pressedBitmap, hoverBitmap, disabledBitmap);
    Invalidate();
    hovering = 1;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
  }
  CImageButtonWithStyle::OnMouseMove(flags, point);
}

void CtrlButton::OnMouseLeave() {
  LoadBitmaps(normalBitmap, pressedBitmap, hoverBitmap, disabledBitmap);
  hovering = 0;
  Invalidate();
}

CBitmap* CtrlButton::pictureForPaint() {
  if (!IsWindowEnabled() && loaded(m_bitmapDisabled)) return &m_bitmapDisabled;
  const auto state = static_cast<UINT>(SendMessage(BM_GETSTATE));
  if (state == kHeldByKey || state == kHeldByMouse) return &m_bitmapSel;
  // The focus slot was loaded with the hover picture, so a focused button looks hovered even
  // without the mouse.
  if ((state & BST_FOCUS) != 0) return &m_bitmapFocus;
  return &m_bitmap;
}

void CtrlButton::OnPaint() {
  CWnd* parent = GetParent();
  if (parent != nullptr && parent->IsIconic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  drawTransparent(dc.m_hDC, pictureForPaint());
}

void CtrlButton::DrawItem(LPDRAWITEMSTRUCT item) { drawTransparent(item->hDC, PictureForState(item->itemState)); }

void CtrlButton::OnDrawItem(int, LPDRAWITEMSTRUCT item) { DrawItem(item); }

void CtrlButton::OnEnable(BOOL enable) {
  CImageButtonWithStyle::OnEnable(enable);
  // Without this test, the SW_SHOW below would reveal a button that was hidden on purpose.
  if ((GetStyle() & WS_VISIBLE) == 0) return;
  // Hiding exposes the parent's area, so the background is repainted; drawTransparent does not
  // erase what lay under the see-through pixels.
  ShowWindow(SW_HIDE);
  ShowWindow(SW_SHOW);
}

void CtrlButton::drawTransparent(HDC target, CBitmap* picture) {
  BITMAP info{};
  if (target == nullptr || !loaded(*picture) || picture->GetBitmap(&info) == 0) return;
  HDC memory = ::CreateCompatibleDC(target);
  if (memory == nullptr) return;
  // The earlier object is selected back before the DC is deleted, so the button's own bitmap is
  // free for later painting or reloading.
  HGDIOBJ previous = ::SelectObject(memory, picture->m_hObject);
  ::TransparentBlt(target, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, info.bmWidth, info.bmHeight,
                   transparentColour);
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
}
