// The window table, the tree, the window record and the create/destroy life cycle.
#include "platform/win/window.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <unordered_map>

#include "platform/core/lasterror.h"
#include "platform/gdi/metrics.h"
#include "platform/win/msgqueue.h"
#include "platform/win/paint.h"
#include "platform/win/threadqueue.h"
#include "platform/win/windowtable.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

struct Table {
  std::unordered_map<HWND, WindowPtr> windows;
  std::vector<HWND> topLevel;
  UINT_PTR nextHandle = 0x10010;
  WindowPtr desktop;
  CreateHook createHook = nullptr;
  // Counts the placements worked out for windows that are not children; defaultPlacement() takes
  // it modulo 8 for the cascade.
  int defaultPlacement = 0;
};

// C++ makes the first initialisation of the local static thread-safe, but the contents still need
// windowLock().
Table& table() {
  static Table* instance = new Table;  // outlives every thread's queue, the main thread's included
  return *instance;
}

// Handles go up by 4 (0x10010, 0x10014, ...) and are not reused, so a stale handle fails the
// lookup instead of reaching a newer window. Call it with the lock held.
HWND newHandle() {
  auto& next = table().nextHandle;
  HWND handle = reinterpret_cast<HWND>(next);
  next += 4;
  return handle;
}

// The desktop has no window class and no parent, which is why class queries test windowClass for
// null.
WindowPtr makeDesktop() {
  auto desktop = std::make_shared<Window>();
  desktop->handle = newHandle();
  desktop->life = Life::alive;
  desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  desktop->text = "Desktop";
  return desktop;
}

// Makes the desktop on first use and reads the screen size again on each call, so a change of
// resolution shows up at the next lookup. The record goes into the handle map but not into
// topLevel, which keeps it out of enumeration and z-order. Call it with the lock held.
WindowPtr desktopRecord() {
  auto& t = table();
  if (t.desktop == nullptr) {
    t.desktop = makeDesktop();
    t.windows[t.desktop->handle] = t.desktop;
  }
  t.desktop->rect = screenRect();
  t.desktop->client = RECT{0, 0, t.desktop->rect.right - t.desktop->rect.left,
                           t.desktop->rect.bottom - t.desktop->rect.top};
  return t.desktop;
}

// Does not create the desktop: as long as it has not been made, no handle can be its handle.
bool isDesktop(HWND window) { return table().desktop != nullptr && window == table().desktop->handle; }

// Creation

struct Placement {
  int x, y, width, height;
};

// Replaces CW_USEDEFAULT. For a child each such value becomes 0. For other windows x decides for y
// as well, and width for height, so CW_USEDEFAULT in y or height alone is not looked at.
Placement defaultPlacement(int x, int y, int width, int height, bool child) {
  if (child) {
    return {x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y, width == CW_USEDEFAULT ? 0 : width,
            height == CW_USEDEFAULT ? 0 : height};
  }
  RECT screen = screenRect();
  // Steps run 0, 24, ... 168 and then start again. The third window gets step 48 and so the
  // position 80, 80; the counter moves on even when x is given.
  int step = (table().defaultPlacement++ % 8) * 24;
  Placement p{x, y, width, height};
  if (x == CW_USEDEFAULT) {
    p.x = 32 + step;
    p.y = 32 + step;
  }
  if (width == CW_USEDEFAULT) {
    // Three quarters of the screen: 1920 x 1080 gives 1440 x 810.
    p.width = (screen.right - screen.left) * 3 / 4;
    p.height = (screen.bottom - screen.top) * 3 / 4;
  }
  return p;
}

