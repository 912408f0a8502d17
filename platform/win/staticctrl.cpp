// The STATIC class and CStatic.
#include "platform/win/staticctrl.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"

namespace platform::controls {
namespace {

// What a static keeps: its font and the bitmap it shows, deleted with it when it owns it.
struct StaticState {
  StaticState() = default;
  ~StaticState() {
    // Only a bitmap loaded from a resource is deleted here. One given through STM_SETIMAGE has the
    // flag at 0 and stays with its caller.
    if (ownsImage != 0) DeleteObject(reinterpret_cast<HGDIOBJ>(image));
  }
  // A copy would hold the same handle and flag, and both destructors would delete the one bitmap.
  StaticState(const StaticState&) = delete;
  StaticState& operator=(const StaticState&) = delete;
  LONG_PTR font = 0;
  LONG_PTR image = 0;
  LONG_PTR ownsImage = 0;
};

// The type is a number in the low five bits, not a set of flags, so it must be compared whole:
// SS_ETCHEDFRAME (0x12) contains the bit of SS_RIGHT (0x02).
DWORD typeOf(HWND control) { return styleOf(control) & SS_TYPEMASK; }

UINT textFormat(DWORD style) {
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  // DT_VCENTER works only together with DT_SINGLELINE, so word breaking is taken out again.
  // SS_CENTER with SS_CENTERIMAGE ends as DT_EXPANDTABS, DT_CENTER, DT_SINGLELINE and DT_VCENTER.
  if ((style & SS_CENTERIMAGE) != 0) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  if ((style & SS_ENDELLIPSIS) != 0) format |= DT_END_ELLIPSIS;
  return format;
}

void paintText(HWND control, HDC dc, const RECT& client, HBRUSH brush) {
  // The fill comes before the test for empty text, because WM_ERASEBKGND paints nothing: a text
  // set to empty would otherwise stay on the screen.
  FillRect(dc, &client, brush);
  std::string text = windowText(control);
  if (text.empty()) return;
  // The saved state brings back the font, background mode and text colour that the DC had on
  // entry, including what the parent set in WM_CTLCOLORSTATIC.
  const int saved = SaveDC(dc);
  selectControlFont(dc, reinterpret_cast<HFONT>(fieldOf(control, &StaticState::font)));
  SetBkMode(dc, TRANSPARENT);
  // This runs after the parent has chosen its colours, so grey wins over the parent's text colour
  // while the control is disabled.
  if (!IsWindowEnabled(control)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT area = client;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, textFormat(styleOf(control)));
  RestoreDC(dc, saved);
}

// Answers false for a null handle or one GetObject cannot describe, and then leaves *size as it
// was.
bool bitmapSize(HBITMAP bitmap, SIZE* size) {
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return false;
  *size = SIZE{info.bmWidth, info.bmHeight};
  return true;
}

// The colour of the bitmap's top-left pixel, which fills around a centred image.
COLORREF cornerColour(HBITMAP bitmap, COLORREF otherwise) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  COLORREF colour = GetPixel(memory, 0, 0);
  // The bitmap must leave this DC before the DC goes: paintBitmap draws it next, and a bitmap can
  // be selected into only one DC at a time.
  SelectObject(memory, previous);
  DeleteDC(memory);
  return colour == CLR_INVALID ? otherwise : colour;
}

void paintBitmap(HWND control, HDC dc, const RECT& client, HBRUSH brush) {
  auto bitmap = reinterpret_cast<HBITMAP>(fieldOf(control, &StaticState::image));
  SIZE size{};
  if (!bitmapSize(bitmap, &size)) {
    // With no bitmap to show, the control is plain background in the parent's brush.
    FillRect(dc, &client, brush);
    return;
  }
  POINT at{client.left, client.top};
  if ((styleOf(control) & SS_CENTERIMAGE) != 0) {
    HBRUSH fill = CreateSolidBrush(cornerColour(bitmap, GetSysColor(COLOR_BTNFACE)));
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    // A 40 pixel wide bitmap in a 100 pixel wide client starts at (100 - 40) / 2 = 30. One 140
    // wide starts at -20, so 20 pixels are cut off on each side.
    at = POINT{client.left + (client.right - client.left - size.cx) / 2,
               client.top + (client.bottom - client.top - size.cy) / 2};
  }
  const UINT state = IsWindowEnabled(control) ? DSS_NORMAL : DSS_DISABLED;
  DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, at.x, at.y, size.cx, size.cy,
            DST_BITMAP | state);
}

// The rectangle and frame styles: the colour they use.
int shapeColour(DWORD type) {
  switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BACKGROUND;
    default: return COLOR_WINDOW;
  }
}

// Frames and etched lines draw just their edges and leave the inside unpainted. The rectangle is
// passed by value because DrawEdge takes a pointer it may write through.
void paintShape(HWND control, HDC dc, RECT client) {
  const DWORD type = typeOf(control);
  switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(shapeColour(type))); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(shapeColour(type))); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    default: break;
  }
}

