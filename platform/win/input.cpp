// Keyboard and mouse input: the system key state, routing raw events to threads, turning them into
// messages when a thread takes them, TranslateMessage and mouse tracking.
#include "platform/win/input.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/core/lasterror.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/cursor.h"
#include "platform/win/msgqueue.h"
#include "platform/win/window.h"
#include "platform/win/winlayer.h"

namespace platform::win {
namespace {

// The keyboard

struct KeyPlace {
  // Two keys can share a scan code and differ in the extended flag: 0x47 is VK_NUMPAD7 without it
  // and VK_HOME with it.
  UINT vk;
  UINT scan;
  bool extended;
};

// Searched from the top in both directions, so order matters where a code repeats: 0x45 maps back
// to VK_NUMLOCK because that entry stands before VK_PAUSE, and 0x4C to VK_NUMPAD5 before VK_CLEAR.
constexpr KeyPlace kKeyPlaces[] = {
    {VK_ESCAPE, 0x01, false},   {'1', 0x02, false},         {'2', 0x03, false},        {'3', 0x04, false},
    {'4', 0x05, false},         {'5', 0x06, false},         {'6', 0x07, false},        {'7', 0x08, false},
    {'8', 0x09, false},         {'9', 0x0A, false},         {'0', 0x0B, false},        {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false},     {VK_TAB, 0x0F, false},     {'Q', 0x10, false},
    {'W', 0x11, false},         {'E', 0x12, false},         {'R', 0x13, false},        {'T', 0x14, false},
    {'Y', 0x15, false},         {'U', 0x16, false},         {'I', 0x17, false},        {'O', 0x18, false},
    {'P', 0x19, false},         {VK_OEM_4, 0x1A, false},    {VK_OEM_6, 0x1B, false},   {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false},  {VK_LCONTROL, 0x1D, false}, {VK_RCONTROL, 0x1D, true}, {'A', 0x1E, false},
    {'S', 0x1F, false},         {'D', 0x20, false},         {'F', 0x21, false},        {'G', 0x22, false},
    {'H', 0x23, false},         {'J', 0x24, false},         {'K', 0x25, false},        {'L', 0x26, false},
    {VK_OEM_1, 0x27, false},    {VK_OEM_7, 0x28, false},    {VK_OEM_3, 0x29, false},   {VK_SHIFT, 0x2A, false},
    {VK_LSHIFT, 0x2A, false},   {VK_OEM_5, 0x2B, false},    {'Z', 0x2C, false},        {'X', 0x2D, false},
    {'C', 0x2E, false},         {'V', 0x2F, false},         {'B', 0x30, false},        {'N', 0x31, false},
    {'M', 0x32, false},         {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},
    {VK_DIVIDE, 0x35, true},    {VK_RSHIFT, 0x36, false},   {VK_MULTIPLY, 0x37, false}, {VK_MENU, 0x38, false},
    {VK_LMENU, 0x38, false},    {VK_RMENU, 0x38, true},     {VK_SPACE, 0x39, false},   {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false},       {VK_F2, 0x3C, false},       {VK_F3, 0x3D, false},      {VK_F4, 0x3E, false},
    {VK_F5, 0x3F, false},       {VK_F6, 0x40, false},       {VK_F7, 0x41, false},      {VK_F8, 0x42, false},
    {VK_F9, 0x43, false},       {VK_F10, 0x44, false},      {VK_NUMLOCK, 0x45, false}, {VK_SCROLL, 0x46, false},
    {VK_NUMPAD7, 0x47, false},  {VK_HOME, 0x47, true},      {VK_NUMPAD8, 0x48, false}, {VK_UP, 0x48, true},
    {VK_NUMPAD9, 0x49, false},  {VK_PRIOR, 0x49, true},     {VK_SUBTRACT, 0x4A, false}, {VK_NUMPAD4, 0x4B, false},
    {VK_LEFT, 0x4B, true},      {VK_NUMPAD5, 0x4C, false},  {VK_CLEAR, 0x4C, false},   {VK_NUMPAD6, 0x4D, false},
    {VK_RIGHT, 0x4D, true},     {VK_ADD, 0x4E, false},      {VK_NUMPAD1, 0x4F, false}, {VK_END, 0x4F, true},
    {VK_NUMPAD2, 0x50, false},  {VK_DOWN, 0x50, true},      {VK_NUMPAD3, 0x51, false}, {VK_NEXT, 0x51, true},
    {VK_NUMPAD0, 0x52, false},  {VK_INSERT, 0x52, true},    {VK_DECIMAL, 0x53, false}, {VK_DELETE, 0x53, true},
    {VK_F11, 0x57, false},      {VK_F12, 0x58, false},      {VK_LWIN, 0x5B, true},     {VK_RWIN, 0x5C, true},
    {VK_APPS, 0x5D, true},      {VK_PAUSE, 0x45, false},    {VK_SNAPSHOT, 0x37, true},
};

struct Shifted {
  UINT vk;
  char plain;
  char shifted;
};

// Read both ways: plainCharacter goes from key to character, VkKeyScan from character to key.
// Space has the same character twice, so Shift does not change it.
constexpr Shifted kPunctuation[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},
};

// Indexed by the digit, starting at 0: Shift with '1' gives '!' and with '0' gives ')'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct Numpad {
  UINT vk;
  char character;
};
constexpr Numpad kNumpad[] = {
    {VK_MULTIPLY, '*'}, {VK_ADD, '+'}, {VK_SUBTRACT, '-'}, {VK_DECIMAL, '.'}, {VK_DIVIDE, '/'}};

