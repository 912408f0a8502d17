// Update regions, WM_PAINT, BeginPaint/EndPaint, the window DCs and the layer's window frame.
#include "platform/win/paint.h"
#include "platform/win/scrollbar.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/cwnd.h"
#include "platform/win/displaysink.h"
#include "platform/win/menu.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// Deletes a region handle when it goes out of scope.
class Region {
 public:
  // Takes ownership of the handle. The default is an empty region rather than null because
  // CombineRgn needs an existing region as its destination.
  explicit Region(HRGN handle = CreateRectRgn(0, 0, 0, 0)) : handle_(handle) {}
  explicit Region(const RECT& rect) : handle_(CreateRectRgnIndirect(&rect)) {}
  ~Region() {
    if (handle_ != nullptr) DeleteObject(handle_);
  }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  HRGN get() const { return handle_; }
  // Takes ownership of the new handle and deletes the old one, so it must not be given the handle
  // already held.
  void reset(HRGN handle) {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = handle;
  }
  // Hands the region over to the caller; the null left behind keeps the destructor from deleting
  // it.
  HRGN release() {
    HRGN handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  bool empty() const {
    RECT box;
    return GetRgnBox(handle_, &box) == NULLREGION;
  }

 private:
  HRGN handle_;
};

// w.client is stored relative to the window's own top left corner. This moves it to 0,0: a client
// of {3, 22, 203, 122} gives {0, 0, 200, 100}.
RECT clientBounds(const Window& w) {
  return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// A null update region means the client area has nothing to repaint. addToUpdate creates the
// region only for a non-empty area and removeFromUpdate deletes it once it is empty, so testing
// the pointer is enough.
bool needsPaint(const Window& w) { return w.update != nullptr || w.framePending; }

// The paint count

void countPaint(const WindowPtr& w, const ThreadQueue* queue, int* count) {
  // A hidden window hides everything below it, so its whole subtree is left out of the count.
  if ((w->style & WS_VISIBLE) == 0) return;
  // The walk goes on into the children whichever queue this window has, since a child may belong
  // to another thread than its parent.
  if (w->queue.get() == queue && needsPaint(*w)) ++*count;
  for (HWND h : w->children) {
    if (auto child = findWindow(h)) countPaint(child, queue, count);
  }
}

// With the window lock held: recounts the windows of a thread that wait for WM_PAINT.
void recountPaint(const QueuePtr& queue) {
  // Counted afresh from the tree instead of adjusted by one, because showing or hiding a single
  // window can add or remove a whole subtree.
  int count = 0;
  for (HWND h : topLevelWindows()) {
    if (auto w = findWindow(h)) countPaint(w, queue.get(), &count);
  }
  queue->paintCount.store(count);
}

// For use without the window lock: it takes the lock for the recount and gives it up before
// paintChanged is called.
void paintStateChanged(const QueuePtr& queue) {
  {
    WindowGuard guard(windowLock());
    recountPaint(queue);
  }
  paintChanged(queue);
}

// Invalidation

// Whether `area` (the parent's client coordinates) reaches into the child's frame, scroll bars included.
bool reachesFrame(const Window& child, HRGN area) {
  // child.rect is in the parent's client coordinates, child.client relative to the child's corner.
  // With rect {10, 10, 110, 60} and client {2, 2, 98, 48} the inner rectangle is {12, 12, 108,
  // 58}; the frame is the ring between the two.
  const RECT outer = child.rect;
  RECT inner = child.client;
  OffsetRect(&inner, outer.left, outer.top);
  if (EqualRect(&inner, &outer)) return false;
  Region frame(outer);
  Region client(inner);
  CombineRgn(frame.get(), frame.get(), client.get(), RGN_DIFF);
  CombineRgn(frame.get(), frame.get(), area, RGN_AND);
  return !frame.empty();
}

// `area` in the window's client coordinates; with the window lock held.
void addToUpdate(const WindowPtr& w, HRGN area, bool erase, bool frame, bool children) {
  // Nothing is recorded for a window that cannot be seen or has redrawing turned off, and its
  // children are not visited either.
  if (!isVisibleChain(*w) || !w->redraw) return;
  Region clipped(clientBounds(*w));
  CombineRgn(clipped.get(), clipped.get(), area, RGN_AND);
  if (!clipped.empty()) {
    if (w->update == nullptr) w->update = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(w->update, w->update, clipped.get(), RGN_OR);
    // An erase request sticks: a later invalidation without erase does not cancel one that is
    // still pending.
    w->erasePending = w->erasePending || erase;
  }
  // Set even when the clipped area is empty, because the invalid part of a child may lie wholly in
  // its frame.
  if (frame) w->framePending = true;
  // Without WS_CLIPCHILDREN the parent draws over its children, so they have to be repainted along
  // with it even when the caller did not ask for children.
  const bool intoChildren = children || (w->style & WS_CLIPCHILDREN) == 0;
  if (!intoChildren) return;
  for (HWND h : w->children) {
    auto child = findWindow(h);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
    Region childArea;
    CombineRgn(childArea.get(), clipped.get(), nullptr, RGN_COPY);
    // Tested against the unshifted area, since reachesFrame expects the parent's client
    // coordinates.
    const bool childFrame = reachesFrame(*child, clipped.get());
    // From the parent's client coordinates to the child's. For a child at left 10 whose client
    // starts 2 further in, x = 20 in the parent becomes 20 - 12 = 8.
    OffsetRgn(childArea.get(), -(child->rect.left + child->client.left), -(child->rect.top + child->client.top));
    addToUpdate(child, childArea.get(), erase, childFrame, children);
  }
}

// With the window lock held. A null area means everything, and then the children are emptied whole
// too. framePending is not touched here; BeginPaint clears it separately.
void removeFromUpdate(const WindowPtr& w, HRGN area, bool children) {
  if (w->update != nullptr) {
    if (area == nullptr) {
      DeleteObject(w->update);
      w->update = nullptr;
    } else {
      CombineRgn(w->update, w->update, area, RGN_DIFF);
      RECT box;
      // An emptied region is deleted, not kept, because needsPaint takes any non-null region as
      // work to do and WM_PAINT would keep coming.
      if (GetRgnBox(w->update, &box) == NULLREGION) {
        DeleteObject(w->update);
        w->update = nullptr;
      }
    }
    // With no area left there is nothing to erase, so the erase request goes with it.
    if (w->update == nullptr) w->erasePending = false;
  }
  if (!children) return;
  for (HWND h : w->children) {
    auto child = findWindow(h);
    if (child == nullptr) continue;
    if (area == nullptr) {
      removeFromUpdate(child, nullptr, true);
      continue;
    }
    Region childArea;
    CombineRgn(childArea.get(), area, nullptr, RGN_COPY);
    OffsetRgn(childArea.get(), -(child->rect.left + child->client.left), -(child->rect.top + child->client.top));
    removeFromUpdate(child, childArea.get(), true);
  }
}

// Answers a new region that the caller must delete. `region` wins over `rect`, and with neither it
// is the whole client area. The copy lets the caller delete the result without touching the handle
// that was passed in.
HRGN areaOf(const Window& w, const RECT* rect, HRGN region) {
  if (region != nullptr) {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, region, nullptr, RGN_COPY);
    return copy;
  }
  RECT all = clientBounds(w);
  return CreateRectRgnIndirect(rect != nullptr ? rect : &all);
}

BOOL invalidate(HWND window, const RECT* rect, HRGN region, bool erase, bool frame, bool children) {
  // A null window means every top-level window, whole, with frames and children; rect and region
  // are ignored. The loop runs over a snapshot, and each window takes the lock in its own call.
  if (window == nullptr) {
    for (HWND top : topLevelSnapshot()) invalidate(top, nullptr, nullptr, erase, true, true);
    return TRUE;
  }
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  QueuePtr queue;
  {
    WindowGuard guard(windowLock());
    queue = record->queue;
    if (queue == nullptr) return TRUE;
    Region area(areaOf(*record, rect, region));
    addToUpdate(record, area.get(), erase, frame, children);
  }
  // Called after the block above has released the lock, as paintStateChanged takes it itself.
  paintStateChanged(queue);
  return TRUE;
}

BOOL validate(HWND window, const RECT* rect, HRGN region, bool children) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  QueuePtr queue;
  {
    WindowGuard guard(windowLock());
    queue = record->queue;
    if (queue == nullptr) return TRUE;
    // Passing null on, instead of the client rectangle, empties the children as well without any
    // coordinates to convert.
    if (rect == nullptr && region == nullptr) {
      removeFromUpdate(record, nullptr, children);
    } else {
      Region area(areaOf(*record, rect, region));
      removeFromUpdate(record, area.get(), children);
    }
  }
  paintStateChanged(queue);
  return TRUE;
}

