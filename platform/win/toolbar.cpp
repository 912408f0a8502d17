// CControlBar and CToolBar: docked strips of a dialog or frame.
#include "platform/win/toolbar.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/cdc.h"
#include "platform/gdi/classiclook.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/windowclass.h"

namespace {

// Docks horizontal strips along the top or bottom of a parent window. Creating a bar subclasses
// its parent once; after each WM_SIZE that is no minimizing, the parent's children with bar ids
// get WM_SIZEPARENT in z-order. They share one layout rectangle, from which each visible, aligned
// bar cuts its strip before the next one sees it. Bar height comes from the borders, the content
// height a derived class supplies and the etched line, so changes to sizes or alignment dock all
// bars of the parent again.
constexpr char kBarClass[] = "AfxControlBar";
constexpr int kEtchedBorder = 2;  // the non-client line at the top of a docked bar

LPCSTR barClassName() {
  // Registration runs once, on first use, and its outcome is kept: after a failure every later
  // call answers null and createBar refuses.
  static const ATOM registered = [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kBarClass;
    return RegisterClass(&wc);
  }();
  return registered != 0 ? kBarClass : nullptr;
}

bool isBarId(int id) { return id >= AFX_IDW_CONTROLBAR_FIRST && id <= AFX_IDW_CONTROLBAR_LAST; }

// Docks every control bar of `parent`, in z-order, within its client area.
void dockBarsOf(HWND parent) {
  // The rectangle starts as the whole client area and shrinks from bar to bar, so the first bar in
  // z-order gets the outermost strip on its edge.
  AFX_SIZEPARENTPARAMS layout{};
  ::GetClientRect(parent, &layout.rect);
  layout.bStretch = TRUE;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (isBarId(::GetDlgCtrlID(child))) ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
}

// Parents whose procedure the bars subclassed, with the procedure they had.
class ParentHooks {
 public:
  static ParentHooks& instance() {
    static auto* hooks = new ParentHooks;  // lives as long as any window may call
    return *hooks;
  }

  void hook(HWND parent) {
    std::lock_guard guard(lock_);
    // A second bar on the same parent must not hook again: parentProcedure would then be stored as
    // its own predecessor and call itself without end.
    if (previous_.contains(parent)) return;
    auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&parentProcedure)));
    previous_.emplace(parent, old);
  }

 private:
  // The lock covers only the lookup. The procedure found is called after it is released, since it
  // may create a bar and so enter hook again.
  WNDPROC previousOf(HWND parent) {
    std::lock_guard guard(lock_);
    auto found = previous_.find(parent);
    return found != previous_.end() ? found->second : nullptr;
  }
  void forget(HWND parent) {
    std::lock_guard guard(lock_);
    previous_.erase(parent);
  }

  static LRESULT parentProcedure(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    ParentHooks& hooks = instance();
    WNDPROC previous = hooks.previousOf(parent);
    const LRESULT result = previous != nullptr ? ::CallWindowProc(previous, parent, message, wParam, lParam)
                                               : ::DefWindowProc(parent, message, wParam, lParam);
    // Docking comes after the parent's own WM_SIZE handling, so the bars have the last word on
    // their places. A minimized parent has no useful client area.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED) dockBarsOf(parent);
    // The entry goes last, when the previous procedure has seen the message. A stale entry would
    // keep hook from subclassing a later window that gets the same handle value.
    if (message == WM_NCDESTROY) hooks.forget(parent);
    return result;
  }

  std::mutex lock_;
  std::unordered_map<HWND, WNDPROC> previous_;
};

}  // namespace

