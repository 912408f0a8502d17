// The tooltip control and CToolTipCtrl.
#include "platform/win/tooltip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/drawing.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/text.h"
#include "platform/win/controlkit.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"

namespace platform::controls {
namespace {

// Shows a small popup text when the mouse rests on a registered tool, which is a whole window or a
// rectangle in one. Mouse messages arrive by TTM_RELAYEVENT, from the caller or from tool windows
// subclassed here, and start the show timer; that timer asks for the text, sizes, places and shows
// the tip, and the pop timer hides it. A watch timer notices the mouse leaving when no message
// tells. Notifications run owner code that may change tools or destroy the tip. CToolTipCtrl wraps
// the messages, and ToolTipHost keeps one tool for the child under the mouse.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kWatchTimer = 3;
// Milliseconds between two looks at the cursor while a tool is current.
constexpr UINT kWatchPeriod = 100;
constexpr int kBelowCursor = 20;
// Used by both tipSize and paintTip, which must agree or the text would not fit its rectangle.
constexpr int kPadding = 2;  // inside the frame, around the text
constexpr int kFrame = 1;
constexpr int kResourceTextSize = 1024;
// Window properties on a subclassed tool window: the tooltip to relay to, and the procedure to
// pass messages on to.
constexpr const char* kRelayTipProperty = "platform.tooltip.relay";
constexpr const char* kRelayProcedureProperty = "platform.tooltip.procedure";

// A tool is identified by hwnd and id together. With TTF_IDISHWND the id is itself a window handle
// and that whole window is the tool; otherwise rect counts, in client coordinates of hwnd. The
// notifications go to hwnd in both cases.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE instance = nullptr;
  // The text is asked from hwnd each time it is needed, and text stays empty.
  bool callback = false;
  std::string text;
  LPARAM param = 0;
};

// The state of one tooltip window. Since current is an index into tools, -1 for none, whatever
// removes a tool must correct it too.
struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  // Negative means a single line of any length; from 0 up, text wraps at this width.
  int maxWidth = -1;
  // The delays derive from the double-click time: with 500 ms the tip appears after 500, goes
  // after 5000, and reappears on a neighbouring tool after 100.
  UINT initial = GetDoubleClickTime();
  UINT autoPop = 10 * GetDoubleClickTime();
  UINT reshow = GetDoubleClickTime() / 5;
  int current = -1;  // the tool under the mouse, waiting or shown
  bool shown = false;
  bool suppressed = false;  // a press hid the tip: none again on this tool
  POINT lastPoint{};
  // The text as measured and painted, with its prefixes already removed unless TTS_NOPREFIX is
  // set.
  std::string shownText;
  HFONT font = nullptr;
  COLORREF back = CLR_DEFAULT;
  COLORREF text = CLR_DEFAULT;
  RECT margin{};
};