void sendDrawItem(HWND control, HDC dc) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = IsWindowEnabled(control) ? 0u : ODS_DISABLED;
  item.hwndItem = control;
  item.hDC = dc;
  GetClientRect(control, &item.rcItem);
  // SendMessage returns after the parent has drawn. The parent must not keep the structure or the
  // DC, as both end with this paint.
  SendMessage(GetParent(control), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void paintStatic(HWND control, HDC dc) {
  RECT client;
  GetClientRect(control, &client);
  const DWORD type = typeOf(control);
  // This branch leaves before parentBrush, so an owner-drawn static sends WM_DRAWITEM but no
  // WM_CTLCOLORSTATIC.
  if (type == SS_OWNERDRAW) {
    sendDrawItem(control, dc);
    return;
  }
  HBRUSH brush = parentBrush(control, dc, WM_CTLCOLORSTATIC);
  switch (type) {
    case SS_BITMAP: paintBitmap(control, dc, client, brush); break;
    case SS_ICON: FillRect(dc, &client, brush); break;
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: paintText(control, dc, client, brush); break;
    default: paintShape(control, dc, client); break;
  }
}

// Shows a bitmap; answers the one shown before. `owned` bitmaps are deleted with the control; a bitmap the
// control owned and that is replaced goes to the caller with the answer.
HBITMAP setBitmap(HWND control, HBITMAP bitmap, bool owned) {
  const LONG_PTR shown = setField(control, &StaticState::image, reinterpret_cast<LONG_PTR>(bitmap));
  auto previous = reinterpret_cast<HBITMAP>(shown);
  // The flag must follow every change of the image. When a caller's bitmap replaces the resource
  // one it drops to 0, and the destructor then leaves the caller's bitmap alone.
  setField(control, &StaticState::ownsImage, LONG_PTR{owned ? 1 : 0});
  SIZE size{};
  // A null bitmap has no size, so removing the picture keeps the control as large as it was.
  if ((styleOf(control) & SS_CENTERIMAGE) == 0 && bitmapSize(bitmap, &size)) {
    SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(control, nullptr, TRUE);
  return previous;
}

// An SS_BITMAP static whose text names a bitmap resource loads it: from its module, else the chain.
void loadNamedBitmap(HWND control, const CREATESTRUCT* cs) {
  if (cs == nullptr || cs->lpszName == nullptr || (static_cast<DWORD>(cs->style) & SS_TYPEMASK) != SS_BITMAP) return;
  // The name may be a resource number carried in the pointer. IS_INTRESOURCE has to be asked
  // first, or reading the first character would use that number as an address.
  if (!IS_INTRESOURCE(cs->lpszName) && cs->lpszName[0] == '\0') return;
  HBITMAP bitmap = LoadBitmap(cs->hInstance, cs->lpszName);
  // The second search is made only when the first one named a module; with a null instance it
  // would repeat the same call.
  if (bitmap == nullptr && cs->hInstance != nullptr) bitmap = LoadBitmap(nullptr, cs->lpszName);
  if (bitmap != nullptr) setBitmap(control, bitmap, true);
}

bool notifies(HWND control) { return (styleOf(control) & SS_NOTIFY) != 0; }

void paint(HWND control) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  if (dc != nullptr) paintStatic(control, dc);
  // EndPaint closes every BeginPaint, also when no DC came back.
  EndPaint(control, &ps);
}

LRESULT staticProcedure(HWND control, StaticState&, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: loadNamedBitmap(control, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_PAINT: paint(control); return 0;
    // TRUE says the background is done. The text and bitmap painters fill it themselves, which
    // avoids a flicker between erasing and drawing.
    case WM_ERASEBKGND: return TRUE;
    case WM_NCHITTEST: return notifies(control) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETFONT:
      // The font is stored but never deleted here, so whoever sent it must keep it alive while the
      // control uses it.
      setField(control, &StaticState::font, static_cast<LONG_PTR>(wParam));
      if (lParam != 0) InvalidateRect(control, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return fieldOf(control, &StaticState::font);
    case WM_SETTEXT: {
      // DefWindowProc stores the new text, which paintText reads back at the next paint. For an
      // SS_BITMAP static this loads no other bitmap; that happens in WM_CREATE alone.
      LRESULT result = DefWindowProc(control, message, wParam, lParam);
      InvalidateRect(control, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(control, nullptr, TRUE);
      if (notifies(control)) commandToParent(control, wParam != 0 ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_LBUTTONDOWN:
      // Without SS_NOTIFY the hit test already turns the mouse away; the check here also covers a
      // message sent straight to the control.
      if (notifies(control)) commandToParent(control, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notifies(control)) commandToParent(control, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE:
      // Icons and cursors are refused with 0, and the bitmap shown stays.
      if (wParam != IMAGE_BITMAP) return 0;
      return reinterpret_cast<LRESULT>(setBitmap(control, reinterpret_cast<HBITMAP>(lParam), false));
    case STM_GETIMAGE: return wParam == IMAGE_BITMAP ? fieldOf(control, &StaticState::image) : 0;
    default: break;
  }
  return DefWindowProc(control, message, wParam, lParam);
}

// The constructor of this one global object registers the class during static initialisation.
// Static objects in other source files cannot rely on the class being there yet, as the order
// between files is not fixed.
struct ClassInstaller {
  ClassInstaller() { registerControlClass(WC_STATIC, &statefulProcedure<StaticState, &staticProcedure>, kStateSlots); }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CStatic

IMPLEMENT_DYNAMIC(CStatic, CWnd)

CStatic::~CStatic() = default;

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_STATIC, text, style | WS_CHILD, rect, parent, id);
}

// The caller still owns the bitmap it passes and must keep it while it is shown. Passing null
// removes the picture.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