// CControlBar

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CControlBar::createBar(CWnd* parent, DWORD style, UINT id) {
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  if ((style & CBRS_ORIENT_VERT) != 0) return FALSE;
  LPCSTR className = barClassName();
  if (className == nullptr) return FALSE;
  // Must be set before CreateEx, because OnNcCalcSize reads the alignment while the window is
  // being created. CBRS_TOP with WS_CHILD | WS_VISIBLE splits into bar style 0x2800 and window
  // style 0x50000000.
  m_dwStyle = style & CBRS_ALL;
  const DWORD windowStyle = (style & ~static_cast<DWORD>(CBRS_ALL)) | WS_CHILD;
  if (!CreateEx(0, className, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  ParentHooks::instance().hook(parent->m_hWnd);
  dockBarsOf(parent->m_hWnd);
  return TRUE;
}

void CControlBar::SetBarStyle(DWORD style) {
  const DWORD before = m_dwStyle;
  m_dwStyle = style & CBRS_ALL;
  if (m_hWnd == nullptr || ((before ^ m_dwStyle) & CBRS_ALIGN_ANY) == 0) return;
  // The etched border depends on the alignment, so the frame change makes the client area be
  // worked out again before docking.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  if (HWND parent = ::GetParent(m_hWnd)) dockBarsOf(parent);
}

// The width is a nominal maximum; OnSizeParent takes only the height. A default toolbar docked at
// the top is 2 + 22 + 2 + 2 = 28 pixels high.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL) {
  int height = m_cyTopBorder + contentHeight() + m_cyBottomBorder;
  if ((m_dwStyle & CBRS_ALIGN_ANY) != 0) height += kEtchedBorder;
  return CSize(32767, height);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // The bar's own visible bit is tested rather than IsWindowVisible, so bars are also laid out
  // while their parent is still hidden.
  if (layout == nullptr || (GetStyle() & WS_VISIBLE) == 0 || (m_dwStyle & CBRS_ORIENT_HORZ) == 0) return 0;
  const int width = layout->rect.right - layout->rect.left;
  // Limited to the room left, so that the bars cannot take more than the client area holds. With a
  // client area 300 high, a 28-pixel top bar leaves 28 to 300 for the next.
  const int height = std::min<int>(CalcFixedLayout(layout->bStretch, TRUE).cy, layout->rect.bottom - layout->rect.top);
  int top = layout->rect.top;
  if ((m_dwStyle & CBRS_ALIGN_BOTTOM) != 0) {
    top = layout->rect.bottom - height;
    layout->rect.bottom -= height;
  } else {
    layout->rect.top += height;
  }
  layout->sizeTotal.cx = std::max<LONG>(layout->sizeTotal.cx, width);
  layout->sizeTotal.cy += height;
  SetWindowPos(nullptr, layout->rect.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
  // The default handling turns the window rectangle into the client rectangle first; the border is
  // then taken off its top, without passing the bottom of a bar that has no height yet.
  Default();
  if ((m_dwStyle & CBRS_ALIGN_ANY) == 0) return;
  RECT& client = params->rgrc[0];
  client.top = std::min<LONG>(client.top + kEtchedBorder, client.bottom);
}

void CControlBar::OnNcPaint() {
  if ((m_dwStyle & CBRS_ALIGN_ANY) == 0) return;
  CWindowDC dc(this);
  CRect window;
  GetWindowRect(&window);
  CRect line(0, 0, window.Width(), kEtchedBorder);
  dc.DrawEdge(&line, EDGE_ETCHED, BF_TOP);
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  ::FillRect(dc->m_hDC, &client, GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

// Constructing and destroying the paint DC validates the window; without it WM_PAINT would keep
// coming.
void CControlBar::OnPaint() { CPaintDC dc(this); }

// CToolBar

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return createBar(parent, style, id); }

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = button;
  m_sizeImage = image;
  dockAgain();
}

// The height given is that of the whole bar, so borders and etched line come off: 40 on a docked
// bar stores 34, and CalcFixedLayout adds up to 40 again. A result of 0 brings back the button
// height.
void CToolBar::SetHeight(int height) {
  fixedHeight_ =
      std::max(0, height - m_cyTopBorder - m_cyBottomBorder - ((m_dwStyle & CBRS_ALIGN_ANY) != 0 ? kEtchedBorder : 0));
  dockAgain();
}

int CToolBar::contentHeight() const { return fixedHeight_ != 0 ? fixedHeight_ : m_sizeButton.cy; }

void CToolBar::dockAgain() {
  // Before the window exists there is nothing to dock; createBar docks with whatever sizes are set
  // by then.
  if (m_hWnd == nullptr) return;
  if (HWND parent = ::GetParent(m_hWnd)) dockBarsOf(parent);
}
