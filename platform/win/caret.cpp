// The per-thread caret.
#include "platform/win/caret.h"

#include <atomic>

#include "platform/core/thread.h"
#include "platform/gdi/drawing.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace {

// Keeps one caret record per thread and turns changes of its place or visibility into invalidated
// rectangles of the owner window. Nothing is drawn until that window paints and calls paintCaret,
// which inverts the rectangle. Showing, hiding, moving and painting reach the record through
// caretFor, which refuses a missing or destroyed owner and a window that is not the owner. A hide
// count of 0 means the caret shows.
constexpr int kDefaultHeight = 16;

struct Caret {
  HWND owner = nullptr;
  POINT position{};
  SIZE size{};
  int hideCount = 1;  // shows at 0
};

Caret& threadCaret() {
  thread_local Caret caret;
  return caret;
}

std::atomic<UINT> blinkTime{530};

bool ownsCaret(const Caret& caret) { return caret.owner != nullptr && IsWindow(caret.owner); }

RECT rectOf(const Caret& caret) {
  return RECT{caret.position.x, caret.position.y, caret.position.x + caret.size.cx, caret.position.y + caret.size.cy};
}

// Works on the record as it stands, so callers place it with care: HideCaret calls it before
// counting up, ShowCaret after counting down, SetCaretPos on both sides of the move.
void invalidateShown(const Caret& caret) {
  if (!ownsCaret(caret) || caret.hideCount != 0) return;
  RECT rect = rectOf(caret);
  InvalidateRect(caret.owner, &rect, FALSE);
}

// The caret's window when `window` names it (or is null); null otherwise.
Caret* caretFor(HWND window) {
  Caret& caret = threadCaret();
  if (!ownsCaret(caret)) return nullptr;
  if (window != nullptr && window != caret.owner) return nullptr;
  return &caret;
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (!IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return FALSE;
  DestroyCaret();
  Caret& caret = threadCaret();
  caret.owner = window;
  caret.position = POINT{0, 0};
  caret.size = SIZE{width > 0 ? width : 1, height > 0 ? height : kDefaultHeight};
  caret.hideCount = 1;
  return TRUE;
}

BOOL DestroyCaret() {
  Caret& caret = threadCaret();
  if (caret.owner == nullptr) return FALSE;
  invalidateShown(caret);
  // The fresh record has no owner, so a second DestroyCaret answers FALSE.
  caret = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  Caret* caret = caretFor(window);
  // The count stops at 0: extra ShowCaret calls fail, and a single HideCaret still hides the
  // caret.
  if (caret == nullptr || caret->hideCount == 0) return FALSE;
  --caret->hideCount;
  invalidateShown(*caret);
  return TRUE;
}

BOOL HideCaret(HWND window) {
  Caret* caret = caretFor(window);
  if (caret == nullptr) return FALSE;
  invalidateShown(*caret);
  ++caret->hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret* caret = caretFor(nullptr);
  if (caret == nullptr) return FALSE;
  if (caret->position.x == x && caret->position.y == y) return TRUE;
  invalidateShown(*caret);
  caret->position = POINT{x, y};
  invalidateShown(*caret);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  Caret* caret = caretFor(nullptr);
  if (caret == nullptr || point == nullptr) return FALSE;
  *point = caret->position;
  return TRUE;
}

UINT GetCaretBlinkTime() { return blinkTime.load(); }

BOOL SetCaretBlinkTime(UINT milliseconds) {
  blinkTime.store(milliseconds);
  return TRUE;
}

void platform::paintCaret(HWND window, HDC dc) {
  Caret* caret = caretFor(window);
  // caretFor takes a null window for the owner; painting needs the window named, so null is turned
  // away here.
  if (caret == nullptr || window == nullptr || caret->hideCount != 0) return;
  RECT rect = rectOf(*caret);
  InvertRect(dc, &rect);
}

bool platform::caretOf(HWND window, RECT* rect, bool* visible) {
  Caret* caret = caretFor(window);
  if (caret == nullptr || window == nullptr) return false;
  if (rect != nullptr) *rect = rectOf(*caret);
  if (visible != nullptr) *visible = caret->hideCount == 0;
  return true;
}