// Bit 0x80 of a key's byte means held down; bit 0x01 is the toggle of the lock keys. The index is
// not checked, so vk must be below 256.
bool isDown(const std::array<BYTE, 256>& keys, UINT vk) { return (keys[vk] & 0x80) != 0; }

// Letters count from 1, so Ctrl+C gives 67 - 65 + 1 = 3. With Ctrl, Enter gives a line feed (10)
// instead of 13, and Backspace gives 127 instead of 8. The answer 0 means the key makes no
// character.
UINT controlCharacter(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
  switch (vk) {
    case VK_OEM_4: return 27;
    case VK_OEM_5: return 28;
    case VK_OEM_6: return 29;
    case VK_RETURN: return 10;
    case VK_BACK: return 127;
    case VK_SPACE: return ' ';
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

UINT plainCharacter(UINT vk, bool shift, bool caps) {
  // Shift and Caps Lock cancel each other: 'A' with one of them stays 65, with both or neither it
  // becomes 97. Digits and punctuation below ignore Caps Lock.
  if (vk >= 'A' && vk <= 'Z') return (shift != caps) ? vk : vk + ('a' - 'A');
  if (vk >= '0' && vk <= '9') return shift ? static_cast<UINT>(kShiftedDigits[vk - '0']) : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  for (const Numpad& n : kNumpad)
    if (n.vk == vk) return static_cast<UINT>(n.character);
  for (const Shifted& p : kPunctuation)
    if (p.vk == vk) return static_cast<UINT>(static_cast<BYTE>(shift ? p.shifted : p.plain));
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

// The system's input state

struct SystemInput {
  std::mutex mutex;
  std::array<BYTE, 256> keys{};
  POINT cursor{};
  bool clipped = false;
  RECT clip{};  // ClipCursor's rectangle while clipped
};

// The point moved into the clip rectangle (its right and bottom edges left out).
POINT clippedPoint(const SystemInput& input, POINT point) {
  if (!input.clipped) return point;
  point.x = std::clamp(point.x, input.clip.left, std::max(input.clip.left, input.clip.right - 1));
  point.y = std::clamp(point.y, input.clip.top, std::max(input.clip.top, input.clip.bottom - 1));
  return point;
}

SystemInput& systemInput() {
  static auto* instance = new SystemInput;
  return *instance;
}

// Records a key change in the system state; answers the state after it and whether the key was down.
std::array<BYTE, 256> applyKey(UINT vk, bool down, bool* wasDown) {
  auto& input = systemInput();
  std::lock_guard lock(input.mutex);
  // Changes the down bit alone, so the toggle bit of a lock key survives its release.
  auto set = [&](UINT key) {
    if (down) {
      input.keys[key] = static_cast<BYTE>(input.keys[key] | 0x80);
    } else {
      input.keys[key] = static_cast<BYTE>(input.keys[key] & ~0x80);
    }
  };
  *wasDown = (input.keys[vk] & 0x80) != 0;
  // The toggle flips on the change from up to down. A held key that repeats arrives with wasDown
  // set and does not flip it again.
  if (down && !*wasDown && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) input.keys[vk] ^= 0x01;
  set(vk);
  // The generic keys follow their left and right keys, and the other way round.
  struct Pair {
    UINT generic, left, right;
  };
  // A generic key stays down while either side is held: with both Shift keys down, releasing
  // VK_RSHIFT leaves VK_SHIFT down until VK_LSHIFT goes up too. A generic key injected by itself
  // is recorded as the left one.
  for (const Pair& p : {Pair{VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, Pair{VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                        Pair{VK_MENU, VK_LMENU, VK_RMENU}}) {
    if (vk == p.generic) set(p.left);
    if (vk == p.left || vk == p.right) {
      bool any = (input.keys[p.left] & 0x80) || (input.keys[p.right] & 0x80);
      input.keys[p.generic] = static_cast<BYTE>(any ? (input.keys[p.generic] | 0x80) : (input.keys[p.generic] & ~0x80));
    }
  }
  // The copy is made under the lock, so the event carries exactly the state this change produced,
  // whatever other threads inject next.
  return input.keys;
}

std::array<BYTE, 256> keySnapshot() {
  auto& input = systemInput();
  std::lock_guard lock(input.mutex);
  return input.keys;
}

// Moves the cursor, kept inside the clip rectangle; answers where it went.
POINT setCursorPoint(POINT point) {
  auto& input = systemInput();
  std::lock_guard lock(input.mutex);
  input.cursor = clippedPoint(input, point);
  return input.cursor;
}

// Works on the snapshot carried by the event, so the flags describe the moment of the mouse event,
// not the moment its message is read.
UINT mouseKeyFlags(const std::array<BYTE, 256>& keys) {
  UINT flags = 0;
  if (isDown(keys, VK_LBUTTON)) flags |= MK_LBUTTON;
  if (isDown(keys, VK_RBUTTON)) flags |= MK_RBUTTON;
  if (isDown(keys, VK_MBUTTON)) flags |= MK_MBUTTON;
  if (isDown(keys, VK_SHIFT)) flags |= MK_SHIFT;
  if (isDown(keys, VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// Buttons are named by their down messages; this gives the key-state slot that records whether the
// button is held.
UINT buttonKey(UINT button) {
  switch (button) {
    case WM_RBUTTONDOWN: return VK_RBUTTON;
    case WM_MBUTTONDOWN: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

// Routing to a thread

QueuePtr queueOf(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return nullptr;
  WindowGuard guard(windowLock());
  return record->queue;
}

QueuePtr keyboardQueue() {
  // With no window in the foreground the event goes to the injecting thread's own queue, so
  // keyboard and wheel events have a receiver even then. mouseQueue has no such fallback and can
  // answer null.
  if (QueuePtr q = queueOf(foregroundWindow())) return q;
  return currentQueue();
}

// Where a mouse event goes: the capture's thread, else the thread of the window under the mouse, else (the
// mouse over no window) the foreground thread, which may by then have set a capture. The thread decides
// when it takes the event.
QueuePtr mouseQueue(POINT screen) {
  if (QueuePtr q = queueOf(captureWindow())) return q;
  if (auto top = topLevelAt(screen)) {
    WindowGuard guard(windowLock());
    return top->queue;
  }
  return queueOf(foregroundWindow());
}

// A thread tracking a window the mouse is no longer over learns it at once, even when the mouse event
// goes to another thread.
void leaveOtherThreads(const QueuePtr& receiver, POINT screen) {
  auto top = topLevelAt(screen);
  for (const QueuePtr& queue : allQueues()) {
    // The receiving thread is skipped because trackLeave does this check there when it takes the
    // event.
    if (queue == receiver) continue;
    HWND tracked = nullptr;
    {
      WindowGuard guard(windowLock());
      tracked = queue->trackedLeave;
      if (tracked == nullptr) continue;
      auto trackedTop = topLevelOf(findWindow(tracked));
      // Still over the same top-level window: the tracking stands, and finer moves between its
      // child windows are left to the owning thread.
      if (trackedTop != nullptr && trackedTop == top) continue;
      // Cleared under the lock before the message is posted, so one request yields one
      // WM_MOUSELEAVE even if another event arrives meanwhile.
      queue->trackedLeave = nullptr;
    }
    PostMessage(tracked, WM_MOUSELEAVE, 0, 0);
  }
}

void deliverMouse(InputEvent event) {
  // Stamped before routing. mouseTarget may pass the event on to another thread, and the
  // double-click test there still measures from this time.
  event.time = static_cast<DWORD>(messageClock());
  QueuePtr receiver = mouseQueue(event.screen);
  leaveOtherThreads(receiver, event.screen);
  if (receiver != nullptr) postInput(receiver, event);
}

// Turning events into messages

LPARAM keyLParam(const InputEvent& e, bool alt) {
  // The low word is a repeat count of 1 and the scan code starts at bit 16. Pressing 'A' (scan
  // 0x1E) gives 0x001E0001; releasing it adds bits 30 and 31, giving 0xC01E0001.
  DWORD bits = 1u | ((e.scan & 0xFFu) << 16);
  if (e.extended) bits |= 1u << 24;
  if (alt) bits |= 1u << 29;
  // Bit 30 says the key was down before. A release sets it whatever wasDown says.
  if (e.wasDown || !e.down) bits |= 1u << 30;
  if (!e.down) bits |= 1u << 31;
  return static_cast<LPARAM>(bits);
}

bool acceptsInput(HWND window) {
  auto record = findWindow(window);
  if (record == nullptr) return false;
  WindowGuard guard(windowLock());
  return isEnabledChain(*record);
}

bool keyToMessage(const InputEvent& event, MSG* out, bool commit) {
  ThreadQueue& queue = *currentQueue();
  HWND target;
  bool noFocus = false;
  {
    WindowGuard guard(windowLock());
    target = queue.focus;
    if (target == nullptr) {
      // Without a focus window the active window gets the key, and noFocus turns it into a
      // WM_SYSKEY message.
      target = queue.active;
      noFocus = true;
    }
  }
  if (target == nullptr || !acceptsInput(target)) return false;
  // The snapshot is taken after the change, so on the release of VK_MENU it already shows the key
  // as up; the second test still counts that release as an Alt key event.
  const bool alt = isDown(event.keys, VK_MENU) || (event.vk == VK_MENU && !event.down);
  const bool ctrl = isDown(event.keys, VK_CONTROL);
  // Alt+X is a system key, while Ctrl+Alt+X is an ordinary one. F10 and VK_MENU itself are system
  // keys whatever else is held.
  const bool system = noFocus || (alt && !ctrl) || event.vk == VK_F10 || event.vk == VK_MENU;
  UINT message = event.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  *out = MSG{target, message, event.vk, keyLParam(event, alt), event.time, {}};
  GetCursorPos(&out->pt);
  // The thread's key state moves forward when the event is really taken, so GetKeyState and
  // TranslateMessage match the message in hand and not keys pressed since. A mere look leaves it
  // alone.
  if (commit) queue.keys = event.keys;
  return true;
}

bool characterToMessage(const InputEvent& event, MSG* out) {
  ThreadQueue& queue = *currentQueue();
  HWND target;
  {
    WindowGuard guard(windowLock());
    // Unlike keys, characters have no fallback to the active window: without a focus there is no
    // message.
    target = queue.focus;
  }
  if (target == nullptr || !acceptsInput(target)) return false;
  *out = MSG{target, WM_CHAR, event.character, 1, event.time, {}};
  GetCursorPos(&out->pt);
  return true;
}

bool wheelToMessage(const InputEvent& event, MSG* out, bool commit) {
  ThreadQueue& queue = *currentQueue();
  HWND target;
  {
    WindowGuard guard(windowLock());
    // The wheel follows the focus, not the window under the mouse; the position is still passed
    // on, in screen coordinates.
    target = queue.focus != nullptr ? queue.focus : queue.active;
  }
  if (target == nullptr || !acceptsInput(target)) return false;
  // The delta goes into the high word as a signed 16-bit value: -120 becomes 0xFF88, which the
  // reader must take as a SHORT to get the sign back.
  WPARAM wParam = MAKEWPARAM(mouseKeyFlags(event.keys), static_cast<WORD>(static_cast<SHORT>(event.wheelDelta)));
  *out = MSG{target, WM_MOUSEWHEEL, wParam, MAKELPARAM(event.screen.x, event.screen.y), event.time, event.screen};
  if (commit) queue.keys = event.keys;
  return true;
}

bool classHasDoubleClicks(HWND window) { return (GetClassLongPtr(window, GCL_STYLE) & CS_DBLCLKS) != 0; }

bool isDoubleClick(const ThreadQueue& queue, HWND target, UINT downMessage, const InputEvent& event) {
  // The same button on the same window, soon enough and near enough. The width and height are
  // those of a box centred on the first press, hence the halves.
  return queue.lastClickMessage == downMessage && queue.lastClickWindow == target &&
         event.time - queue.lastClickTime <= metrics::kDoubleClickTime &&
         std::abs(event.screen.x - queue.lastClickPoint.x) <= metrics::kDoubleClickWidth / 2 &&
         std::abs(event.screen.y - queue.lastClickPoint.y) <= metrics::kDoubleClickHeight / 2;
}

UINT buttonMessage(UINT downMessage, bool down, bool doubleClick, bool client) {
  // Releasing the right button gives 0x204 + 1 = 0x205, WM_RBUTTONUP. Outside the client area
  // 0x160 is taken off, giving 0xA5, WM_NCRBUTTONUP; this works because both message groups have
  // the same order.
  UINT message = downMessage + (down ? (doubleClick ? 2 : 0) : 1);  // DOWN, UP, DBLCLK follow each other
  return client ? message : message - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN);
}

void trackLeave(ThreadQueue& queue, HWND target, int hit) {
  HWND tracked = nullptr;
  {
    WindowGuard guard(windowLock());
    // Tracking survives only over the tracked window's own client area. Moving onto one of its
    // child windows or onto its frame counts as leaving.
    if (queue.trackedLeave == nullptr || (queue.trackedLeave == target && hit == HTCLIENT)) return;
    tracked = queue.trackedLeave;
    queue.trackedLeave = nullptr;
  }
  PostMessage(tracked, WM_MOUSELEAVE, 0, 0);
}

// Activation by a click; answers false when the window's answer eats the click.
bool mouseActivate(HWND target, int hit, UINT message) {
  auto top = topLevelOf(findWindow(target));
  if (top == nullptr) return true;
  HWND topHandle = top->handle;
  {
    WindowGuard guard(windowLock());
    // A window that is already active, or that refuses activation by style, is not asked, and the
    // click goes through.
    if (currentQueue()->active == topHandle || (top->exStyle & WS_EX_NOACTIVATE) != 0) return true;
  }
  // Sent after the lock is released, because the window's own code runs here and may call back
  // into the window functions.
  LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle), MAKELPARAM(hit, message));
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) activateByClick(topHandle);
  // Activation and eating the click are separate: MA_NOACTIVATE still lets the click through,
  // while MA_ACTIVATEANDEAT activates and drops it.
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Finds where a mouse event lands in the calling thread; false when it belongs to another thread (passed
// there when committing) or to no window.
bool mouseTarget(InputEvent& event, HWND* target, int* hit, bool commit) {
  // A capture overrides the position: its window gets the event as a client-area one even with the
  // mouse outside it, so its client coordinates can be negative.
  HWND capture = captureWindow();
  if (capture != nullptr) {
    QueuePtr owner = queueOf(capture);
    if (owner.get() != currentQueueIfAny()) {
      // The capture may have changed since the event was queued, so it is handed to the thread
      // that holds it now. This waits for commit, or every look at the queue would post another
      // copy.
      if (commit && owner != nullptr) postInput(owner, event);
      return false;
    }
    *target = capture;
    *hit = HTCLIENT;
    return true;
  }
  auto top = topLevelAt(event.screen);
  if (top == nullptr) return false;
  QueuePtr owner;
  {
    WindowGuard guard(windowLock());
    owner = top->queue;
  }
  if (owner.get() != currentQueueIfAny()) {
    if (commit) postInput(owner, event);
    return false;
  }
  if (!acceptsInput(top->handle)) {
    // A disabled top-level window (the owner of a modal dialog) takes no mouse input.
    if (commit && event.kind == InputEvent::Kind::mouseButton && event.down) {
      // HTERROR with the button message tells the window that it was pressed while disabled. Moves
      // and releases send nothing.
      SendMessage(top->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(top->handle),
                  MAKELPARAM(static_cast<WORD>(HTERROR), event.button));
    }
    return false;
  }
  *target = windowAtPoint(event.screen, hit, true);
  return *target != nullptr;
}

bool mouseToMessage(InputEvent& event, MSG* out, bool commit) {
  HWND target = nullptr;
  int hit = HTNOWHERE;
  if (!mouseTarget(event, &target, &hit, commit)) return false;
  ThreadQueue& queue = *currentQueue();
  const bool client = hit == HTCLIENT;
  const bool button = event.kind == InputEvent::Kind::mouseButton;
  // Outside the client area double clicks are reported for every window; inside it the class must
  // have CS_DBLCLKS, and without it the second press is a plain down message.
  const bool doubleClick = button && event.down && (!client || classHasDoubleClicks(target)) &&
                           isDoubleClick(queue, target, event.button, event);
  UINT message = button ? buttonMessage(event.button, event.down, doubleClick, client)
                        : (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE);
  POINT point = event.screen;
  // Non-client messages carry the hit code and screen coordinates; client messages replace these
  // with the key flags and client coordinates.
  WPARAM wParam = static_cast<WPARAM>(hit);
  if (client) {
    ScreenToClient(target, &point);
    wParam = mouseKeyFlags(event.keys);
  }
  *out = MSG{target, message, wParam, MAKELPARAM(point.x, point.y), event.time, event.screen};
  // A look ends here. What follows changes the queue's state or sends messages, and must happen
  // once per event.
  if (!commit) return true;
  queue.keys = event.keys;
  trackLeave(queue, target, hit);
  mouseMovedForHover(target, hit, event.screen);
  // While a window holds the capture the cursor is left as it is, and no window is asked to set
  // it.
  if (captureWindow() == nullptr) {
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), message));
  }
  if (button && event.down) {
    // Storing 0 after a double click makes the next press start afresh: three quick presses give
    // down, double click, down.
    queue.lastClickMessage = doubleClick ? 0 : event.button;
    queue.lastClickWindow = target;
    queue.lastClickTime = event.time;
    queue.lastClickPoint = event.screen;
    // The click is recorded before this, so a press eaten by the activation still counts as the
    // first half of a double click.
    if (!mouseActivate(target, hit, message)) return false;
  }
  // The messages sent above run window code that may have destroyed the target; its message is
  // then dropped.
  return IsWindow(target) != FALSE;
}

}  // namespace

// With commit false this works out the message without changing the thread's key, click or
// tracking state; with true the event is being taken. False means it yields no message for this
// thread. Characters need no commit, as they change no state.
bool inputToMessage(InputEvent& event, MSG* out, bool commit) {
  switch (event.kind) {
    case InputEvent::Kind::key: return keyToMessage(event, out, commit);
    case InputEvent::Kind::character: return characterToMessage(event, out);
    case InputEvent::Kind::wheel: return wheelToMessage(event, out, commit);
    case InputEvent::Kind::mouseMove:
    case InputEvent::Kind::mouseButton: return mouseToMessage(event, out, commit);
  }
  return false;
}

UINT characterOfKey(UINT vk, const std::array<BYTE, 256>& keys, bool* system) {
  const bool shift = isDown(keys, VK_SHIFT);
  const bool ctrl = isDown(keys, VK_CONTROL);
  const bool alt = isDown(keys, VK_MENU);
  const bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
  if (system != nullptr) *system = alt && !ctrl;
  // Tested before Ctrl alone, so Ctrl+Alt with a letter gives no character instead of a control
  // character.
  if (ctrl && alt) return 0;
  if (ctrl) return controlCharacter(vk);
  return plainCharacter(vk, shift, caps);
}

}  // namespace platform::win

using namespace platform::win;

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  ThreadQueue& queue = *currentQueue();
  // The calling thread's view, as of the last input event it took, so it agrees with the message
  // being handled even when newer keys are waiting.
  BYTE state = queue.keys[static_cast<std::size_t>(virtualKey)];
  // Bit 0x8000 makes the SHORT negative for a held key. Caps Lock switched on and still held gives
  // 0x8001.
  return static_cast<SHORT>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // Reads the system state, so it sees a key before its message has been taken. The toggle bit is
  // left out of the answer.
  BYTE state = keySnapshot()[static_cast<std::size_t>(virtualKey)];
  return static_cast<SHORT>((state & 0x80) != 0 ? 0x8000 : 0);
}

BOOL GetKeyboardState(PBYTE keys) {
  if (keys == nullptr) return FALSE;
  const auto& state = currentQueue()->keys;
  // Copies 256 bytes, so the caller's buffer must be at least that long.
  std::copy(state.begin(), state.end(), keys);
  return TRUE;
}

UINT MapVirtualKey(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC: {
      bool extended = false;
      return platform::scanCodeOf(code, &extended);
    }
    case MAPVK_VSC_TO_VK:
      // The left-hand keys are passed over in favour of the generic ones: 0x2A answers VK_SHIFT.
      // Extended entries are passed over too, so 0x48 answers VK_NUMPAD8 and not VK_UP.
      for (const KeyPlace& k : kKeyPlaces)
        if (k.scan == code && !k.extended && k.vk != VK_LSHIFT && k.vk != VK_LCONTROL && k.vk != VK_LMENU) return k.vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      UINT c = plainCharacter(code, false, false);
      // Letters are answered in upper case: 'A' comes back from plainCharacter as 'a' and is
      // turned into 'A' again.
      return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
    }
    default: return 0;
  }
}