HWND toolWindow(const Tool& tool) {
  return (tool.flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

bool sameTool(const Tool& tool, HWND hwnd, UINT_PTR id) { return tool.hwnd == hwnd && tool.id == id; }

// Answers the first match. Adding does not look for duplicates, so a second tool with the same
// window and id is reached only once the first is deleted.
int findTool(const TipState& state, HWND hwnd, UINT_PTR id) {
  for (int i = 0; i < static_cast<int>(state.tools.size()); ++i) {
    if (sameTool(state.tools[static_cast<std::size_t>(i)], hwnd, id)) return i;
  }
  return -1;
}

// The tool's area on the screen.
RECT screenRectOf(const Tool& tool) {
  RECT rect{};
  if ((tool.flags & TTF_IDISHWND) != 0) {
    GetWindowRect(reinterpret_cast<HWND>(tool.id), &rect);
    return rect;
  }
  rect = tool.rect;
  // A null target window means the screen; the rectangle is converted as its two corner points.
  MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool hits(const Tool& tool, HWND window, POINT screen) {
  const HWND own = toolWindow(tool);
  if (!IsWindow(own) || !IsWindowVisible(own)) return false;
  // The message may have come to the tool window, to one of its descendants, or to the owner
  // window, which receives the mouse for a disabled child. The point must still lie inside the
  // tool's area.
  const bool related = window == own || window == tool.hwnd || IsChild(own, window);
  if (!related) return false;
  RECT area = screenRectOf(tool);
  return PtInRect(&area, screen) != FALSE;
}

// Where tools overlap, the one added first wins.
int toolAt(const TipState& state, HWND window, POINT screen) {
  for (int i = 0; i < static_cast<int>(state.tools.size()); ++i) {
    if (hits(state.tools[static_cast<std::size_t>(i)], window, screen)) return i;
  }
  return -1;
}

// Texts

std::string resourceText(HINSTANCE instance, LPCSTR id) {
  // The buffer starts zeroed, so a string that cannot be loaded gives an empty text.
  char buffer[kResourceTextSize] = {};
  LoadString(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(id)), buffer, sizeof buffer);
  return buffer;
}

// A TOOLINFO's text into the tool.
void takeText(Tool& tool, HINSTANCE instance, LPCSTR text) {
  // The callback value is a marker, not a string address, so it has to be recognised before
  // anything reads through the pointer.
  tool.callback = text == LPSTR_TEXTCALLBACKA;
  tool.instance = instance;
  if (tool.callback) {
    tool.text.clear();
  } else if (instance != nullptr && text != nullptr && IS_INTRESOURCE(text)) {
    tool.text = resourceText(instance, text);
  } else {
    tool.text = textOf(text);
  }
}

// The text to show: the tool's own, or the owner's answer to TTN_NEEDTEXTA. The owner may change the
// tools meanwhile: the tool is found again by its window and id before its text is kept.
std::string askText(HWND tip, TipState& state, std::size_t index) {
  // A copy, because the owner may add or delete tools while it answers and a reference into the
  // vector would then dangle.
  const Tool asked = state.tools[index];
  if (!asked.callback) return asked.text;
  NMTTDISPINFOA request{};
  // The owner may fill szText in place, point lpszText at its own string, or set hinst and a
  // resource id.
  request.lpszText = request.szText;
  request.uFlags = asked.flags;
  request.lParam = asked.param;
  notifyWindow(asked.hwnd, tip, asked.id, TTN_NEEDTEXTA, &request.hdr);
  // The state must not be touched once the window is gone, so this test comes before any use of
  // it.
  if (!IsWindow(tip)) return std::string();  // the owner ended the tooltip
  // An owner may fill the whole array without a terminator.
  request.szText[sizeof request.szText - 1] = '\0';
  std::string text;
  if (request.hinst != nullptr && request.lpszText != nullptr && IS_INTRESOURCE(request.lpszText)) {
    text = resourceText(request.hinst, request.lpszText);
  } else if (request.lpszText != nullptr && request.lpszText != LPSTR_TEXTCALLBACKA) {
    text = request.lpszText;
  }
  // The index alone proves nothing after owner code has run: another tool may have moved into its
  // place. Such an answer is dropped, and empty text shows no tip.
  const bool same =
      index < state.tools.size() && state.tools[index].hwnd == asked.hwnd && state.tools[index].id == asked.id;
  if (!same) return std::string();
  // The owner asks for its answer to be kept, so the tool becomes a plain text tool and is not
  // asked again.
  if ((request.uFlags & TTF_DI_SETITEM) != 0) {
    state.tools[index].callback = false;
    state.tools[index].text = text;
  }
  return text;
}

// Removes the ampersands that mark access keys: "&Open" becomes "Open", "A && B" becomes "A & B",
// and a single ampersand at the end is dropped.
std::string withoutPrefixes(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
    } else if (text[i] == '&') {
      continue;
    }
    shown += text[i];
  }
  return shown;
}

// Showing and hiding

UINT textFormat(const TipState& state) { return DT_NOPREFIX | (state.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE); }

// Measures with the font and format that painting uses, then adds frame, padding and margins. A
// text of 50 by 13 without margins gives 56 by 19, as 2 * (1 + 2) = 6 is added each way.
SIZE tipSize(const TipState& state, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = controls::selectControlFont(dc, state.font);
  // In single-line format DT_CALCRECT widens the rectangle to the text, so a width of 0 is enough
  // to start with.
  RECT area{0, 0, state.maxWidth >= 0 ? state.maxWidth : 0, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, textFormat(state) | DT_CALCRECT);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  const int extra = 2 * (kFrame + kPadding);
  return SIZE{area.right - area.left + extra + state.margin.left + state.margin.right,
              area.bottom - area.top + extra + state.margin.top + state.margin.bottom};
}

// A centred tip sits directly below its tool; otherwise it goes below the cursor, far enough down
// not to be covered by the pointer.
POINT tipPlace(const Tool& tool, SIZE size) {
  POINT place{};
  if ((tool.flags & TTF_CENTERTIP) != 0) {
    const RECT area = screenRectOf(tool);
    place = POINT{(area.left + area.right - size.cx) / 2, area.bottom};
  } else {
    GetCursorPos(&place);
    place.y += kBelowCursor;
  }
  // Keeps the tip on the screen. One larger than the screen starts at 0, as the inner maximum
  // stops the upper limit from falling below the lower.
  place.x = std::clamp<LONG>(place.x, 0, std::max(0, metrics::kScreenWidth - size.cx));
  place.y = std::clamp<LONG>(place.y, 0, std::max(0, metrics::kScreenHeight - size.cy));
  return place;
}

LRESULT notifyTool(HWND tip, const Tool& tool, UINT code) {
  NMHDR header{};
  return notifyWindow(tool.hwnd, tip, tool.id, code, &header);
}