DWORD effectiveStyle(DWORD style) {
  if ((style & (WS_CHILD | WS_POPUP)) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped windows
  return style;
}

// Needs the lock, and window->parent already set, because siblingsOf picks the list by it.
void insertIntoSiblings(const WindowPtr& window) {
  auto& siblings = siblingsOf(*window);
  if (window->parent != nullptr) {
    siblings.push_back(window->handle);  // new children go to the bottom: the end of the tab order
    return;
  }
  // New top-level windows go to the top, below the topmost ones unless they are topmost themselves.
  auto position = siblings.begin();
  // With topmost T1, T2 and plain A, B in the list, a plain window goes in before A and a topmost
  // one before T1.
  if ((window->exStyle & WS_EX_TOPMOST) == 0) {
    position = std::find_if(siblings.begin(), siblings.end(), [](HWND h) {
      auto w = findWindow(h);
      // A handle without a record counts as not topmost, so the search stops there.
      return w == nullptr || (w->exStyle & WS_EX_TOPMOST) == 0;
    });
  }
  siblings.insert(position, window->handle);
}

// The arguments of CreateWindowEx with CW_USEDEFAULT already resolved. The strings are the
// caller's and are borrowed for the length of the call.
struct CreateRequest {
  DWORD exStyle;
  LPCSTR className;
  LPCSTR windowName;
  DWORD style;
  Placement placement;
  HWND parent;
  HMENU menuOrId;
  HINSTANCE instance;
  LPVOID parameter;
};

// Fills the record before anyone can see it, then gives it a handle, a place in the table and
// among its siblings, and its share of the class and queue counts under one lock. removeWindow
// takes all of this back, so the two must stay in step.
WindowPtr newWindowRecord(const CreateRequest& request, const std::shared_ptr<WindowClass>& windowClass,
                          HWND parent, HWND owner) {
  auto window = std::make_shared<Window>();
  window->windowClass = windowClass;
  window->queue = currentQueue();
  window->threadId = GetCurrentThreadId();
  // WS_VISIBLE is held back so the window stays hidden while its creation messages run;
  // createWindow shows it at the end.
  window->style = effectiveStyle(request.style) & ~WS_VISIBLE;
  window->exStyle = request.exStyle;
  window->parent = parent;
  window->owner = owner;
  const Placement& p = request.placement;
  window->rect = RECT{p.x, p.y, p.x + p.width, p.y + p.height};
  window->normalRect = window->rect;
  window->id = reinterpret_cast<UINT_PTR>(request.menuOrId);
  window->proc = windowClass->proc;
  window->instance = request.instance;
  window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
  WindowGuard guard(windowLock());
  window->handle = newHandle();
  // From here findWindow knows the handle, which must be so before the create hook and the first
  // message use it.
  table().windows[window->handle] = window;
  insertIntoSiblings(window);
  // UnregisterClass refuses a class as long as this count is above zero.
  ++windowClass->windowCount;
  ++window->queue->windowCount;
  return window;
}

// Position and size come from the record, so they include the min/max clamp and whatever a handler
// has changed since. The other fields repeat what the caller asked for.
CREATESTRUCT createStruct(const CreateRequest& request, const Window& window) {
  CREATESTRUCT cs{};
  cs.lpCreateParams = request.parameter;
  cs.hInstance = request.instance;
  cs.hMenu = request.menuOrId;
  cs.hwndParent = request.parent;
  cs.x = window.rect.left;
  cs.y = window.rect.top;
  cs.cx = window.rect.right - window.rect.left;
  cs.cy = window.rect.bottom - window.rect.top;
  // The style as requested: a window created with style 0 sees 0 here, though its record holds
  // WS_CAPTION and WS_CLIPSIBLINGS, and a WS_VISIBLE that the record still lacks shows here.
  cs.style = static_cast<LONG>(request.style);
  cs.lpszName = request.windowName;
  cs.lpszClass = request.className;
  cs.dwExStyle = request.exStyle;
  return cs;
}

// WM_GETMINMAXINFO for top-level windows that can be sized: the answer clamps the initial size.
void applyMinMaxInfo(const WindowPtr& window) {
  // Children are not asked, nor are popups without a sizing frame. Overlapped windows are asked
  // even without WS_THICKFRAME.
  if (window->parent != nullptr || ((window->style & WS_THICKFRAME) == 0 && (window->style & WS_POPUP) != 0))
    return;
  // Filled with defaults first, so a procedure that leaves the structure alone still yields usable
  // limits.
  MINMAXINFO info = defaultMinMaxInfo(*window);
  SendMessage(window->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  WindowGuard guard(windowLock());
  RECT& r = window->rect;
  // The top left corner stays and the right and bottom edges move: a width of 50 with a minimum of
  // 120 becomes 120.
  LONG width = std::clamp<LONG>(r.right - r.left, info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
  LONG height = std::clamp<LONG>(r.bottom - r.top, info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
  r.right = r.left + width;
  r.bottom = r.top + height;
}

// Lets the window's procedure cut the frame off the window rectangle through WM_NCCALCSIZE and
// stores what is left. The lock is held for the copies but not during the message, so a slow
// handler does not stop other threads.
void computeClientArea(const WindowPtr& window) {
  RECT client;
  {
    WindowGuard guard(windowLock());
    client = window->rect;
  }
  SendMessage(window->handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  WindowGuard guard(windowLock());
  // The answer is in the same coordinates as window->rect, while `client` is kept relative to the
  // window's own corner. A window at 100,100 answered with 104,126,496,396 stores 4,26,396,296.
  OffsetRect(&client, -window->rect.left, -window->rect.top);
  window->client = client;
}

// Sends WM_PARENTNOTIFY up the chain of parents, with the handle and id of the original child at
// each level. For a button in a child panel of a frame, the panel is told first and then the
// frame.
void notifyParents(const WindowPtr& window, UINT event) {
  if ((window->style & WS_CHILD) == 0) return;
  HWND child = window->handle;
  // The id shares wParam with the event, so its low 16 bits are what the parents get: 0x12345
  // arrives as 0x2345.
  auto id = static_cast<WORD>(window->id);
  // The walk ends at a window with WS_EX_NOPARENTNOTIFY or one that is not a child. A window
  // destroyed by a handler on the way reads as style 0 and ends it too.
  for (HWND current = child; (GetWindowLongPtr(current, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY) == 0;) {
    if ((GetWindowLongPtr(current, GWL_STYLE) & WS_CHILD) == 0) break;
    HWND parent = GetAncestor(current, GA_PARENT);
    if (parent == nullptr || isDesktop(parent)) break;
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child));
    current = parent;
  }
}

void sendSizeAndMove(const WindowPtr& window) {
  RECT client;
  POINT origin;
  {
    WindowGuard guard(windowLock());
    client = window->client;
    origin = POINT{window->rect.left + client.left, window->rect.top + client.top};
  }
  SendMessage(window->handle, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(client.right - client.left, client.bottom - client.top));
  SendMessage(window->handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// Order of creation: record, create hook, WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
// WM_SIZE, WM_MOVE, WM_PARENTNOTIFY, then showing. Handlers may destroy the window on the way; the
// shared pointer keeps the record readable, and IsWindow tells whether the window still exists.
HWND createWindow(const CreateRequest& request) {
  const bool child = (request.style & WS_CHILD) != 0;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  {
    WindowGuard guard(windowLock());
    windowClass = findClass(request.className, request.instance);
    if (windowClass == nullptr) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    if (request.parent != nullptr && request.parent != HWND_MESSAGE && !isDesktop(request.parent) &&
        findWindow(request.parent) == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A child needs a real window as its parent; the desktop does not count as one.
    if (child && (request.parent == nullptr || isDesktop(request.parent))) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    if (child) {
      parent = request.parent;
    } else if (request.parent != nullptr && !isDesktop(request.parent) && request.parent != HWND_MESSAGE) {
      // The owner is the top-level window above the one given, so a popup created with a button as
      // its parent is owned by the button's frame.
      auto root = topLevelOf(findWindow(request.parent));
      owner = root == nullptr ? nullptr : root->handle;
    }
  }
  WindowPtr window = newWindowRecord(request, windowClass, parent, owner);
  if (child) window->id = reinterpret_cast<UINT_PTR>(request.menuOrId);
  HWND handle = window->handle;
  // The hook runs before the first message, so an object it attaches to the handle can see even
  // WM_GETMINMAXINFO and WM_NCCREATE. It is called without the lock.
  if (auto hook = createHook()) hook(handle);
  applyMinMaxInfo(window);
  CREATESTRUCT cs = createStruct(request, *window);
  // A refusal here comes before WM_CREATE, so the window goes without a WM_DESTROY for a creation
  // it never saw.
  if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    destroyWithoutDestroyMessage(window);
    return nullptr;
  }
  computeClientArea(window);
  // Filled again because the handlers of WM_NCCREATE and WM_NCCALCSIZE may have moved or sized the
  // window.
  cs = createStruct(request, *window);
  // An answer of -1 takes the full way out, with WM_DESTROY and WM_NCDESTROY, since WM_CREATE has
  // run and may have left things to release.
  if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;  // destroyed by its own WM_CREATE
  {
    WindowGuard guard(windowLock());
    window->life = Life::alive;
  }
  sendSizeAndMove(window);
  notifyParents(window, WM_CREATE);
  // Checked again because the size, move and parent messages ran code that may have destroyed the
  // window. WS_MAXIMIZE wins when WS_MINIMIZE is set as well.
  if ((request.style & WS_VISIBLE) != 0 && IsWindow(handle)) {
    int command = (request.style & WS_MAXIMIZE) != 0   ? SW_SHOWMAXIMIZED
                  : (request.style & WS_MINIMIZE) != 0 ? SW_SHOWMINIMIZED
                                                       : SW_SHOW;
    ShowWindow(handle, command);
  }
  return IsWindow(handle) ? handle : nullptr;
}

// Destruction

bool isGoing(const WindowPtr& window) {
  WindowGuard guard(windowLock());
  return window->life == Life::destroying || window->life == Life::destroyed;
}

// Returns a copy, since destroying any of these windows changes the top-level list.
std::vector<HWND> ownedWindows(HWND owner) {
  WindowGuard guard(windowLock());
  std::vector<HWND> owned;
  for (HWND h : topLevelWindows()) {
    auto w = findWindow(h);
    if (w != nullptr && w->owner == owner) owned.push_back(h);
  }
  return owned;
}

void destroyOwned(HWND owner) {
  for (HWND h : ownedWindows(owner)) {
    // Destroying one owned window may have taken later ones in the copied list with it.
    auto w = findWindow(h);
    if (w == nullptr) continue;
    // DestroyWindow refuses a window of another thread, so such a window is cut loose instead.
    if (w->threadId == GetCurrentThreadId()) {
      DestroyWindow(h);
    } else {
      WindowGuard guard(windowLock());
      w->owner = nullptr;  // another thread's window outlives its owner
    }
  }
}

// Returns a copy: the callers send messages while going through it, and handlers may create or
// destroy children.
std::vector<HWND> childrenOf(const WindowPtr& window) {
  WindowGuard guard(windowLock());
  return window->children;
}

// Sends WM_DESTROY from the top down. The children are read after the parent's handler has run, so
// those it destroyed itself are not told twice. With sendNcDestroyMessages, a frame F holding a
// panel P holding a button B gives WM_DESTROY to F, P, B and then WM_NCDESTROY to B, P, F.
void sendDestroyMessages(const WindowPtr& window) {
  SendMessage(window->handle, WM_DESTROY, 0, 0);
  for (HWND h : childrenOf(window)) {
    auto child = findWindow(h);
    if (child == nullptr || isGoing(child)) continue;
    {
      WindowGuard guard(windowLock());
      // Marked before its message goes out, so a DestroyWindow on this child from its own handler
      // returns TRUE without starting a second run.
      child->life = Life::destroying;
    }
    sendDestroyMessages(child);
  }
}

// Runs from the bottom up: a window gets WM_NCDESTROY after its children are gone and leaves the
// table right after it.
void sendNcDestroyMessages(const WindowPtr& window) {
  for (HWND h : childrenOf(window)) {
    auto child = findWindow(h);
    if (child == nullptr) continue;
    {
      WindowGuard guard(windowLock());
      if (child->life == Life::destroyed) continue;
      // This also covers a child that a WM_DESTROY handler created too late for the first pass.
      child->life = Life::destroying;
    }
    sendNcDestroyMessages(child);
  }
  SendMessage(window->handle, WM_NCDESTROY, 0, 0);
  removeWindow(window);
}

// True when the focus is on the window or anywhere below it.
bool holdsFocus(const ThreadQueue& queue, HWND window) {
  WindowGuard guard(windowLock());
  return queue.focus != nullptr && isSelfOrAncestor(window, queue.focus);
}

// Moves the focus out of a window that is going, while the window is still whole.
void moveFocusOut(const WindowPtr& window) {
  ThreadQueue& queue = *currentQueue();
  if (!holdsFocus(queue, window->handle)) return;
  HWND parent = nullptr;
  {
    WindowGuard guard(windowLock());
    // Destroyed inside its own WM_KILLFOCUS: the SetFocus under way takes the focus on to its window.
    if (queue.killingFocus != nullptr && isSelfOrAncestor(window->handle, queue.killingFocus)) return;
    parent = window->parent;
  }
  auto parentRecord = findWindow(parent);
  if (parentRecord != nullptr && !isGoing(parentRecord)) {
    SetFocus(parent);
  }
  if (holdsFocus(queue, window->handle)) SetFocus(nullptr);
}

void releaseCaptureInside(HWND window) {
  HWND capture = captureWindow();
  if (capture != nullptr && isSelfOrAncestor(window, capture)) ReleaseCapture();
}

// Expects the caller to have checked the thread and excluded the desktop. Owned windows go first,
// then the window is hidden and gives up activation, focus and capture, then the parents are told,
// and the destroy messages come last.
BOOL destroyWindow(const WindowPtr& window) {
  HWND handle = window->handle;
  {
    WindowGuard guard(windowLock());
    // A handler that calls DestroyWindow on a window already on its way out ends here, and the
    // call counts as success.
    if (window->life == Life::destroying || window->life == Life::destroyed) return TRUE;
    window->life = Life::destroying;
  }
  destroyOwned(handle);
  if (GetWindowLongPtr(handle, GWL_STYLE) & WS_VISIBLE) {
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // These three steps come before the destroy messages because the focus and capture tests walk
  // the parent links, which need the records of the window and its children still in the table.
  leaveActivation(handle);
  moveFocusOut(window);
  releaseCaptureInside(handle);
  notifyParents(window, WM_DESTROY);
  sendDestroyMessages(window);
  sendNcDestroyMessages(window);
  return TRUE;
}

}  // namespace

// Table access

std::recursive_mutex& windowLock() {
  // Recursive because functions that hold the lock call others that take it, as GetDlgItem does
  // with findWindow. Like the table, it is not destroyed at exit.
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

// Null for a null, unknown or destroyed handle, and the last error is not touched. The shared
// pointer keeps the record readable after the window is gone, so code that has run a handler must
// check the handle again.
WindowPtr findWindow(HWND window) {
  if (window == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  auto& windows = table().windows;
  auto found = windows.find(window);
  if (found == windows.end() || found->second->life == Life::destroyed) return nullptr;
  // Goes through desktopRecord so the caller sees the current screen size.
  if (found->second == table().desktop) return desktopRecord();
  return found->second;
}

// The lookup for API functions that must report a bad handle through GetLastError.
WindowPtr windowOrError(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return record;
}

// The live list: hold windowLock() for as long as the reference is in use. Code that runs
// callbacks takes topLevelSnapshot() instead.
std::vector<HWND>& topLevelWindows() { return table().topLevel; }

std::vector<HWND> topLevelSnapshot() {
  WindowGuard guard(windowLock());
  return table().topLevel;
}

// The parent's list, or the top-level list without a parent. A parent that is set must still be in
// the table, because its record is used without a test.
std::vector<HWND>& siblingsOf(const Window& window) {
  if (window.parent == nullptr) return table().topLevel;
  return findWindow(window.parent)->children;
}

// Breadth first: the root, its children, then their children. The vector grows while it is read,
// so the loop goes by index; an iterator would break when the storage moves.
std::vector<WindowPtr> subtree(const WindowPtr& root) {
  std::vector<WindowPtr> all{root};
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (HWND h : all[i]->children) {
      if (auto child = findWindow(h)) all.push_back(child);
    }
  }
  return all;
}

// A window is visible when it and all its parents have WS_VISIBLE. The walk uses raw pointers that
// the table keeps alive, so hold the lock around the call.
bool isVisibleChain(const Window& window) {
  for (const Window* w = &window; w != nullptr;) {
    if ((w->style & WS_VISIBLE) == 0) return false;
    if (w->parent == nullptr) return true;
    w = findWindow(w->parent).get();
  }
  return true;
}

// The same walk for WS_DISABLED: one disabled parent disables everything below it.
bool isEnabledChain(const Window& window) {
  for (const Window* w = &window; w != nullptr;) {
    if ((w->style & WS_DISABLED) != 0) return false;
    if (w->parent == nullptr) return true;
    w = findWindow(w->parent).get();
  }
  return true;
}

// Follows parents but not owners, so an owned dialog is its own top-level window. A window without
// a parent returns itself.
WindowPtr topLevelOf(const WindowPtr& window) {
  WindowGuard guard(windowLock());
  WindowPtr current = window;
  while (current != nullptr && current->parent != nullptr) current = findWindow(current->parent);
  return current;
}

// Counts the window itself as well as its parents; owners do not count. A null or dead `window`
// gives false.
bool isSelfOrAncestor(HWND ancestor, HWND window) {
  WindowGuard guard(windowLock());
  for (auto w = findWindow(window); w != nullptr; w = findWindow(w->parent)) {
    if (w->handle == ancestor) return true;
  }
  return false;
}

// Adds up the parents' client corners to reach screen coordinates. A child at 10,20 in a frame at
// 100,100 whose client area starts at 4,26 lies at 114,146.
POINT windowOrigin(const Window& window) {
  POINT origin{window.rect.left, window.rect.top};
  for (auto parent = findWindow(window.parent); parent != nullptr; parent = findWindow(parent->parent)) {
    origin.x += parent->rect.left + parent->client.left;
    origin.y += parent->rect.top + parent->client.top;
  }
  return origin;
}

POINT clientOrigin(const Window& window) {
  POINT origin = windowOrigin(window);
  return POINT{origin.x + window.client.left, origin.y + window.client.top};
}

void removeWindow(const WindowPtr& window) {
  {
    WindowGuard guard(windowLock());
    // A second call does nothing, so the class and queue counts below go down once for each
    // window.
    if (window->life == Life::destroyed) return;
    window->life = Life::destroyed;
    if (auto parent = findWindow(window->parent)) {
      auto& siblings = parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
    } else {
      auto& top = table().topLevel;
      top.erase(std::remove(top.begin(), top.end(), window->handle), top.end());
    }
    // Children can still be here when dropThreadWindows reaches a parent first; they lose their
    // link so that no walk goes through the dead handle.
    for (HWND h : window->children) {
      if (auto child = findWindow(h)) child->parent = nullptr;
    }
    window->children.clear();
    table().windows.erase(window->handle);
    --window->windowClass->windowCount;
    --window->queue->windowCount;
    window->object = nullptr;
  }
  // The paint, input and queue state kept elsewhere for this handle is dropped after the table's
  // own lock scope has ended.
  forgetPaint(window);
  forgetInputState(window->handle);
  purgeWindow(window->queue, window->handle);
  windowGone(window->handle);
}

void setCreateHook(CreateHook hook) {
  WindowGuard guard(windowLock());
  table().createHook = hook;
}

CreateHook createHook() {
  WindowGuard guard(windowLock());
  return table().createHook;
}

// For a window whose WM_NCCREATE failed: it gets WM_NCDESTROY but no WM_DESTROY. The mark makes a
// nested DestroyWindow return at once.
void destroyWithoutDestroyMessage(const WindowPtr& window) {
  {
    WindowGuard guard(windowLock());
    window->life = Life::destroying;
  }
  SendMessage(window->handle, WM_NCDESTROY, 0, 0);
  removeWindow(window);
}

// Removes the windows of a queue without sending them any destroy message. They are collected
// first because removeWindow erases from the map being walked here.
void dropThreadWindows(const QueuePtr& queue) {
  std::vector<WindowPtr> owned;
  {
    WindowGuard guard(windowLock());
    for (auto& [handle, window] : table().windows) {
      if (window->queue == queue) owned.push_back(window);
    }
  }
  for (auto& window : owned) removeWindow(window);
}

}  // namespace platform::win

using namespace platform::win;

// Creation and destruction

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID parameter) {
  if (className == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Placement placement = defaultPlacement(x, y, width, height, (style & WS_CHILD) != 0);
  return createWindow(CreateRequest{exStyle, className, windowName, style, placement, parent, menuOrId, instance,
                                    parameter});
}

BOOL DestroyWindow(HWND window) {
  auto record = windowOrError(window);
  if (record == nullptr) return FALSE;
  // A window can be destroyed only by the thread that created it, which also keeps its destroy
  // messages on that thread. The desktop cannot be destroyed.
  if (record->threadId != GetCurrentThreadId() || isDesktop(window)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return destroyWindow(record);
}

BOOL IsWindow(HWND window) { return findWindow(window) != nullptr; }

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  auto record = windowOrError(window);
  if (record == nullptr) return 0;
  if (processId != nullptr) *processId = static_cast<DWORD>(getpid());
  return record->threadId;
}

// The tree

HWND GetParent(HWND window) {
  auto record = windowOrError(window);
  if (record == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  // A child answers with its parent and a popup with its owner. An overlapped window answers null
  // even when it has an owner.
  if ((record->style & WS_CHILD) != 0) return record->parent;
  if ((record->style & WS_POPUP) != 0) return record->owner;
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  auto record = windowOrError(child);
  if (record == nullptr) return nullptr;
  HWND previous;
  {
    WindowGuard guard(windowLock());
    // The desktop as parent means top level, which the record stores as null.
    if (newParent != nullptr && isDesktop(newParent)) newParent = nullptr;
    // A window may not move under itself or one of its descendants: the parent links would form a
    // ring and the walks up the tree would not end.
    if (newParent != nullptr && (findWindow(newParent) == nullptr || isSelfOrAncestor(child, newParent))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    // A former top-level window reports the desktop, so null is left to mean failure.
    previous = record->parent != nullptr ? record->parent : desktopRecord()->handle;
    // The handle must leave the old list before record->parent changes, because siblingsOf chooses
    // the list by that field.
    auto& oldSiblings = siblingsOf(*record);
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), child), oldSiblings.end());
    record->parent = newParent;
    if (newParent == nullptr) record->style &= ~WS_CHILD;
    // The window arrives at the top of its new siblings, unlike a newly created child, which goes
    // to the bottom.
    siblingsOf(*record).insert(siblingsOf(*record).begin(), child);
  }
  invalidateWindowTree(child);
  return previous;
}

HWND GetAncestor(HWND window, UINT flags) {
  auto record = windowOrError(window);
  if (record == nullptr || isDesktop(window)) return nullptr;
  WindowGuard guard(windowLock());
  switch (flags) {
    // A top-level window answers with the desktop here; its owner is not considered.
    case GA_PARENT: return record->parent != nullptr ? record->parent : desktopRecord()->handle;
    case GA_ROOT: return topLevelOf(record)->handle;
    case GA_ROOTOWNER: {
      // Climbs to the top-level window and then from owner to owner: a dialog owned by a frame
      // that is owned by a main window gives the main window. An owner that is gone ends the
      // climb.
      auto root = topLevelOf(record);
      while (root->owner != nullptr && findWindow(root->owner) != nullptr) root = findWindow(root->owner);
      return root->handle;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetWindow(HWND window, UINT relation) {
  auto record = windowOrError(window);
  if (record == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  if (relation == GW_CHILD) return record->children.empty() ? nullptr : record->children.front();
  if (relation == GW_OWNER) return record->owner;
  // The first window in z-order that this window owns directly and that is both visible and
  // enabled.
  if (relation == GW_ENABLEDPOPUP) {
    for (HWND h : topLevelWindows()) {
      auto w = findWindow(h);
      if (w->owner == window && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return h;
    }
    return nullptr;
  }
  // The desktop is in no sibling list, so the relations below have no answer for it.
  if (isDesktop(window)) return nullptr;
  const auto& siblings = siblingsOf(*record);
  auto position = std::find(siblings.begin(), siblings.end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return position + 1 < siblings.end() ? *(position + 1) : nullptr;
    case GW_HWNDPREV: return position != siblings.begin() ? *(position - 1) : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetTopWindow(HWND window) {
  // Top-level windows are kept in their own list and not among the desktop's children, so the
  // desktop needs this separate path.
  if (window == nullptr || isDesktop(window)) {
    WindowGuard guard(windowLock());
    return topLevelWindows().empty() ? nullptr : topLevelWindows().front();
  }
  return GetWindow(window, GW_CHILD);
}

HWND GetNextWindow(HWND window, UINT relation) { return GetWindow(window, relation); }

// Climbs only through WS_CHILD windows, so a popup is not a child of its owner, and a window is
// not a child of itself.
BOOL IsChild(HWND parent, HWND window) {
  WindowGuard guard(windowLock());
  auto record = findWindow(window);
  while (record != nullptr && (record->style & WS_CHILD) != 0) {
    if (record->parent == parent) return TRUE;
    record = findWindow(record->parent);
  }
  return FALSE;
}

HWND GetDesktopWindow() {
  WindowGuard guard(windowLock());
  return desktopRecord()->handle;
}

HWND GetDlgItem(HWND dialog, int id) {
  auto record = windowOrError(dialog);
  if (record == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  // Looks at direct children only, and the first one in sibling order wins when an id is used
  // twice.
  for (HWND h : record->children) {
    auto child = findWindow(h);
    if (child != nullptr && static_cast<int>(child->id) == id) return h;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  auto record = windowOrError(window);
  if (record == nullptr) return 0;
  WindowGuard guard(windowLock());
  // For a window that is not a child the same field holds the menu handle passed at creation, so
  // it is not reported as an id.
  return (record->style & WS_CHILD) != 0 ? static_cast<int>(record->id) : 0;
}

namespace {
// A copy of all levels below `parent`, without `parent` itself; empty for a null or dead handle.
std::vector<HWND> descendantsOf(HWND parent) {
  WindowGuard guard(windowLock());
  std::vector<HWND> all;
  auto record = parent == nullptr ? nullptr : findWindow(parent);
  if (record == nullptr) return all;
  for (auto& w : subtree(record)) {
    if (w != record) all.push_back(w->handle);
  }
  return all;
}

// Works on a copy and without the lock, so a callback may create and destroy windows. Windows
// destroyed meanwhile are skipped and new ones are not visited. A callback that returns FALSE
// stops the run and makes the result FALSE.
BOOL enumerate(const std::vector<HWND>& windows, WNDENUMPROC callback, LPARAM parameter) {
  if (callback == nullptr) return FALSE;
  for (HWND h : windows) {
    if (IsWindow(h) && !callback(h, parameter)) return FALSE;
  }
  return TRUE;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM parameter) {
  return enumerate(descendantsOf(parent), callback, parameter);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM parameter) {
  std::vector<HWND> windows;
  {
    WindowGuard guard(windowLock());
    for (HWND h : topLevelWindows()) {
      auto w = findWindow(h);
      if (w != nullptr && w->threadId == threadId) windows.push_back(h);
    }
  }
  return enumerate(windows, callback, parameter);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
  return enumerate(topLevelSnapshot(), callback, parameter);
}

// The window record

namespace {
// The caller must have checked the offset with extraInRange.
LONG_PTR readExtra(const Window& w, int index) {
  LONG_PTR value = 0;
  std::memcpy(&value, w.extraBytes.data() + index, sizeof value);
  return value;
}

// The index is a byte offset and the whole LONG_PTR must fit: with 16 extra bytes and 8 byte
// values, 8 passes and 12 does not.
bool extraInRange(const Window& w, int index) {
  return index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w.extraBytes.size();
}

// Wraps the change in WM_STYLECHANGING and WM_STYLECHANGED, both sent without the lock. What gets
// stored is styleNew as the first handler leaves it, so a window can alter or undo the change.
LONG_PTR changeStyle(HWND window, int index, LONG_PTR value) {
  auto record = findWindow(window);
  STYLESTRUCT change{};
  {
    WindowGuard guard(windowLock());
    change.styleOld = index == GWL_STYLE ? record->style : record->exStyle;
  }
  change.styleNew = static_cast<DWORD>(value);
  auto type = static_cast<WPARAM>(index);
  SendMessage(window, WM_STYLECHANGING, type, reinterpret_cast<LPARAM>(&change));
  {
    WindowGuard guard(windowLock());
    // The WM_STYLECHANGING handler may have destroyed the window.
    if (!IsWindow(window)) return 0;
    if (index == GWL_STYLE) {
      record->style = change.styleNew;
    } else {
      record->exStyle = change.styleNew;
    }
  }
  SendMessage(window, WM_STYLECHANGED, type, reinterpret_cast<LPARAM>(&change));
  return static_cast<LONG_PTR>(change.styleOld);
}
}  // namespace

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  auto record = windowOrError(window);
  if (record == nullptr) return 0;
  WindowGuard guard(windowLock());
  switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(record->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(record->instance);
    // A child gives its parent, any other window its owner.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(record->parent != nullptr ? record->parent : record->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(record->id);
    case GWLP_USERDATA: return record->userData;
    default: break;
  }
  if (extraInRange(*record, index)) return readExtra(*record, index);
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  auto record = windowOrError(window);
  if (record == nullptr) return 0;
  // Handled before the lock is taken because a style change sends messages.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return changeStyle(window, index, value);
  WindowGuard guard(windowLock());
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(record->proc);
      // The old procedure goes back to the caller, who needs it to pass messages on after
      // subclassing.
      record->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(record->instance);
      record->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_HWNDPARENT:
      previous = reinterpret_cast<LONG_PTR>(record->owner);
      // Changes the owner of a top-level window. A child is left as it is; SetParent is what moves
      // it.
      if (record->parent == nullptr) record->owner = reinterpret_cast<HWND>(value);
      return previous;
    case GWLP_ID:
      previous = static_cast<LONG_PTR>(record->id);
      record->id = static_cast<UINT_PTR>(value);
      return previous;
    case GWLP_USERDATA:
      previous = record->userData;
      record->userData = value;
      return previous;
    default: break;
  }
  if (!extraInRange(*record, index)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  previous = readExtra(*record, index);
  std::memcpy(record->extraBytes.data() + index, &value, sizeof value);
  return previous;
}

LONG GetWindowLong(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtr(window, index)); }

LONG SetWindowLong(HWND window, int index, LONG value) {
  // Style bits widen through DWORD: WS_POPUP is 0x80000000, negative as a LONG, and would
  // otherwise be sign-extended. Other values keep their sign, so -1 stays -1.
  LONG_PTR wide = index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                               : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(SetWindowLongPtr(window, index, wide));
}

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A null text is sent as an empty one, so a WM_SETTEXT handler gets a valid string from here.
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0;
}

int GetWindowText(HWND window, LPSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  // Emptied first, so the caller has a terminated string even when the handle is bad or the window
  // does not answer.
  buffer[0] = '\0';
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(bufferSize),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr && SetWindowText(item, text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize) {
  if (buffer != nullptr && bufferSize > 0) buffer[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  return item == nullptr ? 0 : static_cast<UINT>(GetWindowText(item, buffer, bufferSize));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item == nullptr ? 0 : SendMessage(item, message, wParam, lParam);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  // TRUE says that the control exists, not that it took the new state.
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Every id in the range gets a message, so with 10 to 12 and a check id of 11, buttons 10 and 12
  // are cleared and 11 is set. Ids without a control are passed over, and a check id outside the
  // range clears them all.
  for (int id = firstId; id <= lastId; ++id) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

BOOL SetProp(HWND window, LPCSTR name, HANDLE data) {
  auto record = windowOrError(window);
  if (record == nullptr || name == nullptr) return FALSE;
  WindowGuard guard(windowLock());
  for (auto& [key, value] : record->props) {
    // An existing name, compared without regard to case, gets the new value in place, so a window
    // has one entry for a name. Just the handle value is kept.
    if (sameName(key, name)) {
      value = data;
      return TRUE;
    }
  }
  record->props.emplace_back(name, data);
  return TRUE;
}

HANDLE GetProp(HWND window, LPCSTR name) {
  auto record = findWindow(window);
  // A missing window and a missing property both give null, and the last error is not set for
  // either.
  if (record == nullptr || name == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  for (auto& [key, value] : record->props) {
    if (sameName(key, name)) return value;
  }
  return nullptr;
}

HANDLE RemoveProp(HWND window, LPCSTR name) {
  auto record = findWindow(window);
  if (record == nullptr || name == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  auto& props = record->props;
  auto found = std::find_if(props.begin(), props.end(), [&](const auto& p) { return sameName(p.first, name); });
  if (found == props.end()) return nullptr;
  // Taken out before the entry is erased and handed back, as the record does not free what the
  // handle stands for.
  HANDLE data = found->second;
  props.erase(found);
  return data;
}

// The text functions here work on byte strings, so no window is a Unicode window.
BOOL IsWindowUnicode(HWND) { return FALSE; }

void platform::setWindowCreateHook(void (*hook)(HWND window)) { setCreateHook(hook); }

// The object attached to the window, or null when there is none or the window has left the table.
// The record does not own it.
CWnd* platform::permanentObject(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  return record->object;
}

// A null object detaches the current one. FALSE means that the window no longer exists and nothing
// was stored.
BOOL platform::setPermanentObject(HWND window, CWnd* object) {
  auto record = findWindow(window);
  if (record == nullptr) return FALSE;
  WindowGuard guard(windowLock());
  record->object = object;
  return TRUE;
}
