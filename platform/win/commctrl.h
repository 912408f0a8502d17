// The common controls' shared part: InitCommonControls / InitCommonControlsEx, and what the tab control,
// list view, month calendar and tooltip share inside the layer (their state object in the window's
// extra bytes, WM_NOTIFY to the parent, text measuring and painting scopes).
//
// The common control classes are registered when the library loads, so InitCommonControls and
// InitCommonControlsEx have nothing left to do: they answer TRUE (Ex: FALSE for a null or short record).
// The platform::commctrl part is internal to those controls; it is called on the control's own thread.
#pragma once

#include <string>
#include <utility>

#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/win/controlpaint.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_USEREX_CLASSES 0x00000200
#define ICC_COOL_CLASSES 0x00000400
#define ICC_STANDARD_CLASSES 0x00004000

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);

namespace platform::commctrl {

// A control's state object kept alive while messages to the control are being handled: a control
// destroyed inside one of its own notifications (its parent ending it there) has its state deleted when
// the outermost of those messages returns, never under the code still running for it.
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

// Slot 0 of the window's extra bytes holds the control's state object, made at WM_NCCREATE and released
// at WM_NCDESTROY by statefulProcedure.
inline constexpr int kStateSlots = 1;

// A window procedure over a state object: `handler` sees every message between WM_NCCREATE and
// WM_NCDESTROY with the control's state; before and after, DefWindowProc answers.
template <class State, LRESULT (*Handler)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT statefulProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::setSlot(control, 0, reinterpret_cast<LONG_PTR>(new KeptState<State>));
  auto* kept = reinterpret_cast<KeptState<State>*>(controls::slot(control, 0));
  if (message == WM_NCDESTROY) {
    controls::setSlot(control, 0, 0);
    releaseKeptState(kept);
    return DefWindowProc(control, message, wParam, lParam);
  }
  if (kept == nullptr) return DefWindowProc(control, message, wParam, lParam);
  return withKeptState(kept, [&](State& state) { return Handler(control, state, message, wParam, lParam); });
}

// Sends WM_NOTIFY to `target` with the header filled in (from, id, code); answers the target's answer
// (0 when there is no target).
LRESULT notifyWindow(HWND target, HWND from, UINT_PTR id, UINT code, NMHDR* header);
// The same to the control's parent, with the control's id.
LRESULT notifyParent(HWND control, UINT code, NMHDR* header);
// A bare NMHDR notification to the parent.
LRESULT notifyParent(HWND control, UINT code);

// Copies text into a caller's buffer of `size` bytes (cut, always terminated when size > 0); answers
// the bytes copied without the terminator.
int copyText(const std::string& text, LPSTR buffer, int size);
// A text pointer that may be null as a string.
std::string textOf(LPCSTR text);

// Text measured with the control's font (WM_SETFONT's, else DEFAULT_GUI_FONT) on a screen DC.
SIZE textExtent(HFONT font, const std::string& text);
TEXTMETRIC fontMetrics(HFONT font);

// WM_PAINT: BeginPaint, the control's font selected, `paint(dc)`, EndPaint.
template <class Paint>
void paintControl(HWND control, HFONT font, Paint paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  if (dc != nullptr) {
    const int saved = SaveDC(dc);
    controls::selectControlFont(dc, font);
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

// Where a scroll bar's code (SB_*) moves a position: by a line or a page, to the thumb, or to either end
// (`last`); the caller clamps it.
int scrollCodeTarget(int code, int current, int line, int page, int thumb, int last);

// The point of a mouse message's lParam.
inline POINT pointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace platform::commctrl