// The low byte is the key, 0x100 stands for Shift and 0x200 for Ctrl: 'a' gives 0x41, 'A' gives
// 0x141, '!' gives 0x131. A character that no key makes answers -1.
SHORT VkKeyScan(CHAR character) {
  auto c = static_cast<BYTE>(character);
  if (c >= 'a' && c <= 'z') return static_cast<SHORT>(c - ('a' - 'A'));
  if (c >= 'A' && c <= 'Z') return static_cast<SHORT>(0x100 | c);
  if (c >= '0' && c <= '9') return static_cast<SHORT>(c);
  // Stops at 10 so that the string's closing zero is not compared; character 0 then ends up at -1.
  for (int i = 0; i < 10; ++i)
    if (kShiftedDigits[i] == character) return static_cast<SHORT>(0x100 | ('0' + i));
  for (const Shifted& p : kPunctuation) {
    if (p.plain == character) return static_cast<SHORT>(p.vk);
    if (p.shifted == character) return static_cast<SHORT>(0x100 | p.vk);
  }
  switch (c) {
    case 8: return VK_BACK;
    case 9: return VK_TAB;
    case 13: return VK_RETURN;
    case 27: return VK_ESCAPE;
    default: break;
  }
  if (c >= 1 && c <= 26) return static_cast<SHORT>(0x200 | ('A' + c - 1));
  return -1;
}

