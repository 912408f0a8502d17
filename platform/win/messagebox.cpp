/*
 * Builds a message box as a modal dialog made in memory. MessageBox() turns the type into a row of
 * buttons, layOut() measures the text and fills a dialog template in dialog units, and
 * MessageBoxDialog runs it, paints the icon and translates clicks, Escape and the close box into
 * an answer. All of them share one Layout, which owns the strings the template points to and
 * therefore has to stay in place until DoModal() returns. The icons are drawn with GDI shapes at a
 * fixed pixel size.
 */
#include "platform/win/messagebox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/cdc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/cursor.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/paint.h"

namespace {

using platform::DialogControl;
using platform::DialogTemplate;

struct ButtonKind {
  int id;
  const char* text;
};

constexpr ButtonKind kOk{IDOK, "OK"};
constexpr ButtonKind kCancel{IDCANCEL, "Cancel"};
constexpr ButtonKind kAbort{IDABORT, "&Abort"};
constexpr ButtonKind kRetry{IDRETRY, "&Retry"};
constexpr ButtonKind kIgnore{IDIGNORE, "&Ignore"};
constexpr ButtonKind kYes{IDYES, "&Yes"};
constexpr ButtonKind kNo{IDNO, "&No"};

// The buttons of a type, in order; empty for an unknown type.
std::vector<ButtonKind> buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {kOk};
    case MB_OKCANCEL:
      return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
      return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
      return {kYes, kNo, kCancel};
    case MB_YESNO:
      return {kYes, kNo};
    case MB_RETRYCANCEL:
      return {kRetry, kCancel};
    default:
      return {};
  }
}

// MB_DEFBUTTON1..4 as an index; the first button when the type has fewer.
UINT defaultButtonIndex(UINT type, std::size_t count) {
  // The default button is coded in bits 8 to 11: MB_DEFBUTTON2 is 0x100 and gives 1. Combined with
  // MB_OK, which has one button, that falls back to 0.
  const UINT index = (type & MB_DEFMASK) >> 8;
  return index < count ? index : 0;
}

// Dialog units of the layout.
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 6;
constexpr int kIconPixels = 32;

// The pixels a text needs in the box's font, wrapped to `maxWidth` pixels.
SIZE measureText(HFONT font, const std::string& text, int maxWidth) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT rect{0, 0, maxWidth, 0};
  // DT_CALCRECT draws nothing and only adjusts the rectangle. DT_NOPREFIX measures an ampersand as
  // a character, in line with SS_NOPREFIX on the text control.
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect,
           DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

short unitsX(int pixels, platform::DialogBaseUnits base) {
  // A horizontal unit is a quarter of the base width. The division rounds up so the control never
  // comes out too small: 32 pixels at a base width of 6 give (128 + 5) / 6 = 22 units, which is 33
  // pixels.
  return static_cast<short>((pixels * 4 + base.cx - 1) / std::max(1, base.cx));
}
short unitsY(int pixels, platform::DialogBaseUnits base) {
  // A vertical unit is an eighth of the base height, rounded up in the same way.
  return static_cast<short>((pixels * 8 + base.cy - 1) / std::max(1, base.cy));
}

// The box's template and the storage its pointers use.
struct Layout {
  // The template keeps pointers to the characters of these two strings. Changing them, or copying
  // or moving the Layout, after layOut() would leave those pointers stale.
  std::string caption;
  std::string text;
  std::vector<ButtonKind> buttons;
  std::vector<DialogControl> controls;
  DialogTemplate dialogTemplate{};
  RECT iconUnits{};  // empty without an icon
};