// Hides the tip of tool `index`; TTN_POP comes last, and answers whether the tooltip is still there (the
// owner may destroy it then, and with it `state`).
bool hideTool(HWND tip, TipState& state, int index) {
  KillTimer(tip, kPopTimer);
  if (!state.shown) return true;
  // Cleared before the notification, so owner code that comes back here finds the tip already
  // hidden and gets no second TTN_POP.
  state.shown = false;
  ShowWindow(tip, SW_HIDE);
  if (index < 0 || index >= static_cast<int>(state.tools.size())) return true;
  // Copied because the owner may change the tool list while it handles the notification.
  const Tool tool = state.tools[static_cast<std::size_t>(index)];
  notifyTool(tip, tool, TTN_POP);
  return IsWindow(tip) != FALSE;
}

bool hide(HWND tip, TipState& state) { return hideTool(tip, state, state.current); }

// The mouse is on no tool any more.
void leave(HWND tip, TipState& state) {
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kWatchTimer);
  // The state is reset before hiding and the old index passed on, since TTN_POP may destroy the
  // tooltip and nothing may use the state after that.
  const int current = state.current;
  state.current = -1;
  state.suppressed = false;
  hideTool(tip, state, current);
}

// Without TTS_ALWAYSTIP, tips appear only while the owner's top-level window is active. A tooltip
// without an owner is not restricted.
bool ownerActive(HWND tip) {
  if ((styleOf(tip) & TTS_ALWAYSTIP) != 0) return true;
  HWND owner = GetWindow(tip, GW_OWNER);
  return owner == nullptr || GetAncestor(owner, GA_ROOT) == GetActiveWindow();
}

void placeAndShow(HWND tip, TipState& state, const Tool& tool, const std::string& text) {
  // Stored before the window is shown, because painting draws shownText. The window text is set to
  // the same string, so reading it gives what the user sees.
  state.shownText = (styleOf(tip) & TTS_NOPREFIX) != 0 ? text : withoutPrefixes(text);
  SetWindowText(tip, state.shownText.c_str());
  const SIZE size = tipSize(state, state.shownText);
  // A nonzero answer means the owner has placed the window itself; the size is still set below,
  // but the position is left alone.
  const bool placedByOwner = notifyTool(tip, tool, TTN_SHOW) != 0;
  if (!IsWindow(tip)) return;
  const POINT place = tipPlace(tool, size);
  SetWindowPos(tip, HWND_TOPMOST, place.x, place.y, size.cx, size.cy,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | (placedByOwner ? SWP_NOMOVE : 0u));
  // A new text may need the same size as the old one, in which case resizing alone would not cause
  // a repaint.
  InvalidateRect(tip, nullptr, TRUE);
  UpdateWindow(tip);  // the tip shows drawn at once
  state.shown = true;
}

// Runs when the show timer fires. The timer is ended first because window timers repeat, and this
// one is meant to fire once per rest of the mouse.
void show(HWND tip, TipState& state) {
  KillTimer(tip, kShowTimer);
  if (!state.active || state.suppressed || state.current < 0 || !ownerActive(tip)) return;
  const int index = state.current;
  const std::string text = askText(tip, state, static_cast<std::size_t>(index));
  // Asking for the text runs owner code. The window is tested first, since the state may be gone
  // with it; a changed current tool makes the text obsolete.
  if (!IsWindow(tip) || state.current != index) return;
  if (text.empty()) return;
  placeAndShow(tip, state, state.tools[static_cast<std::size_t>(index)], text);
  if (state.shown) SetTimer(tip, kPopTimer, state.autoPop, nullptr);
}

// Brings a visible tip up to date after its tool or text has changed, and does nothing while no
// tip is shown. The pop timer is not restarted, so refreshing does not prolong the display.
void refreshShown(HWND tip, TipState& state) {
  if (!state.shown || state.current < 0) return;
  const int index = state.current;
  const std::string text = askText(tip, state, static_cast<std::size_t>(index));
  if (!IsWindow(tip) || state.current != index) return;
  // A tool that no longer has a text must not keep the old one on the screen.
  if (text.empty()) {
    hide(tip, state);
    return;
  }
  placeAndShow(tip, state, state.tools[static_cast<std::size_t>(state.current)], text);
}

// The mouse

bool isMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }

// Mouse messages carry client coordinates of the window that received them. Wheel messages carry
// screen coordinates and lie outside the range isMouseMessage accepts.
POINT screenPointOf(const MSG& message) {
  POINT point = pointOf(message.lParam);
  ClientToScreen(message.hwnd, &point);
  return point;
}

void mouseOn(HWND tip, TipState& state, int tool, POINT screen) {
  if (tool == state.current) {
    // Only a real change of position restarts the delay, so the tip appears once the mouse has
    // rested. Mouse moves repeated at the same point would otherwise keep putting it off.
    const bool moved = screen.x != state.lastPoint.x || screen.y != state.lastPoint.y;
    if (!state.shown && !state.suppressed && moved) SetTimer(tip, kShowTimer, state.initial, nullptr);
    state.lastPoint = screen;
    return;
  }
  // Has to be read before hide clears it. Going from a visible tip to another tool uses the short
  // reshow delay, for example 100 ms instead of 500.
  const bool wasShown = state.shown;
  if (!hide(tip, state)) return;
  state.current = tool;
  state.suppressed = false;
  state.lastPoint = screen;
  SetTimer(tip, kShowTimer, wasShown ? state.reshow : state.initial, nullptr);
  SetTimer(tip, kWatchTimer, kWatchPeriod, nullptr);
}