UINT GetDoubleClickTime() { return platform::metrics::kDoubleClickTime; }

namespace {

BOOL queryTracking(ThreadQueue& queue, LPTRACKMOUSEEVENT track) {
  HWND hovered = hoverWindow();
  WindowGuard guard(windowLock());
  track->dwFlags = (queue.trackedLeave != nullptr ? TME_LEAVE : 0) | (hovered != nullptr ? TME_HOVER : 0);
  // One structure can name one window, so when both kinds are pending the leave window is the one
  // reported.
  track->hwndTrack = queue.trackedLeave != nullptr ? queue.trackedLeave : hovered;
  return TRUE;
}

BOOL cancelTracking(ThreadQueue& queue, const TRACKMOUSEEVENT& track) {
  // A request is cancelled if it belongs to the window named; otherwise it stays, and the call
  // still answers TRUE.
  if ((track.dwFlags & TME_HOVER) != 0 && hoverWindow() == track.hwndTrack) trackHover(nullptr, 0, POINT{});
  if ((track.dwFlags & TME_LEAVE) != 0) {
    WindowGuard guard(windowLock());
    if (queue.trackedLeave == track.hwndTrack) queue.trackedLeave = nullptr;
  }
  return TRUE;
}

}  // namespace

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (track == nullptr || track->cbSize < sizeof(TRACKMOUSEEVENT) || (track->dwFlags & TME_NONCLIENT) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ThreadQueue& queue = *currentQueue();
  // Handled before the window is checked, because in a query hwndTrack is filled in and not read.
  if ((track->dwFlags & TME_QUERY) != 0) return queryTracking(queue, track);
  auto record = windowOrError(track->hwndTrack);
  if (record == nullptr) return FALSE;
  if ((track->dwFlags & TME_CANCEL) != 0) return cancelTracking(queue, *track);
  POINT cursor;
  GetCursorPos(&cursor);
  int hit = HTNOWHERE;
  // The window itself must be under the mouse with its client area; a child window lying over that
  // spot counts as outside.
  const bool inside = windowAtPoint(cursor, &hit, true) == track->hwndTrack && hit == HTCLIENT;
  if ((track->dwFlags & TME_LEAVE) != 0) {
    if (!inside) {
      PostMessage(track->hwndTrack, WM_MOUSELEAVE, 0, 0);  // already outside: the leave comes at once
    } else {
      WindowGuard guard(windowLock());
      // A thread has one slot for this, so a new request replaces an earlier one for another
      // window.
      queue.trackedLeave = track->hwndTrack;
    }
  }
  // A hover asked for while the mouse is outside starts nothing, yet the call succeeds.
  if ((track->dwFlags & TME_HOVER) != 0 && inside) {
    DWORD time = track->dwHoverTime == HOVER_DEFAULT ? platform::metrics::kHoverTime : track->dwHoverTime;
    trackHover(track->hwndTrack, time, cursor);
  }
  return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr) return FALSE;
  const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
  const bool keyUp = message->message == WM_KEYUP || message->message == WM_SYSKEYUP;
  // Key releases answer TRUE although they make no character; messages that are not key messages
  // answer FALSE.
  if (!keyDown) return keyUp;
  ThreadQueue& queue = *currentQueue();
  bool system = false;
  // Uses the thread's key state, which keyToMessage set when this key was taken. The call
  // therefore belongs on the thread that took the message, before it takes further input.
  UINT character = characterOfKey(static_cast<UINT>(message->wParam), queue.keys, &system);
  // Keys such as the arrows make no character, but the message was still a key message, hence
  // TRUE.
  if (character == 0) return TRUE;
  UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  MSG made{message->hwnd, charMessage, character, message->lParam, message->time, message->pt};
  withQueues([&] {
    // The check and the insertion happen together inside withQueues, so nothing is added to a
    // queue that has ended.
    if (!queue.ended) queue.posted.push_front(made);  // taken next, before other posted messages
  });
  return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  auto& input = systemInput();
  std::lock_guard lock(input.mutex);
  *point = input.cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  setCursorPoint(POINT{x, y});
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  auto& input = systemInput();
  std::lock_guard lock(input.mutex);
  if (rect == nullptr) {
    input.clipped = false;
    return TRUE;
  }
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT clip{std::max(rect->left, screen.left), std::max(rect->top, screen.top), std::min(rect->right, screen.right),
            std::min(rect->bottom, screen.bottom)};
  if (clip.right < clip.left) clip.right = clip.left;
  if (clip.bottom < clip.top) clip.bottom = clip.top;
  input.clip = clip;
  input.clipped = true;
  input.cursor = clippedPoint(input, input.cursor);
  return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
  if (rect == nullptr) return FALSE;
  auto& input = systemInput();
  std::lock_guard lock(input.mutex);
  *rect = input.clipped ? input.clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}

