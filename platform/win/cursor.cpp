// Standard cursors, the current cursor, the wait cursor and the beep counter.
#include "platform/win/cursor.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/lasterror.h"

namespace {

// Keeps one process-wide cursor state behind a mutex: the current handle, the show count, the wait
// cursor's nesting and the beep tallies. Handles are computed from the ids in this table, so
// LoadCursor and standardCursorId convert between the two without touching that state. The wait
// functions save the cursor at the outermost begin and put it back at the matching end. The mutex
// is not recursive, so code that holds it must not call another function that locks it.
constexpr std::array<int, 14> kStandardCursors = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                                  32644, 32645, 32646, 32648, 32649, 32650, 32651};

// A standard cursor's handle is its id shifted into an otherwise unused range, so it never meets another
// handle and needs no table.
constexpr UINT_PTR kCursorBase = 0x7C000000;

// Id 32512 is 0x7F00, so its handle is 0x7C007F00.
HCURSOR cursorHandle(int id) { return reinterpret_cast<HCURSOR>(kCursorBase + static_cast<UINT_PTR>(id)); }

struct CursorState {
  std::mutex mutex;
  HCURSOR current = cursorHandle(32512);
  int showCount = 0;
  int waitDepth = 0;
  HCURSOR beforeWait = nullptr;
  std::map<UINT, int> beeps;
  int beepTotal = 0;
};

CursorState& state() {
  // Allocated once and not deleted, so code that runs during static destruction can still use it.
  static auto* instance = new CursorState;
  return *instance;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance == nullptr && IS_INTRESOURCE(name)) {
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    for (int known : kStandardCursors) {
      if (known == id) return cursorHandle(id);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  std::lock_guard lock(state().mutex);
  HCURSOR previous = state().current;
  state().current = cursor;
  return previous;
}

HCURSOR GetCursor() {
  std::lock_guard lock(state().mutex);
  return state().current;
}

BOOL DestroyCursor(HCURSOR cursor) { return platform::standardCursorId(cursor) != 0; }

int ShowCursor(BOOL show) {
  std::lock_guard lock(state().mutex);
  return show ? ++state().showCount : --state().showCount;
}

BOOL MessageBeep(UINT type) {
  std::lock_guard lock(state().mutex);
  ++state().beeps[type];
  ++state().beepTotal;
  return TRUE;
}

int platform::beepCount() {
  std::lock_guard lock(state().mutex);
  return state().beepTotal;
}

int platform::beepCount(UINT type) {
  std::lock_guard lock(state().mutex);
  auto found = state().beeps.find(type);
  return found == state().beeps.end() ? 0 : found->second;
}

void platform::resetBeepCount() {
  std::lock_guard lock(state().mutex);
  state().beeps.clear();
  state().beepTotal = 0;
}

int platform::standardCursorId(HCURSOR cursor) {
  auto value = reinterpret_cast<UINT_PTR>(cursor);
  // Lower values, null included, are refused before the subtraction, which would wrap around in
  // unsigned arithmetic.
  if (value < kCursorBase) return 0;
  auto id = static_cast<int>(value - kCursorBase);
  for (int known : kStandardCursors) {
    if (known == id) return id;
  }
  return 0;
}

int platform::waitCursorDepth() {
  std::lock_guard lock(state().mutex);
  return state().waitDepth;
}

void platform::beginWaitCursor() {
  std::lock_guard lock(state().mutex);
  // Just the step from 0 to 1 saves the cursor; a nested begin would save the wait cursor itself.
  if (state().waitDepth++ == 0) state().beforeWait = state().current;
  state().current = cursorHandle(32514);
}

void platform::endWaitCursor() {
  std::lock_guard lock(state().mutex);
  // An unmatched end is ignored, so the depth stays at 0.
  if (state().waitDepth == 0) return;
  // This drops whatever SetCursor chose while the wait cursor was up.
  if (--state().waitDepth == 0) state().current = state().beforeWait;
}

CWaitCursor::CWaitCursor() { platform::beginWaitCursor(); }
CWaitCursor::~CWaitCursor() { platform::endWaitCursor(); }
void CWaitCursor::Restore() {
  // waitCursorDepth has released the mutex by the time SetCursor takes it.
  if (platform::waitCursorDepth() > 0) SetCursor(LoadCursor(nullptr, IDC_WAIT));
}