// The entry for relayed mouse messages: moves go to mouseOn, button messages hide the tip, and a
// point on no tool ends the current one. Other messages, and those for windows that no longer
// exist, are ignored.
void relay(HWND tip, TipState& state, const MSG* message) {
  if (message == nullptr || !state.active || !isMouseMessage(message->message) || !IsWindow(message->hwnd)) return;
  const POINT screen = screenPointOf(*message);
  const int tool = toolAt(state, message->hwnd, screen);
  if (tool < 0) {
    if (state.current >= 0) leave(tip, state);
    return;
  }
  if (message->message == WM_MOUSEMOVE) {
    mouseOn(tip, state, tool, screen);
    return;
  }
  // A press or release on a tool hides its tip until the mouse goes to another tool.
  KillTimer(tip, kShowTimer);
  if (!hide(tip, state)) return;
  // Set here as well because a press can come before any move on the tool. With the same tool
  // current, mouseOn sees the suppression and starts no timer.
  state.current = tool;
  state.suppressed = true;
  SetTimer(tip, kWatchTimer, kWatchPeriod, nullptr);
}

// The periodic look at where the mouse is, for tools whose leaving no relayed message tells.
void watch(HWND tip, TipState& state) {
  // With no current tool there is nothing to observe, so the timer ends itself.
  if (state.current < 0) {
    KillTimer(tip, kWatchTimer);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  HWND under = WindowFromPoint(cursor);
  // The mouse also counts as gone when the tip itself is under it, or when another window covers
  // the tool at that point.
  if (under == tip || !hits(state.tools[static_cast<std::size_t>(state.current)], under, cursor)) leave(tip, state);
}

// Subclassed tools

LRESULT relayingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto tip = reinterpret_cast<HWND>(GetProp(window, kRelayTipProperty));
  // Read before relaying, because the tooltip may run owner code that deletes the tool, and
  // unsubclass then removes this property.
  auto previous = reinterpret_cast<WNDPROC>(GetProp(window, kRelayProcedureProperty));
  if (tip != nullptr && isMouseMessage(message) && IsWindow(tip)) {
    // Only the window, the message and lParam are used by relay, so the screen point in the
    // structure can stay zero.
    MSG relayed{window, message, wParam, lParam, GetMessageTime(), POINT{}};
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  if (message == WM_NCDESTROY) {
    RemoveProp(window, kRelayTipProperty);
    RemoveProp(window, kRelayProcedureProperty);
    // The procedure is put back only if this one is still installed; otherwise a later subclass
    // would be cut out of the chain.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) == &relayingProcedure &&
        previous != nullptr) {
      SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
  }
  return previous != nullptr ? CallWindowProc(previous, window, message, wParam, lParam)
                             : DefWindowProc(window, message, wParam, lParam);
}

// A window holds one relay target, so the tooltip that subclasses it last receives its mouse
// messages.
void subclass(HWND tip, HWND window) {
  if (!IsWindow(window)) return;
  SetProp(window, kRelayTipProperty, reinterpret_cast<HANDLE>(tip));
  // Already subclassed: installing again would record relayingProcedure as its own predecessor,
  // and it would call itself without end.
  if (GetProp(window, kRelayProcedureProperty) != nullptr) return;
  const LONG_PTR previous = SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&relayingProcedure));
  SetProp(window, kRelayProcedureProperty, reinterpret_cast<HANDLE>(previous));
}

// Stops relaying; the procedure goes back when nothing has subclassed the window since.
void unsubclass(HWND tip, HWND window) {
  // A window that has since been taken over by another tooltip is left as it is.
  if (!IsWindow(window) || reinterpret_cast<HWND>(GetProp(window, kRelayTipProperty)) != tip) return;
  RemoveProp(window, kRelayTipProperty);
  auto previous = reinterpret_cast<WNDPROC>(GetProp(window, kRelayProcedureProperty));
  // If something else has subclassed the window later, this procedure stays in the chain and keeps
  // its predecessor property, which it needs to pass messages on. It relays nothing, as the
  // tooltip property is gone.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) == &relayingProcedure && previous != nullptr) {
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemoveProp(window, kRelayProcedureProperty);
  }
}

// Tools

Tool toolFrom(const TOOLINFO& info) {
  Tool tool;
  tool.flags = info.uFlags;
  tool.hwnd = info.hwnd;
  tool.id = info.uId;
  tool.rect = info.rect;
  // The shorter first version of the structure ends before lParam, so the field may be read only
  // when the size covers it.
  if (info.cbSize > TTTOOLINFOA_V1_SIZE) tool.param = info.lParam;
  takeText(tool, info.hinst, info.lpszText);
  return tool;
}