// Visible regions and DCs

RECT surfaceRectOf(const Window& w, bool client, POINT topOrigin) {
  // Both origins are in the same coordinate system, so their difference is the place on the
  // top-level window's surface. With topOrigin 100,100, a 50 by 20 client area at 130,150 becomes
  // {30, 50, 80, 70}.
  POINT origin = client ? clientOrigin(w) : windowOrigin(w);
  LONG width = client ? w.client.right - w.client.left : w.rect.right - w.rect.left;
  LONG height = client ? w.client.bottom - w.client.top : w.rect.bottom - w.rect.top;
  RECT r{origin.x - topOrigin.x, origin.y - topOrigin.y, 0, 0};
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

void subtractSiblingsAbove(const Window& w, HRGN visible, POINT topOrigin) {
  if ((w.style & WS_CLIPSIBLINGS) == 0 || w.parent == nullptr) return;
  for (HWND h : siblingsOf(w)) {
    // The list runs from front to back, so the siblings before this window lie above it and those
    // after it cannot cover it.
    if (h == w.handle) break;
    auto sibling = findWindow(h);
    if (sibling == nullptr || (sibling->style & WS_VISIBLE) == 0) continue;
    Region cover(surfaceRectOf(*sibling, false, topOrigin));
    CombineRgn(visible, visible, cover.get(), RGN_DIFF);
  }
}

// With the window lock held: what of the window (its client area or all of it) shows on its top-level
// window's surface, in surface coordinates.
HRGN visibleRegion(const WindowPtr& w, bool client, POINT topOrigin) {
  HRGN visible = CreateRectRgn(0, 0, 0, 0);
  // A window that cannot be seen gets an empty region, not null: a DC over it is still made, but
  // nothing drawn there shows. The caller owns the region in either case.
  if (!isVisibleChain(*w)) return visible;
  RECT own = surfaceRectOf(*w, client, topOrigin);
  SetRectRgn(visible, own.left, own.top, own.right, own.bottom);
  subtractSiblingsAbove(*w, visible, topOrigin);
  // Each ancestor cuts the region down to its client area, and whatever covers an ancestor covers
  // this window too. The loop ends at the top-level window, whose parent is null.
  for (auto ancestor = findWindow(w->parent); ancestor != nullptr; ancestor = findWindow(ancestor->parent)) {
    Region bounds(surfaceRectOf(*ancestor, true, topOrigin));
    CombineRgn(visible, visible, bounds.get(), RGN_AND);
    subtractSiblingsAbove(*ancestor, visible, topOrigin);
  }
  // Children are cut out of a client DC only; a whole-window DC, as paintFrame uses, keeps them.
  if (client && (w->style & WS_CLIPCHILDREN) != 0) {
    for (HWND h : w->children) {
      auto child = findWindow(h);
      if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
      Region cover(surfaceRectOf(*child, false, topOrigin));
      CombineRgn(visible, visible, cover.get(), RGN_DIFF);
    }
  }
  return visible;
}

// A DC over the window (its client area or all of it); `extra`, in the same coordinates as the DC's
// logical ones, limits it further.
HDC windowDC(HWND window, bool client, HRGN extra, bool exclude) {
  auto record = windowOrError(window);
  if (record == nullptr) return nullptr;
  WindowPtr top;
  POINT topOrigin;
  POINT origin;
  SIZE topSize;
  // Starts with no handle; the region computed under the lock is moved in here so that it outlives
  // the locked block.
  Region visible(nullptr);
  {
    WindowGuard guard(windowLock());
    top = topLevelOf(record);
    topOrigin = windowOrigin(*top);
    topSize = SIZE{top->rect.right - top->rect.left, top->rect.bottom - top->rect.top};
    RECT own = surfaceRectOf(*record, client, topOrigin);
    // The point of the surface that becomes 0,0 in the DC.
    origin = POINT{own.left, own.top};
    Region region(visibleRegion(record, client, topOrigin));
    if (extra != nullptr) {
      // `extra` is copied before it is shifted to surface coordinates, so the caller's region
      // stays where it was. With `exclude` it is cut out of the visible region, otherwise the two
      // are intersected.
      Region limit;
      CombineRgn(limit.get(), extra, nullptr, RGN_COPY);
      OffsetRgn(limit.get(), origin.x, origin.y);
      CombineRgn(region.get(), region.get(), limit.get(), exclude ? RGN_DIFF : RGN_AND);
    }
    visible.reset(region.release());
  }
  cairo_surface_t* surface = displayBackend().surfaceFor(top->handle, topSize);
  HDC dc = createSurfaceDC(surface, origin, visible.get(), window);
  // Drops the reference this function holds on the surface.
  cairo_surface_destroy(surface);
  return dc;
}

HDC screenDC() {
  cairo_surface_t* surface = displayBackend().screenSurface();
  HDC dc = createSurfaceDC(surface, POINT{0, 0}, nullptr, nullptr);
  cairo_surface_destroy(surface);
  return dc;
}

// Windows draw on the surface of their top-level window, so that one is reported as drawn,
// whichever child the DC was for.
void showDrawing(HWND window) {
  HWND top = GetAncestor(window, GA_ROOT);
  if (top != nullptr) displayBackend().surfaceDrawn(top);
}

// The frame

bool isActiveLook(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return false;
  WindowGuard guard(windowLock());
  return record->queue != nullptr && record->queue->active == window;
}

// Takes the caption's strip off the top of `rect`, so the next part of the frame starts below it.
// Of a height of 20, the bar fills 19 rows and a button-face line the last.
void drawCaption(HDC dc, const Window& w, RECT& rect, bool active) {
  const int height = (w.exStyle & WS_EX_TOOLWINDOW) != 0 ? metrics::kSmallCaption : metrics::kCaption;
  RECT bar{rect.left, rect.top, rect.right, rect.top + height - 1};
  FillRect(dc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT line{rect.left, bar.bottom, rect.right, bar.bottom + 1};
  FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
  RECT text = bar;
  text.left += 4;
  if ((w.style & WS_SYSMENU) != 0) {
    RECT box{bar.right - 2 - metrics::kCaptionButton, bar.top + 2, bar.right - 2, bar.bottom - 2};
    const UINT closeState = closeCommandEnabled(w.handle) ? 0 : DFCS_INACTIVE;  // menus: SC_CLOSE greyed
    DrawFrameControl(dc, &box, DFC_CAPTION, DFCS_CAPTIONCLOSE | closeState);
    // Ends the text 2 pixels before the close box, so a long title gets its ellipsis there instead
    // of running under the button.
    text.right = box.left - 2;
  }
  static HFONT captionFont = [] {
    LOGFONT font = platform::defaultGuiLogFont();
    font.lfWeight = FW_BOLD;
    return CreateFontIndirect(&font);  // kept for the process, as the system's caption font
  }();
  HGDIOBJ oldFont = SelectObject(dc, captionFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // DT_NOPREFIX shows an & in the title as it is instead of underlining the next letter.
  DrawText(dc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, oldFont);
  rect.top += height;
}

void drawOuterFrame(HDC dc, const Window& w, RECT& rect) {
  // WS_CAPTION contains WS_DLGFRAME, so a window with a caption takes this branch even without a
  // sizing frame.
  if ((w.style & WS_THICKFRAME) != 0 || (w.style & WS_DLGFRAME) != 0 || (w.exStyle & WS_EX_DLGMODALFRAME) != 0) {
    const int width = (w.style & WS_THICKFRAME) != 0 ? metrics::kSizingFrame : metrics::kFixedFrame;
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The raised edge has already used 2 pixels on each side, and BF_ADJUST has shrunk `rect` by
    // them. The loop fills the rest one ring at a time: a width of 4 gives two rings.
    for (int i = 2; i < width; ++i) {
      FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
      InflateRect(&rect, -1, -1);
    }
  } else if ((w.style & WS_BORDER) != 0) {
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&rect, -1, -1);
  }
}

void drawScrollBars(HDC dc, const Window& w, const RECT& inside) {
  // When both bars are present each is shortened by the other's thickness, and the square left in
  // the corner is filled below.
  const bool both = (w.style & WS_VSCROLL) != 0 && (w.style & WS_HSCROLL) != 0;
  if ((w.style & WS_VSCROLL) != 0) {
    RECT bar{inside.right - metrics::kScrollBar, inside.top, inside.right,
             inside.bottom - (both ? metrics::kScrollBar : 0)};
    drawScrollBar(dc, w, SB_VERT, bar, GetSysColorBrush(COLOR_SCROLLBAR));
  }
  if ((w.style & WS_HSCROLL) != 0) {
    RECT bar{inside.left, inside.bottom - metrics::kScrollBar, inside.right - (both ? metrics::kScrollBar : 0),
             inside.bottom};
    drawScrollBar(dc, w, SB_HORZ, bar, GetSysColorBrush(COLOR_SCROLLBAR));
  }
  if (both) {
    RECT corner{inside.right - metrics::kScrollBar, inside.bottom - metrics::kScrollBar, inside.right, inside.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

void drawFrame(HDC dc, const Window& w, bool active) {
  // Window coordinates, starting at 0,0. Each step shrinks `rect` by what it drew and the next
  // draws inside it, so the order is from the outside in.
  RECT rect{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  drawOuterFrame(dc, w, rect);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Testing for a non-zero result would give a
  // caption to a window that has only a border.
  if ((w.style & WS_CAPTION) == WS_CAPTION) drawCaption(dc, w, rect, active);
  drawMenuBarInFrame(dc, w.handle, rect);  // menus: a top-level window's menu bar
  if ((w.exStyle & WS_EX_CLIENTEDGE) != 0) DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if ((w.exStyle & WS_EX_STATICEDGE) != 0) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  drawScrollBars(dc, w, rect);
}

// Paint order

HWND firstNeedingPaint(const WindowPtr& w, const ThreadQueue& queue) {
  if ((w->style & WS_VISIBLE) == 0) return nullptr;
  // A parent comes before its children, so what it draws beneath them is there before they paint.
  if (w->queue.get() == &queue && needsPaint(*w)) return w->handle;
  for (HWND h : w->children) {
    auto child = findWindow(h);
    if (child == nullptr) continue;
    if (HWND found = firstNeedingPaint(child, queue)) return found;
  }
  return nullptr;
}

}  // namespace

HWND windowNeedingPaint(const ThreadQueue& queue, HWND filter) {
  WindowGuard guard(windowLock());
  // A filter means that very window: its children are not searched, and it must also be visible
  // through all its ancestors.
  if (filter != nullptr) {
    auto w = findWindow(filter);
    return w != nullptr && w->queue.get() == &queue && needsPaint(*w) && isVisibleChain(*w) ? filter : nullptr;
  }
  for (HWND h : topLevelWindows()) {
    auto w = findWindow(h);
    if (w == nullptr) continue;
    if (HWND found = firstNeedingPaint(w, queue)) return found;
  }
  return nullptr;
}

void forgetPaint(const WindowPtr& window) {
  QueuePtr queue;
  {
    WindowGuard guard(windowLock());
    if (window->update != nullptr) DeleteObject(window->update);
    window->update = nullptr;
    window->framePending = false;
    queue = window->queue;
    if (queue != nullptr) recountPaint(queue);
  }
  if (queue != nullptr) paintChanged(queue);
}

// Erases and repaints frames, and reaches children even below windows with WS_CLIPCHILDREN.
void invalidateWindowTree(HWND window) { invalidate(window, nullptr, nullptr, true, true, true); }

void visibilityChanged(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return;
  // The windows of a subtree may belong to several threads. Each queue is collected once and
  // recounted after the lock is released; no area is invalidated here.
  std::vector<QueuePtr> queues;
  {
    WindowGuard guard(windowLock());
    for (const WindowPtr& w : subtree(record)) {
      if (w->queue != nullptr && std::find(queues.begin(), queues.end(), w->queue) == queues.end()) {
        queues.push_back(w->queue);
      }
    }
  }
  for (const QueuePtr& queue : queues) paintStateChanged(queue);
}

void invalidateFrame(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return;
  QueuePtr queue;
  {
    WindowGuard guard(windowLock());
    if (!isVisibleChain(*record)) return;
    record->framePending = true;
    queue = record->queue;
  }
  if (queue != nullptr) paintStateChanged(queue);
}

void paintFrame(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return;
  // The values the frame is drawn from are copied under the lock, so the drawing itself runs
  // without holding it.
  Window copy;
  {
    WindowGuard guard(windowLock());
    // Cleared before drawing, so that a frame request arriving meanwhile is kept and leads to
    // another paint.
    record->framePending = false;
    copy.handle = window;
    copy.style = record->style;
    copy.exStyle = record->exStyle;
    copy.rect = record->rect;
    copy.text = record->text;
    copy.scroll[SB_HORZ] = record->scroll[SB_HORZ];
    copy.scroll[SB_VERT] = record->scroll[SB_VERT];
  }
  paintStateChanged(record->queue);
  Region client(RECT{0, 0, 0, 0});
  {
    WindowGuard guard(windowLock());
    SetRectRgn(client.get(), record->client.left, record->client.top, record->client.right, record->client.bottom);
  }
  // The client area is cut out of the DC, so drawing the frame cannot damage what the window has
  // painted inside. record->client is relative to the window's corner, which is this DC's 0,0.
  HDC dc = windowDC(window, false, client.get(), true);
  if (dc == nullptr) return;
  drawFrame(dc, copy, isActiveLook(window));
  platform::releaseSurfaceDC(dc);
  showDrawing(window);
}

// BeginPaint does the work: it takes the update region, and has the frame and background drawn if
// they are due. Nothing else is painted.
void validateByPainting(HWND window) {
  PAINTSTRUCT paint{};
  if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
}

LRESULT eraseWithClassBrush(HWND window, HDC dc) {
  auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtr(window, GCLP_HBRBACKGROUND));
  // Answering 0 says the background was not erased; BeginPaint then sets fErase, and GetUpdateRect
  // leaves the erase pending.
  if (brush == nullptr || dc == nullptr) return 0;
  auto value = reinterpret_cast<UINT_PTR>(brush);
  // A class may give a colour number instead of a real brush: COLOR_WINDOW + 1 arrives as 6 and
  // selects colour 5.
  if (value <= platform::systemColorCount) brush = GetSysColorBrush(static_cast<int>(value) - 1);  // COLOR_* + 1
  RECT area;
  // In a DC from BeginPaint the clip box covers only the part being repainted, so the fill stays
  // within it.
  GetClipBox(dc, &area);
  FillRect(dc, &area, brush);
  return 1;
}

// Edit and list box messages get the window colours, scroll bars their own, the others button
// face. The text background matches the brush so that text leaves no differently coloured boxes.
// The brush is a system one and must not be deleted; it is answered even without a DC.
LRESULT defaultControlColor(HDC dc, UINT message) {
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int back = window ? COLOR_WINDOW : message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : COLOR_BTNFACE;
  if (dc != nullptr) {
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(back));
  }
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

void topLevelChanged(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr || record->parent != nullptr) return;
  RECT rect;
  bool visible;
  {
    WindowGuard guard(windowLock());
    POINT origin = windowOrigin(*record);
    rect = RECT{origin.x, origin.y, origin.x + (record->rect.right - record->rect.left),
                origin.y + (record->rect.bottom - record->rect.top)};
    // A minimized window is reported as not visible, although it keeps WS_VISIBLE.
    visible = (record->style & WS_VISIBLE) != 0 && !record->minimized;
  }
  displayBackend().windowPlaced(window, rect, visible);
}

void windowGone(HWND window) { displayBackend().windowDestroyed(window); }

RECT screenRect() { return displayBackend().screen(); }

}  // namespace platform::win

using namespace platform::win;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  return invalidate(window, rect, nullptr, erase != FALSE, window == nullptr, false);
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  return invalidate(window, nullptr, region, erase != FALSE, false, false);
}

BOOL ValidateRect(HWND window, const RECT* rect) { return validate(window, rect, nullptr, false); }
BOOL ValidateRgn(HWND window, HRGN region) { return validate(window, nullptr, region, false); }

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  RECT box{0, 0, 0, 0};
  bool eraseDue = false;
  {
    WindowGuard guard(windowLock());
    if (record->update != nullptr) GetRgnBox(record->update, &box);
    eraseDue = record->erasePending;
  }
  // Runs without the lock, because the window procedure may call back into functions here that
  // take it.
  if (erase && eraseDue && !IsRectEmpty(&box)) {
    HDC dc = GetDC(window);
    if (dc != nullptr) {
      // Only a non-zero answer settles the erase; otherwise it stays due for BeginPaint. The
      // update region is kept in both cases.
      if (SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)) {
        WindowGuard guard(windowLock());
        record->erasePending = false;
      }
      ReleaseDC(window, dc);
    }
  }
  if (rect != nullptr) *rect = box;
  return !IsRectEmpty(&box);
}

