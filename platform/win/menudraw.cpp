// Menus measured and drawn: pop-up layouts, the menu bar in the frame, the items in the classic look.
#include "platform/win/menu.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/lasterror.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/cursor.h"
#include "platform/win/cwnd.h"
#include "platform/win/menuimpl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win::menus {

namespace {

// Pop-up rows are one pixel lower than the menu bar, whose items take the full metrics::kMenuBar
// height.
constexpr int kItemHeight = metrics::kMenuBar - 1;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckColumn = 17;   // left of the text: the check mark
constexpr int kArrowColumn = 17;   // right of the text: the submenu arrow
constexpr int kAcceleratorGap = 14;
constexpr int kBarPadding = 6;     // either side of a menu-bar item's text

// Layout and painting both go through this one font; text painted in another would no longer fit
// the widths that Measure found. The static is initialised once, even when several threads ask
// first together.
HFONT menuFont() {
  static HFONT font = [] {
    LOGFONT logFont = platform::defaultGuiLogFont();
    return CreateFontIndirect(&logFont);  // kept for the process, as the system's menu font
  }();
  return font;
}

// Measures texts with the menu font on the screen DC.
class Measure {
 public:
  // dc_ is declared before previous_, so the DC exists by the time the font is selected into it;
  // keep the members in that order.
  Measure() : dc_(GetDC(nullptr)), previous_(SelectObject(dc_, menuFont())) {}
  ~Measure() {
    // The old font goes back before the DC is released, so the screen DC isn't returned with the
    // menu font in it.
    SelectObject(dc_, previous_);
    ReleaseDC(nullptr, dc_);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  int width(const std::string& text) const {
    if (text.empty()) return 0;
    RECT rect{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only grows the empty rect to the text's extent. Without
    // DT_NOPREFIX a mnemonic's '&' adds no width, so "&Move" measures as "Move".
    DrawText(dc_, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_CALCRECT);
    return rect.right - rect.left;
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

// Two passes: the first finds the widest label and the widest accelerator, since the columns are
// shared by all rows, the second stacks the rows. With labels up to 60 wide and accelerators up to
// 40, a row is 17 + 60 + 14 + 40 + 17 = 148 wide; without accelerators the gap goes too, leaving
// 94. An empty menu still gets the 34 pixels of the two side columns plus the edges.
PopupLayout layoutPopup(const std::vector<MenuItem>& items) {
  Measure measure;
  int labels = 0;
  int accelerators = 0;
  for (const MenuItem& item : items) {
    labels = std::max(labels, measure.width(labelOf(item.text)));
    accelerators = std::max(accelerators, measure.width(acceleratorOf(item.text)));
  }
  PopupLayout layout;
  const int inner = kCheckColumn + labels + (accelerators > 0 ? kAcceleratorGap + accelerators : 0) + kArrowColumn;
  // Counted from the row's left side, not the window's: drawPopupItem adds rect.left. In the
  // 60-wide example it is 91.
  layout.acceleratorX = kCheckColumn + labels + kAcceleratorGap;
  int y = kPopupEdge;
  for (const MenuItem& item : items) {
    const int height = isSeparator(item) ? kSeparatorHeight : kItemHeight;
    layout.items.push_back(RECT{kPopupEdge, y, kPopupEdge + inner, y + height});
    y += height;
  }
  // y started at kPopupEdge, so the height needs only the bottom edge added, while the width needs
  // both sides.
  layout.size = SIZE{inner + 2 * kPopupEdge, y + kPopupEdge};
  return layout;
}

// Menu-bar items from the left of `bar` (any coordinates).
std::vector<RECT> layoutBar(const std::vector<MenuItem>& items, const RECT& bar) {
  Measure measure;
  std::vector<RECT> rects;
  int x = bar.left;
  for (const MenuItem& item : items) {
    // A text 30 wide gives an item 42 wide. Nothing wraps or clips here, so rectangles can run
    // past bar.right.
    const int width = measure.width(labelOf(item.text)) + 2 * kBarPadding;
    rects.push_back(RECT{x, bar.top, x + width, bar.bottom});
    x += width;
  }
  return rects;
}

namespace {

// DrawState callback for DST_COMPLEX: the glyph's DFCS_* state travels in the LPARAM, and the box
// starts at 0,0 because DrawState has already moved the origin to the glyph's place.
BOOL drawGlyphImage(HDC dc, LPARAM state, WPARAM, int cx, int cy) {
  RECT box{0, 0, cx, cy};
  return DrawFrameControl(dc, &box, DFC_MENU, static_cast<UINT>(state));
}

// A menu glyph (check mark, bullet, arrow) in the colour, or embossed when `embossed`.
void drawGlyph(HDC dc, const RECT& box, UINT glyph, COLORREF colour, bool embossed) {
  HBRUSH brush = CreateSolidBrush(colour);
  DrawState(dc, brush, &drawGlyphImage, static_cast<LPARAM>(glyph), 0, box.left, box.top, box.right - box.left,
            box.bottom - box.top, DST_COMPLEX | (embossed ? DSS_DISABLED : DSS_MONO));
  // This brush was created here and must be freed on each call, unlike the GetSysColorBrush
  // brushes elsewhere, which belong to the system.
  DeleteObject(brush);
}

void drawLabel(HDC dc, const std::string& text, RECT rect, UINT format, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE | DT_VCENTER);
}

// A text as a greyed item shows it: embossed when not selected, COLOR_GRAYTEXT on the highlight.
void drawItemText(HDC dc, const std::string& text, const RECT& rect, UINT format, bool greyed, bool selected) {
  if (!greyed) {
    drawLabel(dc, text, rect, format, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  } else if (selected) {
    drawLabel(dc, text, rect, format, GetSysColor(COLOR_GRAYTEXT));
  } else {
    // The light copy, one pixel down and right, must come first so that the dark text lies over
    // it. This also needs the TRANSPARENT background mode set by the callers; opaque text would
    // wipe out the light copy.
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    drawLabel(dc, text, shifted, format, GetSysColor(COLOR_BTNHIGHLIGHT));
    drawLabel(dc, text, rect, format, GetSysColor(COLOR_BTNSHADOW));
  }
}

void drawPopupItem(HDC dc, const MenuItem& item, const RECT& rect, int acceleratorX, bool selected) {
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (isSeparator(item)) {
    // A two-pixel band around the row's middle: a separator from 20 to 29 gets its line from 23 to
    // 25.
    RECT line{rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, (rect.top + rect.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  // Only MF_GRAYED dims an item; one with just MF_DISABLED is painted like an enabled one.
  const bool greyed = (item.flags & MF_GRAYED) != 0;
  const COLORREF colour = GetSysColor(greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  // The same choice as drawItemText makes, so that glyphs and text of a greyed row match.
  const bool embossed = greyed && !selected;
  if ((item.flags & MF_CHECKED) != 0) {
    RECT box{rect.left, rect.top, rect.left + kCheckColumn, rect.bottom};
    drawGlyph(dc, box, (item.flags & MFT_RADIOCHECK) != 0 ? DFCS_MENUBULLET : DFCS_MENUCHECK, colour, embossed);
  }
  if (item.submenu != nullptr) {
    RECT box{rect.right - kArrowColumn, rect.top, rect.right, rect.bottom};
    drawGlyph(dc, box, DFCS_MENUARROW, colour, embossed);
  }
  RECT label{rect.left + kCheckColumn, rect.top, rect.right - kArrowColumn, rect.bottom};
  drawItemText(dc, labelOf(item.text), label, DT_LEFT, greyed, selected);
  std::string accelerator = acceleratorOf(item.text);
  if (!accelerator.empty()) {
    RECT column{rect.left + acceleratorX, rect.top, rect.right - kArrowColumn, rect.bottom};
    // DT_NOPREFIX shows an '&' in the accelerator text literally, as mnemonics belong to the
    // label.
    drawItemText(dc, accelerator, column, DT_LEFT | DT_NOPREFIX, greyed, selected);
  }
}

}  // namespace

// The layout is computed afresh from one snapshot of the items, so rows and rectangles share their
// indices even if the menu changes meanwhile. An index outside the items, such as -1, highlights
// nothing.
void drawPopup(HDC dc, HMENU menu, const SIZE& size, int selected) {
  std::vector<MenuItem> items = itemsOf(menu);
  PopupLayout layout = layoutPopup(items);
  RECT all{0, 0, size.cx, size.cy};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  HGDIOBJ previous = SelectObject(dc, menuFont());
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    drawPopupItem(dc, items[i], layout.items[i], layout.acceleratorX, static_cast<int>(i) == selected);
  }
  SelectObject(dc, previous);
}

}  // namespace platform::win::menus

namespace platform::win {

using namespace menus;

LRESULT menuBarHitTest(HWND window, POINT screen, LRESULT answer) {
  // A client-area answer stands; any other non-client answer gives way to HTMENU when the point is
  // over the bar.
  if (answer == HTCLIENT || barOf(window) == nullptr) return answer;
  RECT bar = barRectOnScreen(window);
  return PtInRect(&bar, screen) ? HTMENU : answer;
}

void drawMenuBarInFrame(HDC dc, HWND window, RECT& rect) {
  HMENU bar = barOf(window);
  if (bar == nullptr) return;
  RECT area{rect.left, rect.top, rect.right, rect.top + metrics::kMenuBar};
  // Moves the caller's rectangle below the bar, so what it paints next starts there; without a
  // menu bar the rectangle stays untouched.
  rect.top = area.bottom;
  FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
  const std::vector<MenuItem> items = itemsOf(bar);
  const std::vector<RECT> rects = layoutBar(items, area);
  HGDIOBJ previous = SelectObject(dc, menuFont());
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The bar reads its highlight from the item's own MF_HILITE flag, whereas drawPopup is given
    // the selected index.
    const bool lit = (items[i].flags & MF_HILITE) != 0;
    if (lit) FillRect(dc, &rects[i], GetSysColorBrush(COLOR_HIGHLIGHT));
    drawItemText(dc, labelOf(items[i].text), rects[i], DT_CENTER, (items[i].flags & MF_GRAYED) != 0, lit);
  }
  SelectObject(dc, previous);
}

}  // namespace platform::win