// The reverse of toolFrom. The caller's text pointer decides whether text is copied: null means it
// is not wanted, otherwise it must point to a buffer of at least 80 characters.
void fillInfo(const Tool& tool, TOOLINFO& info) {
  info.uFlags = tool.flags;
  info.hwnd = tool.hwnd;
  info.uId = tool.id;
  info.rect = tool.rect;
  info.hinst = tool.instance;
  if (tool.callback) {
    info.lpszText = LPSTR_TEXTCALLBACKA;
  } else if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKA) {
    copyText(tool.text, info.lpszText, 80);
  }
  if (info.cbSize > TTTOOLINFOA_V1_SIZE) info.lParam = tool.param;
}

// Accepts the first version of the structure and anything longer; a null pointer or a smaller size
// makes the request fail or do nothing.
bool validInfo(const TOOLINFO* info) { return info != nullptr && info->cbSize >= TTTOOLINFOA_V1_SIZE; }

LRESULT addTool(HWND tip, TipState& state, const TOOLINFO* info) {
  if (!validInfo(info)) return FALSE;
  state.tools.push_back(toolFrom(*info));
  // Without TTF_SUBCLASS the caller has to relay the tool window's mouse messages itself.
  if ((info->uFlags & TTF_SUBCLASS) != 0) subclass(tip, toolWindow(state.tools.back()));
  return TRUE;
}

void deleteTool(HWND tip, TipState& state, const TOOLINFO* info) {
  if (!validInfo(info)) return;
  const int index = findTool(state, info->hwnd, info->uId);
  if (index < 0) return;
  if (index == state.current) leave(tip, state);
  // Erasing moves later tools down by one: with tool 3 current, deleting tool 1 makes it tool 2.
  if (state.current > index) --state.current;
  const Tool gone = state.tools[static_cast<std::size_t>(index)];
  state.tools.erase(state.tools.begin() + index);
  // One window can hold several rectangle tools, so relaying stops only when the last subclassing
  // tool on it is gone.
  const bool stillRelayed = std::any_of(state.tools.begin(), state.tools.end(), [&](const Tool& t) {
    return (t.flags & TTF_SUBCLASS) != 0 && toolWindow(t) == toolWindow(gone);
  });
  if ((gone.flags & TTF_SUBCLASS) != 0 && !stillRelayed) unsubclass(tip, toolWindow(gone));
}

// Gives every subclassed window its procedure back where possible. Several tools on one window do
// no harm, as unsubclass ignores a window whose tooltip property is already removed.
void releaseTools(HWND tip, TipState& state) {
  for (const Tool& tool : state.tools) {
    if ((tool.flags & TTF_SUBCLASS) != 0) unsubclass(tip, toolWindow(tool));
  }
  state.tools.clear();
  state.current = -1;
}

// The pointer leads into the tool vector and holds only until tools are added or removed.
Tool* toolNamed(TipState& state, const TOOLINFO* info) {
  if (!validInfo(info)) return nullptr;
  const int index = findTool(state, info->hwnd, info->uId);
  return index >= 0 ? &state.tools[static_cast<std::size_t>(index)] : nullptr;
}

// Delays

void setDelay(TipState& state, WPARAM which, LPARAM lParam) {
  // The delay is a signed 16-bit value in the low word, so 32767 ms is the longest, and a negative
  // one asks for the default.
  const int given = static_cast<short>(LOWORD(lParam));
  const UINT base = given < 0 ? GetDoubleClickTime() : static_cast<UINT>(given);
  switch (which) {
    // One value sets all three delays: 400 gives 400 to appear, 4000 to stay and 80 to reappear.
    case TTDT_AUTOMATIC:
      state.initial = base;
      state.autoPop = 10 * base;
      state.reshow = base / 5;
      break;
    case TTDT_INITIAL: state.initial = base; break;
    // The default for a single delay keeps its own ratio to the double-click time, whereas a given
    // value is taken as it is.
    case TTDT_AUTOPOP: state.autoPop = given < 0 ? 10 * GetDoubleClickTime() : base; break;
    case TTDT_RESHOW: state.reshow = given < 0 ? GetDoubleClickTime() / 5 : base; break;
    default: break;
  }
}

LRESULT delay(const TipState& state, WPARAM which) {
  switch (which) {
    case TTDT_INITIAL: return state.initial;
    case TTDT_AUTOPOP: return state.autoPop;
    case TTDT_RESHOW: return state.reshow;
    default: return 0;
  }
}

// Drawing

void paintTip(HWND tip, const TipState& state, HDC dc) {
  RECT client;
  GetClientRect(tip, &client);
  HBRUSH back = CreateSolidBrush(colourOr(state.back, COLOR_INFOBK));
  FillRect(dc, &client, back);
  DeleteObject(back);
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT text = client;
  // Takes off on each side what tipSize added, so the text gets the rectangle it was measured for.
  InflateRect(&text, -(kFrame + kPadding), -(kFrame + kPadding));
  text.left += state.margin.left;
  text.top += state.margin.top;
  text.right -= state.margin.right;
  text.bottom -= state.margin.bottom;
  // Keeps the text from painting its own background over the fill.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colourOr(state.text, COLOR_INFOTEXT));
  DrawText(dc, state.shownText.c_str(), static_cast<int>(state.shownText.size()), &text, textFormat(state));
}