int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  RECT box;
  // Called for its erasing; the box is not used. The region is read afterwards, as the window
  // procedure may have changed it.
  GetUpdateRect(window, &box, erase);
  auto record = findWindow(window);
  if (record == nullptr || region == nullptr) return ERROR;
  WindowGuard guard(windowLock());
  if (record->update == nullptr) {
    SetRectRgn(region, 0, 0, 0, 0);
    return NULLREGION;
  }
  return CombineRgn(region, record->update, nullptr, RGN_COPY);
}

BOOL UpdateWindow(HWND window) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  bool due;
  std::vector<HWND> children;
  {
    WindowGuard guard(windowLock());
    due = needsPaint(*record) && isVisibleChain(*record);
    // A copy, since handling WM_PAINT may create or destroy children. For the same reason each one
    // is checked with IsWindow before its turn.
    children = record->children;
  }
  // Sent directly, so the paint happens now and does not wait behind the messages in the queue.
  if (due) SendMessage(window, WM_PAINT, 0, 0);
  for (HWND child : children) {
    if (IsWindow(child)) UpdateWindow(child);
  }
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  const bool children = (flags & RDW_ALLCHILDREN) != 0;
  if ((flags & RDW_INVALIDATE) != 0) {
    auto record = window != nullptr ? findWindow(window) : nullptr;
    bool intoChildren = children || ((flags & RDW_NOCHILDREN) == 0 && record != nullptr &&
                                     (record->style & WS_CLIPCHILDREN) == 0);
    invalidate(window, rect, region, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, intoChildren);
  }
  if ((flags & RDW_VALIDATE) != 0 && window != nullptr) validate(window, rect, region, children);
  // Comes after the invalidating and validating above, so one call can mark an area and paint it
  // at once. RDW_UPDATENOW wins over RDW_ERASENOW, as painting erases too.
  if ((flags & RDW_UPDATENOW) != 0) {
    if (window != nullptr) return UpdateWindow(window);
    for (HWND top : topLevelSnapshot()) UpdateWindow(top);
  } else if ((flags & RDW_ERASENOW) != 0 && window != nullptr) {
    GetUpdateRect(window, nullptr, TRUE);
  }
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  if (paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  auto record = windowOrError(window);
  if (record == nullptr) return nullptr;
  bool frame;
  {
    WindowGuard guard(windowLock());
    frame = record->framePending;
  }
  // The frame is painted first, with the lock released for the window procedure. A wParam of 1
  // stands for the whole frame instead of a region.
  if (frame) SendMessage(window, WM_NCPAINT, 1, 0);
  Region update;
  bool erase;
  {
    WindowGuard guard(windowLock());
    // Read only after WM_NCPAINT has been handled, so anything invalidated during it is included
    // in this paint.
    if (record->update != nullptr) CombineRgn(update.get(), record->update, nullptr, RGN_COPY);
    erase = record->erasePending;
    // Taken before the caller draws: whatever is invalidated from here on counts as new and brings
    // another WM_PAINT. Children keep their own update regions.
    removeFromUpdate(record, nullptr, false);
    // Cleared here as well, because a window procedure may handle WM_NCPAINT without calling
    // paintFrame. Left set, it would make WM_PAINT come again and again.
    record->framePending = false;
  }
  paintStateChanged(record->queue);
  // Drawing is limited to the update region just taken. If only the frame was due that region is
  // empty, and client drawing shows nothing.
  HDC dc = windowDC(window, true, update.get(), false);
  if (dc == nullptr) return nullptr;
  paint->hdc = dc;
  // The bounding box, in client coordinates: the areas {0, 0, 10, 10} and {50, 50, 60, 60} give
  // {0, 0, 60, 60}, though only the two squares can be drawn on.
  GetRgnBox(update.get(), &paint->rcPaint);
  // The message is sent only when an erase is due. fErase ends up true when the window procedure
  // answered 0, which leaves the erasing to the caller.
  paint->fErase = erase && !SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  // BeginPaint zeroes the structure before it can fail on the window, so a failed BeginPaint ends
  // here with a null DC.
  if (paint == nullptr || paint->hdc == nullptr) return FALSE;
  platform::releaseSurfaceDC(paint->hdc);
  showDrawing(window);
  return TRUE;
}