void layOut(Layout& layout, UINT type) {
  DialogTemplate& t = layout.dialogTemplate;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.caption = layout.caption.c_str();
  // The font is made from the template so that measuring uses the one the dialog is described
  // with. It serves only the two measurements and is deleted after them.
  HFONT font = platform::createTemplateFont(t);
  const platform::DialogBaseUnits base = platform::measureDialogBaseUnits(font);
  const SIZE textSize = measureText(font, layout.text, GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
  DeleteObject(font);

  const bool hasIcon = (type & MB_ICONMASK) != 0;
  const short iconWidth = hasIcon ? unitsX(kIconPixels, base) : 0;
  const short iconHeight = hasIcon ? unitsY(kIconPixels, base) : 0;
  const short textX = hasIcon ? static_cast<short>(kMargin + iconWidth + kMargin) : kMargin;
  // The extra unit is slack, so the control does not wrap a line that just fitted when it was
  // measured.
  const short textWidth = static_cast<short>(unitsX(textSize.cx, base) + 1);
  // At least 8 units, the height of one line, so an empty text still takes up a line.
  const short textHeight = std::max<short>(unitsY(textSize.cy, base), 8);
  // A text lower than the icon is centred on it: 8 units beside an icon of 20 start at 7 + 6 = 13.
  const short textY = textHeight < iconHeight ? static_cast<short>(kMargin + (iconHeight - textHeight) / 2) : kMargin;
  const short bodyHeight = std::max(textHeight, iconHeight);
  const auto count = static_cast<short>(layout.buttons.size());
  // Three buttons take 3 * 50 + 2 * 6 = 162 units. The caller has already turned away types
  // without buttons, so the count is at least 1.
  const short rowWidth = static_cast<short>(count * kButtonWidth + (count - 1) * kButtonGap);
  const short width =
      std::max<short>(static_cast<short>(textX + textWidth + kMargin), static_cast<short>(rowWidth + 2 * kMargin));
  const short buttonY = static_cast<short>(kMargin + bodyHeight + kMargin);

  if (hasIcon) layout.iconUnits = RECT{kMargin, kMargin, kMargin + iconWidth, kMargin + iconHeight};
  layout.controls.push_back(
      platform::lText(layout.text.c_str(), IDC_MESSAGEBOX_TEXT, {textX, textY, textWidth, textHeight}, SS_NOPREFIX));
  const UINT defaultIndex = defaultButtonIndex(type, layout.buttons.size());
  // Centres the row: two buttons take 106 units, so in a box 200 wide they start at 47 and 103.
  auto x = static_cast<short>((width - rowWidth) / 2);
  for (short i = 0; i < count; ++i) {
    const ButtonKind& kind = layout.buttons[i];
    const platform::ControlPlace at{x, buttonY, kButtonWidth, kButtonHeight};
    // WS_GROUP on the first button starts a new group, so the arrow keys move among the buttons
    // and not to the text.
    const DWORD group = i == 0 ? WS_GROUP : 0;
    layout.controls.push_back(static_cast<UINT>(i) == defaultIndex
                                  ? platform::defPushButton(kind.text, kind.id, at, group)
                                  : platform::pushButton(kind.text, kind.id, at, group));
    x = static_cast<short>(x + kButtonWidth + kButtonGap);
  }
  t.cx = width;
  t.cy = static_cast<short>(buttonY + kButtonHeight + kMargin);
  // Assigned last, once all the controls have been added to the vector.
  t.controls = layout.controls;
}

// The classic icons

void drawWithBrush(HDC dc, COLORREF fill, COLORREF edge, auto shape) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  shape();
  // The old objects go back in before the new ones are deleted, since GDI objects must not be
  // deleted while selected into a device context.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void drawGlyph(HDC dc, const RECT& area, const char* glyph, COLORREF colour) {
  // A negative height asks for the character height rather than the cell height. An area 32 pixels
  // high gives -21.
  HFONT font = CreateFont(-(area.bottom - area.top) * 2 / 3, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0,
                          0, 0, "Times New Roman");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT rect = area;
  // DT_VCENTER only takes effect together with DT_SINGLELINE.
  DrawText(dc, glyph, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
}

void drawStop(HDC dc, const RECT& r) {
  drawWithBrush(dc, RGB(255, 0, 0), RGB(128, 0, 0), [&] { Ellipse(dc, r.left, r.top, r.right, r.bottom); });
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  // The white cross keeps three tenths away from the edges: in 32 pixels it runs from 9 to 23.
  const int inset = (r.right - r.left) * 3 / 10;
  MoveToEx(dc, r.left + inset, r.top + inset, nullptr);
  LineTo(dc, r.right - inset, r.bottom - inset);
  MoveToEx(dc, r.right - inset, r.top + inset, nullptr);
  LineTo(dc, r.left + inset, r.bottom - inset);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void drawBalloon(HDC dc, const RECT& r, const char* glyph, COLORREF glyphColour) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  drawWithBrush(dc, RGB(255, 255, 255), RGB(0, 0, 0), [&] {
    const POINT tail[] = {
        {r.left + w / 4, r.top + h * 3 / 4}, {r.left + w / 6, r.bottom - 1}, {r.left + w / 2, r.top + h * 3 / 4}};
    // The tail is drawn first, and the ellipse then covers its upper edge, so the two look like
    // one outline. At 32 pixels the tail starts at 24 and the ellipse ends at 26.
    Polygon(dc, tail, 3);
    Ellipse(dc, r.left, r.top, r.right, r.top + h * 5 / 6);
  });
  drawGlyph(dc, RECT{r.left, r.top, r.right, r.top + h * 5 / 6}, glyph, glyphColour);
}

void drawWarning(HDC dc, const RECT& r) {
  drawWithBrush(dc, RGB(255, 255, 0), RGB(0, 0, 0), [&] {
    const POINT triangle[] = {{(r.left + r.right) / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Polygon(dc, triangle, 3);
  });
  // The mark's area starts a fifth of the way down, which moves it towards the wide part of the
  // triangle.
  drawGlyph(dc, RECT{r.left, r.top + (r.bottom - r.top) / 5, r.right, r.bottom}, "!", RGB(0, 0, 0));
}

void drawIcon(HDC dc, const RECT& r, UINT icon) {
  switch (icon) {
    case MB_ICONHAND:
      drawStop(dc, r);
      break;
    case MB_ICONQUESTION:
      drawBalloon(dc, r, "?", RGB(0, 0, 255));
      break;
    case MB_ICONEXCLAMATION:
      drawWarning(dc, r);
      break;
    // Takes MB_ICONINFORMATION and any other icon value. No icon at all never gets here, as
    // OnPaint() returns first.
    default:
      drawBalloon(dc, r, "i", RGB(0, 0, 255));
      break;
  }
}

// The box

class MessageBoxDialog : public CDialog {
 public:
  MessageBoxDialog(Layout& layout, UINT type, HWND owner) : layout_(layout), type_(type) {
    m_pParentWnd = owner != nullptr ? CWnd::FromHandle(owner) : nullptr;
    // The template is handed over by address and belongs to the caller's Layout, which outlives
    // this dialog.
    InitModalIndirect(&layout.dialogTemplate, m_pParentWnd);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // A type such as MB_YESNO has no answer for closing, so Close is greyed in the system menu and
    // the user has to press a button.
    if (cancelAnswer() == 0) {
      if (CMenu* menu = GetSystemMenu(FALSE)) menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    const UINT defaultIndex = defaultButtonIndex(type_, layout_.buttons.size());
    GotoDlgCtrl(GetDlgItem(layout_.buttons[defaultIndex].id));
    MessageBeep(type_ & MB_ICONMASK);
    // FALSE tells the dialog manager that the focus has been set; TRUE would move it back to the
    // first control.
    return FALSE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    // Escape and the close box arrive as IDCANCEL even when there is no such button. With MB_OK
    // the box then ends with IDOK; with MB_YESNO the command is swallowed, so the base class
    // cannot end the dialog with an answer the type does not offer.
    if (id == IDCANCEL) {
      if (const int answer = cancelAnswer(); answer != 0) EndDialog(answer);
      return TRUE;
    }
    if (isButton(id)) {
      EndDialog(id);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnPaint() {
    // Constructed before the test for an icon, because the paint DC is what validates the window.
    CPaintDC dc(this);
    if (IsRectEmpty(&layout_.iconUnits)) return;
    RECT icon = layout_.iconUnits;
    MapDialogRect(&icon);
    // Mapping the rounded-up units back may give 33 pixels, so only the position is taken from
    // them and the size is set to exactly 32.
    icon.right = icon.left + kIconPixels;
    icon.bottom = icon.top + kIconPixels;
    drawIcon(dc.m_hDC, icon, type_ & MB_ICONMASK);
  }
  DECLARE_MESSAGE_MAP()

 private:
  // What Escape and the close box answer: IDCANCEL with a Cancel button, IDOK for OK alone, else 0.
  int cancelAnswer() const {
    if (isButton(IDCANCEL)) return IDCANCEL;
    if ((type_ & MB_TYPEMASK) == MB_OK) return IDOK;
    return 0;
  }
  // Tells whether the type offers this id, so that a click from anything else goes to the base
  // class.
  bool isButton(int id) const {
    return std::any_of(layout_.buttons.begin(), layout_.buttons.end(),
                       [id](const ButtonKind& b) { return b.id == id; });
  }

  Layout& layout_;
  UINT type_;
};

BEGIN_MESSAGE_MAP(MessageBoxDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  Layout layout;
  layout.buttons = buttonsOf(type);
  if (layout.buttons.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A null caption becomes "Error", while an empty one stays empty. Both strings must be set
  // before layOut(), which takes pointers into them.
  layout.caption = caption != nullptr ? caption : "Error";
  layout.text = text != nullptr ? text : "";
  layOut(layout, type);
  // The owner may be a child control. The box is given its top-level window, so that the modal
  // dialog blocks that whole window.
  HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  MessageBoxDialog box(layout, type, top);
  const INT_PTR answer = box.DoModal();
  // DoModal() gives a negative value when the dialog could not be shown, and callers see that as
  // 0, as for an unknown type.
  return answer < 0 ? 0 : static_cast<int>(answer);
}