// Messages

LRESULT toolMessage(HWND tip, TipState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast suits all these messages but TTM_HITTEST, which passes a different structure and
  // casts again below.
  auto* info = reinterpret_cast<TOOLINFO*>(lParam);
  switch (message) {
    case TTM_ADDTOOL: return addTool(tip, state, info);
    case TTM_DELTOOL: deleteTool(tip, state, info); return 0;
    case TTM_NEWTOOLRECT:
      if (Tool* tool = toolNamed(state, info)) tool->rect = info->rect;
      return 0;
    case TTM_GETTOOLINFO: {
      Tool* tool = toolNamed(state, info);
      if (tool != nullptr) fillInfo(*tool, *info);
      return tool != nullptr;
    }
    case TTM_SETTOOLINFO:
      if (Tool* tool = toolNamed(state, info)) {
        *tool = toolFrom(*info);
        refreshShown(tip, state);
      }
      return 0;
    case TTM_UPDATETIPTEXT:
      if (Tool* tool = toolNamed(state, info)) {
        takeText(*tool, info->hinst, info->lpszText);
        refreshShown(tip, state);
      }
      return 0;
    case TTM_GETTEXT:
      if (Tool* tool = toolNamed(state, info)) {
        // A callback tool answers an empty text here; its owner is not asked.
        const std::string text = tool->callback ? std::string() : tool->text;
        // wParam is the size of the caller's buffer; 0 stands for 80.
        copyText(text, info->lpszText, wParam != 0 ? static_cast<int>(wParam) : 80);
      }
      return 0;
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(state.tools.size());
    case TTM_ENUMTOOLS:
      if (!validInfo(info) || wParam >= state.tools.size()) return FALSE;
      fillInfo(state.tools[wParam], *info);
      return TRUE;
    case TTM_GETCURRENTTOOL:
      // Only a tip that is showing counts as current, not one still waiting for its delay. The
      // structure is optional, so a null one merely asks whether there is a tip.
      if (!state.shown || state.current < 0) return FALSE;
      if (validInfo(info)) fillInfo(state.tools[static_cast<std::size_t>(state.current)], *info);
      return TRUE;
    case TTM_HITTEST: {
      auto* test = reinterpret_cast<TTHITTESTINFO*>(lParam);
      if (test == nullptr) return FALSE;
      // The point comes in client coordinates of the window named in the request, while tools are
      // compared on the screen.
      POINT screen = test->pt;
      ClientToScreen(test->hwnd, &screen);
      const int tool = toolAt(state, test->hwnd, screen);
      if (tool < 0) return FALSE;
      if (test->ti.cbSize >= TTTOOLINFOA_V1_SIZE) fillInfo(state.tools[static_cast<std::size_t>(tool)], test->ti);
      return TRUE;
    }
    default: return 0;
  }
}

// Must list the same messages as toolMessage handles; one missing here would go to the default
// procedure instead.
bool isToolMessage(UINT message) {
  switch (message) {
    case TTM_ADDTOOL:
    case TTM_DELTOOL:
    case TTM_NEWTOOLRECT:
    case TTM_GETTOOLINFO:
    case TTM_SETTOOLINFO:
    case TTM_UPDATETIPTEXT:
    case TTM_GETTEXT:
    case TTM_GETTOOLCOUNT:
    case TTM_ENUMTOOLS:
    case TTM_GETCURRENTTOOL:
    case TTM_HITTEST: return true;
    default: return false;
  }
}