HDC GetDC(HWND window) {
  if (window == nullptr || window == GetDesktopWindow()) return screenDC();
  return windowDC(window, true, nullptr, false);
}

HDC GetDCEx(HWND window, HRGN clip, DWORD flags) {
  if (window == nullptr || window == GetDesktopWindow()) return screenDC();
  // `clip` counts only with one of the two region flags; with both set, excluding wins. windowDC
  // works on a copy of it.
  const bool exclude = (flags & DCX_EXCLUDERGN) != 0;
  HRGN extra = (flags & (DCX_EXCLUDERGN | DCX_INTERSECTRGN)) != 0 ? clip : nullptr;
  return windowDC(window, (flags & DCX_WINDOW) == 0, extra, exclude);
}

HDC GetWindowDC(HWND window) {
  if (window == nullptr || window == GetDesktopWindow()) return screenDC();
  return windowDC(window, false, nullptr, false);
}

int ReleaseDC(HWND window, HDC dc) {
  if (dc == nullptr) return 0;
  platform::releaseSurfaceDC(dc);
  if (window != nullptr) showDrawing(window);
  return 1;
}

namespace {

// A null object becomes a null window, for which GetDC and GetWindowDC answer a screen DC.
HWND handleOfObject(const CWnd* object) { return object != nullptr ? object->m_hWnd : nullptr; }

// The DC classes reach the window system through these.
struct DCHooksInstaller {
  // Runs while this file's static objects are initialized. The order between files is not fixed,
  // so a static object elsewhere must not count on the hooks being set.
  DCHooksInstaller() {
    platform::WindowDCHooks hooks;
    hooks.handleOf = &handleOfObject;
    hooks.getDC = &GetDC;
    hooks.getWindowDC = &GetWindowDC;
    hooks.releaseDC = &ReleaseDC;
    hooks.beginPaint = &BeginPaint;
    hooks.endPaint = &EndPaint;
    platform::setWindowDCHooks(hooks);
  }
} dcHooksInstaller;

}  // namespace