UINT platform::scanCodeOf(UINT virtualKey, bool* extended) {
  for (const KeyPlace& k : kKeyPlaces) {
    if (k.vk == virtualKey) {
      if (extended != nullptr) *extended = k.extended;
      return k.scan;
    }
  }
  // An unknown key gets scan code 0, and the flag is still written, so the caller does not read a
  // stale value.
  if (extended != nullptr) *extended = false;
  return 0;
}

void platform::injectKey(UINT virtualKey, bool down) {
  InputEvent event;
  event.kind = InputEvent::Kind::key;
  // Masked to a byte because it indexes the 256-entry key state.
  event.vk = virtualKey & 0xFF;
  event.scan = scanCodeOf(event.vk, &event.extended);
  event.down = down;
  // The system state changes now, while the receiving thread sees the key in its own state once it
  // takes the event.
  event.keys = applyKey(event.vk, down, &event.wasDown);
  event.time = static_cast<DWORD>(messageClock());
  postInput(keyboardQueue(), event);
}

// Skips the key path: no key is recorded as pressed, and the result is a WM_CHAR without
// TranslateMessage.
void platform::injectCharacter(BYTE character) {
  InputEvent event;
  event.kind = InputEvent::Kind::character;
  event.character = character;
  event.keys = keySnapshot();
  event.time = static_cast<DWORD>(messageClock());
  postInput(keyboardQueue(), event);
}

void platform::injectMouseMove(POINT screen) {
  screen = setCursorPoint(screen);
  InputEvent event;
  event.kind = InputEvent::Kind::mouseMove;
  event.screen = screen;
  event.keys = keySnapshot();
  deliverMouse(event);
}

void platform::injectMouseButton(UINT button, bool down, POINT screen) {
  screen = setCursorPoint(screen);
  InputEvent event;
  event.kind = InputEvent::Kind::mouseButton;
  event.button = button == WM_RBUTTONDOWN || button == WM_MBUTTONDOWN ? button : WM_LBUTTONDOWN;
  event.down = down;
  event.screen = screen;
  event.keys = applyKey(buttonKey(event.button), down, &event.wasDown);
  deliverMouse(event);
}

void platform::injectWheel(int delta, POINT screen) {
  screen = setCursorPoint(screen);
  InputEvent event;
  event.kind = InputEvent::Kind::wheel;
  event.wheelDelta = delta;
  event.screen = screen;
  event.keys = keySnapshot();
  event.time = static_cast<DWORD>(messageClock());
  postInput(keyboardQueue(), event);
}
