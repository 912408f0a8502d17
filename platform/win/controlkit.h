// Internal to the window layer's controls: what every control shares. Not for use outside platform/win.
//
// - State: a control keeps its state object in slot 0 of its window's extra bytes, made at WM_NCCREATE and
//   released at WM_NCDESTROY by statefulProcedure; a control destroyed inside one of its own notifications
//   has its state deleted when the outermost of its messages returns, never under code still running for
//   it.
// - Texts: a window's text, text copied into a caller's buffer, text measured with a control's font.
// - Notifications to the parent: commandToParent by WM_COMMAND (the standard controls), notifyToParent by
//   WM_NOTIFY (the common controls).
// - Drawing: the parent's background brush, the control's font, the WM_PAINT scope, one-pixel lines.
// - Classes: registerControlClass makes a process-wide class; each control registers its own when the
//   library loads.
// Everything here runs on the control's own thread.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace platform::controls {

// the window's extra bytes

// A LONG_PTR slot of the window's extra bytes (index in slots, not bytes).
LONG_PTR slot(HWND control, int index);
LONG_PTR setSlot(HWND control, int index, LONG_PTR value);

DWORD styleOf(HWND control);
// The point of a mouse message's lParam.
inline POINT pointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// the state object

template <class State>
struct KeptState {
  template <class... Args>
  explicit KeptState(Args&&... args) : state(std::forward<Args>(args)...) {}
  State state;
  int uses = 0;
  bool released = false;
};

// Runs handle(state) with the state kept through it (exceptions included).
template <class State, class Handle>
LRESULT withKeptState(KeptState<State>* kept, Handle handle) {
  struct Use {
    KeptState<State>* kept;
    explicit Use(KeptState<State>* k) : kept(k) { ++kept->uses; }
    ~Use() {
      if (--kept->uses == 0 && kept->released) delete kept;
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
  } use(kept);
  return handle(kept->state);
}

// WM_NCDESTROY's part: deletes the state now, or once the messages still being handled return.
template <class State>
void releaseKeptState(KeptState<State>* kept) {
  if (kept == nullptr) return;
  if (kept->uses > 0) {
    kept->released = true;
  } else {
    delete kept;
  }
}

// The extra bytes of a control whose state is all in its state object.
inline constexpr int kStateSlots = 1;

// A window procedure over a state object: `Handler` sees every message from WM_NCCREATE to the last before
// WM_NCDESTROY with the control's state (made from the window's handle when State takes one); before and
// after, DefWindowProc answers.
template <class State, LRESULT (*Handler)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT statefulProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    KeptState<State>* made = nullptr;
    if constexpr (std::is_constructible_v<State, HWND>) {
      made = new KeptState<State>(control);
    } else {
      made = new KeptState<State>;
    }
    setSlot(control, 0, reinterpret_cast<LONG_PTR>(made));
  }
  auto* kept = reinterpret_cast<KeptState<State>*>(slot(control, 0));
  if (message == WM_NCDESTROY) {
    setSlot(control, 0, 0);
    releaseKeptState(kept);
    return DefWindowProc(control, message, wParam, lParam);
  }
  if (kept == nullptr) return DefWindowProc(control, message, wParam, lParam);
  return withKeptState(kept, [&](State& state) { return Handler(control, state, message, wParam, lParam); });
}

// The state of a control run by statefulProcedure<State, ...>; null before WM_NCCREATE and from
// WM_NCDESTROY on (so also once a notification has destroyed the control).
template <class State>
State* stateOf(HWND control) {
  auto* kept = reinterpret_cast<KeptState<State>*>(slot(control, 0));
  return kept != nullptr ? &kept->state : nullptr;
}

// A field of a control's state, or `Value{}` when the control has no state (yet or any more).
template <class State, class Value>
Value fieldOf(HWND control, Value State::*field) {
  const State* state = stateOf<State>(control);
  return state != nullptr ? state->*field : Value{};
}
// Sets a field of a control's state (when it has one); answers the value before.
template <class State, class Value>
Value setField(HWND control, Value State::*field, Value value) {
  State* state = stateOf<State>(control);
  if (state == nullptr) return Value{};
  Value previous = state->*field;
  state->*field = value;
  return previous;
}

// texts

std::string windowText(HWND control);
// Copies text into a caller's buffer of `size` bytes (cut, always terminated when size > 0); answers
// the bytes copied without the terminator.
int copyText(const std::string& text, LPSTR buffer, int size);
// A text pointer that may be null as a string.
std::string textOf(LPCSTR text);
// Text measured with the control's font (WM_SETFONT's, else DEFAULT_GUI_FONT) on a screen DC.
SIZE textExtent(HFONT font, const std::string& text);
TEXTMETRIC fontMetrics(HFONT font);

// notifications to the parent

// WM_COMMAND (the control's id and `code`; the control's handle) to the parent, when it has one.
void commandToParent(HWND control, UINT code);
// WM_NOTIFY to `target` with the header filled in (from, id, code); answers the target's answer (0 when
// there is no target).
LRESULT notifyWindow(HWND target, HWND from, UINT_PTR id, UINT code, NMHDR* header);
// The same to the control's parent, with the control's id; a bare NMHDR when `header` is null.
LRESULT notifyToParent(HWND control, UINT code, NMHDR* header = nullptr);

// drawing

// Asks the parent for the background brush (WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, ...) with the paint DC;
// the default colours and brush when the parent has none or answers none.
HBRUSH parentBrush(HWND control, HDC dc, UINT message);
// Selects the control's font (WM_SETFONT's, else DEFAULT_GUI_FONT) into the DC; answers the previous one.
HGDIOBJ selectControlFont(HDC dc, HFONT font);

// WM_PAINT: BeginPaint, the control's font selected, `paint(dc)`, EndPaint.
template <class Paint>
void paintControl(HWND control, HFONT font, Paint paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  if (dc != nullptr) {
    const int saved = SaveDC(dc);
    selectControlFont(dc, font);
    paint(dc);
    RestoreDC(dc, saved);
  }
  EndPaint(control, &ps);
}

// One-pixel lines in a system colour.
void horizontalLine(HDC dc, int left, int right, int y, int colour);
void verticalLine(HDC dc, int x, int top, int bottom, int colour);
// A colour a caller set, or the system colour for CLR_DEFAULT and CLR_NONE.
COLORREF colourOr(COLORREF colour, int systemColour);

// scrolling

// Where a scroll bar's code (SB_*) moves a position: by a line or a page, to the thumb, or to either end
// (`last`); the caller clamps it.
int scrollCodeTarget(int code, int current, int line, int page, int thumb, int last);

// classes

// Registers a process-wide control class with `slots` LONG_PTR slots of extra bytes.
void registerControlClass(const char* name, WNDPROC procedure, int slots);

}  // namespace platform::controls