LRESULT tipProcedure(HWND tip, TipState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isToolMessage(message)) return toolMessage(tip, state, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: paintControl(tip, state.font, [&](HDC dc) { paintTip(tip, state, dc); }); return 0;
    // paintTip fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT: state.font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    // A click on the tip must not take the activation from the window the user works in.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: {
      const bool transparent =
          state.current >= 0 && (state.tools[static_cast<std::size_t>(state.current)].flags & TTF_TRANSPARENT) != 0;
      // With TTF_TRANSPARENT the mouse passes through the tip to the window below it.
      return transparent ? HTTRANSPARENT : HTCLIENT;
    }
    case WM_MOUSEMOVE:
      leave(tip, state);  // the mouse on the tip itself
      return 0;
    case WM_TIMER:
      if (wParam == kShowTimer) {
        show(tip, state);
      } else if (wParam == kPopTimer) {
        hide(tip, state);
      } else if (wParam == kWatchTimer) {
        watch(tip, state);
      }
      return 0;
    case WM_DESTROY:
      KillTimer(tip, kShowTimer);
      KillTimer(tip, kPopTimer);
      KillTimer(tip, kWatchTimer);
      // Without this, tool windows that outlive the tooltip would keep its procedure and property.
      releaseTools(tip, state);
      return 0;
    case TTM_RELAYEVENT: relay(tip, state, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_ACTIVATE:
      state.active = wParam != 0;
      if (!state.active) leave(tip, state);
      return 0;
    case TTM_POP:
      KillTimer(tip, kShowTimer);
      // The order matters: when hide answers false the state no longer exists, so current may be
      // read only after a true answer. The suppression holds until the mouse goes to another tool.
      if (hide(tip, state) && state.current >= 0) state.suppressed = true;
      return 0;
    case TTM_UPDATE: refreshShown(tip, state); return 0;
    case TTM_SETDELAYTIME: setDelay(state, wParam, lParam); return 0;
    case TTM_GETDELAYTIME: return delay(state, wParam);
    case TTM_SETMAXTIPWIDTH: {
      const int previous = state.maxWidth;
      // Takes effect when the tip is next placed; a tip already showing is not resized here.
      // TTM_SETMARGIN works the same way.
      state.maxWidth = static_cast<int>(lParam);
      return previous;
    }
    case TTM_GETMAXTIPWIDTH: return state.maxWidth;
    case TTM_SETTIPBKCOLOR:
      state.back = static_cast<COLORREF>(wParam);
      InvalidateRect(tip, nullptr, TRUE);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      state.text = static_cast<COLORREF>(wParam);
      InvalidateRect(tip, nullptr, TRUE);
      return 0;
    case TTM_GETTIPBKCOLOR: return colourOr(state.back, COLOR_INFOBK);
    case TTM_GETTIPTEXTCOLOR: return colourOr(state.text, COLOR_INFOTEXT);
    case TTM_SETMARGIN:
      if (lParam != 0) state.margin = *reinterpret_cast<const RECT*>(lParam);
      return 0;
    case TTM_GETMARGIN:
      if (lParam != 0) *reinterpret_cast<RECT*>(lParam) = state.margin;
      return 0;
    case TTM_WINDOWFROMPOINT:
      return lParam != 0 ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lParam))) : 0;
    default: break;
  }
  return DefWindowProc(tip, message, wParam, lParam);
}

// The global object below registers the window class during static initialization, so no call is
// needed before a tooltip is created. The extra window bytes make room for the state slots.
struct ClassInstaller {
  ClassInstaller() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = &statefulProcedure<TipState, &tipProcedure>;
    wc.cbWndExtra = kStateSlots * static_cast<int>(sizeof(LONG_PTR));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = TOOLTIPS_CLASS;
    RegisterClass(&wc);
  }
} classInstaller;

}  // namespace
}  // namespace platform::controls

// CToolTipCtrl

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::~CToolTipCtrl() = default;

// The window starts as a popup without a useful place or size; placeAndShow sets both each time a
// tip appears.
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr);
}

// Builds the key under which a tool is stored, so adding and later calls must pass the same window
// and id. Id 0 means the whole window, registered under its parent, which then gets the
// notifications; any other id names an area inside the window.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& info, CWnd* window, UINT_PTR toolId) const {
  info = TOOLINFO{};
  info.cbSize = sizeof info;
  HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
  if (toolId == 0) {
    info.hwnd = ::GetParent(handle);
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(handle);
  } else {
    info.hwnd = handle;
    info.uId = toolId;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text, LPCRECT toolRect, UINT_PTR toolId) {
  TOOLINFO info;
  FillInToolInfo(info, window, toolId);
  if (toolRect != nullptr) {
    info.rect = *toolRect;
  } else if (toolId != 0 && info.hwnd != nullptr) {
    ::GetClientRect(info.hwnd, &info.rect);
  }
  info.lpszText = const_cast<LPSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* window, UINT textId, LPCRECT toolRect, UINT_PTR toolId) {
  CString text;
  text.LoadString(textId);
  // The loaded string lives only until this returns, which is enough because the control keeps its
  // own copy.
  return AddTool(window, text.GetString(), toolRect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR toolId) {
  TOOLINFO info;
  FillInToolInfo(info, window, toolId);
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::RelayEvent(LPMSG message) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message)); }
void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
int CToolTipCtrl::SetMaxTipWidth(int width) {
  return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, static_cast<LPARAM>(width)));
}
int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(SendMessage(TTM_GETMAXTIPWIDTH)); }
void CToolTipCtrl::SetDelayTime(UINT delay) {
  SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(static_cast<WORD>(delay), 0));
}
void CToolTipCtrl::SetDelayTime(DWORD duration, int time) {
  SendMessage(TTM_SETDELAYTIME, duration, MAKELPARAM(static_cast<WORD>(time), 0));
}
int CToolTipCtrl::GetDelayTime(DWORD duration) const {
  return static_cast<int>(SendMessage(TTM_GETDELAYTIME, duration));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* window, UINT_PTR toolId) {
  TOOLINFO info;
  FillInToolInfo(info, window, toolId);
  info.lpszText = const_cast<LPSTR>(text);
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}
void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* window, UINT_PTR toolId) {
  CString text;
  text.LoadString(textId);
  UpdateTipText(text.GetString(), window, toolId);
}
void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR toolId) const {
  TOOLINFO info;
  FillInToolInfo(info, window, toolId);
  char buffer[256] = {};
  info.lpszText = buffer;
  // The buffer size travels in wParam; without it the control would limit the text to 80
  // characters.
  SendMessage(TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&info));
  text = buffer;
}
BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& info, CWnd* window, UINT_PTR toolId) const {
  FillInToolInfo(info, window, toolId);
  return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info)));
}
void CToolTipCtrl::SetToolInfo(TOOLINFO* info) { SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(info)); }
void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect) {
  TOOLINFO info;
  FillInToolInfo(info, window, toolId);
  if (rect != nullptr) info.rect = *rect;
  SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}
BOOL CToolTipCtrl::HitTest(CWnd* window, CPoint point, TOOLINFO* info) const {
  TTHITTESTINFO test{};
  test.hwnd = window != nullptr ? window->GetSafeHwnd() : nullptr;
  test.pt = point;
  test.ti.cbSize = sizeof test.ti;
  const BOOL hit = static_cast<BOOL>(SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&test)));
  // The caller's structure is written only on a hit. No text comes with it unless the tool is a
  // callback tool, because the request carries a null text pointer.
  if (hit && info != nullptr) *info = test.ti;
  return hit;
}
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
void CToolTipCtrl::Update() { SendMessage(TTM_UPDATE); }
COLORREF CToolTipCtrl::GetTipBkColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPBKCOLOR)); }
void CToolTipCtrl::SetTipBkColor(COLORREF colour) { SendMessage(TTM_SETTIPBKCOLOR, colour); }
COLORREF CToolTipCtrl::GetTipTextColor() const { return static_cast<COLORREF>(SendMessage(TTM_GETTIPTEXTCOLOR)); }
void CToolTipCtrl::SetTipTextColor(COLORREF colour) { SendMessage(TTM_SETTIPTEXTCOLOR, colour); }
void CToolTipCtrl::GetMargin(LPRECT rect) const { SendMessage(TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(rect)); }
void CToolTipCtrl::SetMargin(LPRECT rect) { SendMessage(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(rect)); }

// ToolTipHost

namespace platform {

ToolTipHost::~ToolTipHost() {
  // The tip is owned by the owner window and may already have been destroyed with it, so the
  // handle is tested first.
  if (IsWindow(tip_.m_hWnd)) tip_.DestroyWindow();
}

void ToolTipHost::enable(bool on) {
  // Remembered even while there is no tip; control applies it when it creates one.
  enabled_ = on;
  if (IsWindow(tip_.m_hWnd)) tip_.Activate(on ? TRUE : FALSE);
}

CToolTipCtrl* ToolTipHost::control() {
  if (!IsWindow(owner_)) return nullptr;
  if (!IsWindow(tip_.m_hWnd)) {
    // A new tip knows no tools, so the remembered one is forgotten and filter will add it again.
    tool_ = nullptr;
    if (!tip_.Create(CWnd::FromHandle(owner_))) return nullptr;
    tip_.Activate(enabled_ ? TRUE : FALSE);
  }
  return &tip_;
}

HWND ToolTipHost::childAt(POINT screen) const {
  for (HWND child = GetWindow(owner_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // Children with this id are passed over and the search goes on behind them, so they get no tip
    // of their own.
    if (!IsWindowVisible(child) || GetDlgCtrlID(child) == 0xFFFF) continue;
    RECT area;
    GetWindowRect(child, &area);
    if (PtInRect(&area, screen)) return child;
  }
  return nullptr;
}

void ToolTipHost::filter(const MSG& message) {
  const bool mouse = message.message >= WM_MOUSEFIRST && message.message <= WM_MBUTTONDBLCLK;
  // Only mouse messages for the owner or its descendants matter, and they are checked before
  // control, so other traffic does not create the tip window.
  if (!enabled_ || !mouse || (message.hwnd != owner_ && !IsChild(owner_, message.hwnd))) return;
  CToolTipCtrl* tip = control();
  if (tip == nullptr) return;
  POINT screen = controls::pointOf(message.lParam);
  ClientToScreen(message.hwnd, &screen);
  HWND child = childAt(screen);
  // The tip holds at most one tool, swapped as the mouse goes from child to child. Children can
  // thus come and go without being registered, and the owner is asked for each text through the
  // callback.
  if (child != tool_) {
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = owner_;
    // The old tool is deleted before the new one is added, which also hides its tip. The id alone
    // is changed in between, as both share owner and flags.
    if (tool_ != nullptr) {
      info.uId = reinterpret_cast<UINT_PTR>(tool_);
      tip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
    }
    tool_ = child;
    if (child != nullptr) {
      info.uId = reinterpret_cast<UINT_PTR>(child);
      info.lpszText = LPSTR_TEXTCALLBACKA;
      tip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    }
  }
  // The message is copied because RelayEvent takes a pointer to a non-const one. It is relayed
  // after the swap, so the tip already knows the child it falls on.
  MSG relayed = message;
  tip->RelayEvent(&relayed);
}

}  // namespace platform
