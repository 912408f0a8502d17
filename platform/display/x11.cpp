// The X11 backend: each top-level window is an X window painted from an in-memory surface; X input becomes
// the layer's input; the clipboard meets other programs' through the CLIPBOARD selection.
//
// Drawing goes into image surfaces, as headless; a drawn surface is copied to its X window (and again on
// Expose). One connection serves every thread (XInitThreads); a thread of the backend reads the events.
// Lock order: the window layer's lock, then the backend's mutex, then the X display lock. The backend never
// calls into the window layer while it holds its mutex or the display lock: it reads what it needs of a
// window first, and delivers input after it has let both go.
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/core/codepage.h"
#include "platform/display/backends.h"
#include "platform/display/inputsink.h"
#include "platform/display/surfacetable.h"
#include "platform/display/virtualkeys.h"
#include "platform/gdi/syscolors.h"

// Xlib last: its macros (None, True, Status, ...) would clash with the layer's headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

namespace platform::display {
namespace {

using XWindow = ::Window;

// keys

struct KeyName {
  KeySym keysym;
  UINT virtualKey;
};

// Keys that type no character (or whose character the layer makes itself from the key).
constexpr KeyName kNamedKeys[] = {
    {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},    {XK_KP_Enter, VK_RETURN},   {XK_Escape, VK_ESCAPE},
    {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE},  {XK_Insert, VK_INSERT},
    {XK_KP_Insert, VK_INSERT}, {XK_Home, VK_HOME},         {XK_KP_Home, VK_HOME},
    {XK_End, VK_END},          {XK_KP_End, VK_END},        {XK_Prior, VK_PRIOR},
    {XK_KP_Prior, VK_PRIOR},   {XK_Next, VK_NEXT},         {XK_KP_Next, VK_NEXT},
    {XK_Left, VK_LEFT},        {XK_KP_Left, VK_LEFT},      {XK_Right, VK_RIGHT},
    {XK_KP_Right, VK_RIGHT},   {XK_Up, VK_UP},             {XK_KP_Up, VK_UP},
    {XK_Down, VK_DOWN},        {XK_KP_Down, VK_DOWN},      {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},      {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL}, {XK_Pause, VK_PAUSE},     {XK_Print, VK_SNAPSHOT},
    {XK_Menu, VK_APPS},        {XK_Super_L, VK_LWIN},      {XK_Super_R, VK_RWIN},
    {XK_F1, VK_F1},            {XK_F2, VK_F2},             {XK_F3, VK_F3},
    {XK_F4, VK_F4},            {XK_F5, VK_F5},             {XK_F6, VK_F6},
    {XK_F7, VK_F7},            {XK_F8, VK_F8},             {XK_F9, VK_F9},
    {XK_F10, VK_F10},          {XK_F11, VK_F11},           {XK_F12, VK_F12},
};

// 0 is no virtual key, so key() takes it to mean "not in the table" and goes on to look for a
// character.
UINT namedVirtualKey(KeySym keysym) {
  for (const KeyName& key : kNamedKeys) {
    if (key.keysym == keysym) return key.virtualKey;
  }
  return 0;
}

// The Windows-1252 byte a keysym types, 0 when none.
BYTE characterOf(KeySym keysym) {
  // Keysyms in these two ranges equal their character codes: 0xE9 (e acute) gives the byte 0xE9.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    return static_cast<BYTE>(keysym);  // ASCII and Latin-1, the same bytes in Windows-1252
  }
  // A Unicode keysym is 0x01000000 plus the code point: 0x010020AC gives 0x20AC, the euro sign,
  // which Windows-1252 holds as 0x80.
  if ((keysym & 0xFF000000) != 0x01000000) return 0;
  const unsigned code = static_cast<unsigned>(keysym & 0x00FFFFFF);  // a Unicode keysym
  // A single char16_t holds no code point from 0x10000 up, and Windows-1252 has none of those
  // characters.
  if (code >= 0x10000) return 0;
  const std::string text = platform::utf16ToCp1252(std::u16string(1, static_cast<char16_t>(code)));
  // A replacement character here means that Windows-1252 lacks the character. A question mark that
  // was really typed has keysym 0x3F and was answered by the first test.
  return text.size() == 1 && text[0] != platform::cp1252Replacement ? static_cast<BYTE>(text[0]) : 0;
}

// what the event thread delivers once it has let its locks go

using Delivery = std::function<void()>;

// What the backend keeps beside a top-level window's surface.
struct XPart {
  // 0 until windowPlaced makes the X window; setTitle and present do nothing before that.
  XWindow xid = 0;
  // Made by the first present. It draws through the display connection and into xid, so it is
  // destroyed before either of them.
  cairo_surface_t* xsurface = nullptr;
  // Whether the window was last asked to be mapped or unmapped; present copies nothing while it is
  // false.
  bool mapped = false;
  std::string title;  // UTF-8, as set on the X window
};

using TopLevel = SurfaceTable<XPart>::Entry;

// X leaves an override-redirect window alone: the window manager neither frames nor places it. A
// popup with a caption is still a managed window.
bool isOverrideRedirect(const WindowLook& look) { return look.popup && !look.captioned; }

// Two indexes tie the layer's windows to X: tops_ goes from HWND to surface and X window, byXid_
// from X window back to HWND. createXWindow and windowDestroyed change them together. Window calls
// and clipboard calls come in on the callers' threads, while readEvents handles what the server
// sends on a thread of its own.
class X11 final : public Backend, public platform::ClipboardBackend {
 public:
  // Takes over an open display, which the destructor closes. The order counts: the event thread
  // uses the atoms and the selection window, so it starts after them, and the clipboard is offered
  // last, when publish and fetch have all they need.
  explicit X11(Display* display) : display_(display) {
    screenNumber_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screenNumber_);
    screen_ = RECT{0, 0, DisplayWidth(display_, screenNumber_), DisplayHeight(display_, screenNumber_)};
    platform::setScreenSize(screen_.right, screen_.bottom);
    internAtoms();
    // Where the server supports it, a held key then repeats as press, press, ..., release.
    // Otherwise X puts a release before each repeated press, and the layer would see the key let
    // go.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display_, True, &detectable);
    // This window is never mapped. It stands for the process as owner of CLIPBOARD and receives
    // the property that another program's answer is written to.
    selectionWindow_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, selectionWindow_, PropertyChangeMask);
    XFlush(display_);
    events_ = std::thread([this] { readEvents(); });
    platform::setClipboardBackend(this);
  }

  // The process's backend is never destroyed (windows may draw until the process ends); one made for a
  // second display (a test's) is, once no window of its uses it.
  ~X11() override {
    // The thread notices stop_ after at most one poll timeout. It must have ended before the
    // surfaces and the display that it uses are released.
    stop_ = true;
    events_.join();
    platform::setClipboardBackend(nullptr);
    // Xlib surfaces need the open connection, so they go before XCloseDisplay. The image surfaces
    // do not, and are left to the table's destructor.
    tops_.forEach([](HWND, TopLevel& top) {
      if (top.xsurface != nullptr) cairo_surface_destroy(top.xsurface);
    });
    XCloseDisplay(display_);
  }

  const char* name() const override { return "x11"; }
  RECT screen() const override { return screen_; }

  cairo_surface_t* surfaceFor(HWND topLevel, SIZE size) override {
    std::lock_guard lock(mutex_);
    // The caller's own reference keeps the surface alive even if the window is resized or
    // destroyed while the caller still holds it.
    return tops_.surfaceFor(topLevel, size);
  }

  cairo_surface_t* screenSurface() override {
    std::lock_guard lock(mutex_);
    return tops_.screenSurface(SIZE{screen_.right, screen_.bottom});
  }

  // Brings the X window in line with the layer: makes it on the first call, then moves, titles,
  // maps or unmaps it only where something differs from what `top` records.
  void windowPlaced(HWND topLevel, const RECT& screenRect, bool visible) override {
    WindowLook look = inputSink().lookOf(topLevel);
    std::lock_guard lock(mutex_);
    TopLevel& top = tops_.at(topLevel);
    XLockDisplay(display_);
    // createXWindow also records the place, so `moved` is false for a new window and no second
    // placement is sent.
    if (top.xid == 0) createXWindow(topLevel, top, screenRect, look);
    bool moved = !EqualRect(&top.place, &screenRect);
    top.place = screenRect;
    top.visible = visible;
    if (moved) {
      XMoveResizeWindow(display_, top.xid, screenRect.left, screenRect.top,
                        static_cast<unsigned>(std::max<LONG>(screenRect.right - screenRect.left, 1)),
                        static_cast<unsigned>(std::max<LONG>(screenRect.bottom - screenRect.top, 1)));
      // An Xlib surface does not follow its window's size by itself; without this, drawing would
      // stay clipped to the old size.
      if (top.xsurface != nullptr) {
        cairo_xlib_surface_set_size(top.xsurface, std::max<LONG>(screenRect.right - screenRect.left, 1),
                                    std::max<LONG>(screenRect.bottom - screenRect.top, 1));
      }
    }
    setTitle(top, look.title);
    // XMapRaised also raises the window, so it is sent only on the change from hidden to visible
    // and not on each placement.
    if (visible && !top.mapped) {
      XMapRaised(display_, top.xid);
      top.mapped = true;
    } else if (!visible && top.mapped) {
      XUnmapWindow(display_, top.xid);
      top.mapped = false;
    }
    XFlush(display_);
    XUnlockDisplay(display_);
  }

  void windowDestroyed(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    TopLevel* top = tops_.find(topLevel);
    if (top == nullptr) return;
    XLockDisplay(display_);
    // Released while the X window still exists, because the surface draws into it.
    if (top->xsurface != nullptr) cairo_surface_destroy(top->xsurface);
    if (top->xid != 0) {
      // Events for this window may still be queued; with the entry gone, windowOf answers null for
      // them.
      byXid_.erase(top->xid);
      XDestroyWindow(display_, top->xid);
      XFlush(display_);
    }
    XUnlockDisplay(display_);
    // Last, because `top` points into the table until here. This also drops the table's reference
    // to the image.
    tops_.erase(topLevel);
  }

  void surfaceDrawn(HWND topLevel) override {
    // A title can change without the window being moved, so it is looked up at each drawing too;
    // setTitle sends it only if it differs.
    WindowLook look = inputSink().lookOf(topLevel);
    std::lock_guard lock(mutex_);
    TopLevel* top = tops_.find(topLevel);
    // A window that has no surface yet has nothing to copy.
    if (top == nullptr || top->image == nullptr) return;
    cairo_surface_flush(top->image);
    XLockDisplay(display_);
    setTitle(*top, look.title);
    present(*top);
    XUnlockDisplay(display_);
  }

  cairo_surface_t* snapshot(HWND topLevel) override {
    std::lock_guard lock(mutex_);
    return tops_.snapshot(topLevel);
  }

  // clipboard

  void publish(const std::vector<platform::ClipboardItem>& items) override {
    std::lock_guard lock(mutex_);
    // Only CF_TEXT is offered to other programs. Without such an item the text stays empty, but
    // the selection is taken all the same.
    published_.clear();
    for (const auto& item : items) {
      if (item.format == CF_TEXT) published_ = item.bytes;
    }
    // The final NUL belongs to CF_TEXT, while a selection carries its length: "abc\0" is kept as
    // "abc".
    if (!published_.empty() && published_.back() == '\0') published_.pop_back();
    XLockDisplay(display_);
    XSetSelectionOwner(display_, clipboardAtom_, selectionWindow_, CurrentTime);
    // XSetSelectionOwner reports no refusal, so the server is asked who the owner is now.
    owner_ = XGetSelectionOwner(display_, clipboardAtom_) == selectionWindow_;
    XFlush(display_);
    XUnlockDisplay(display_);
  }

  // Asks another program for its clipboard text and waits for the event thread to take the answer.
  // False, with `items` untouched, when this process or nobody holds the clipboard, when no answer
  // comes within a second, or when the answer is not usable text.
  bool fetch(std::vector<platform::ClipboardItem>& items) override {
    std::unique_lock lock(mutex_);
    XLockDisplay(display_);
    XWindow holder = XGetSelectionOwner(display_, clipboardAtom_);
    bool foreign = holder != 0 && holder != selectionWindow_;
    if (foreign) {
      // takeSelection stamps its result with this number, so the wait below ends only once an
      // answer has been taken after this point.
      ++fetchSerial_;
      fetched_.reset();
      XConvertSelection(display_, clipboardAtom_, utf8Atom_, transferAtom_, selectionWindow_, CurrentTime);
      XFlush(display_);
    } else {
      owner_ = holder == selectionWindow_;
    }
    // Must come before the wait: wait_for lets go of mutex_ only, and the event thread needs the
    // display lock as well to read the answer.
    XUnlockDisplay(display_);
    if (!foreign) return false;
    const unsigned serial = fetchSerial_;
    // Called on the event thread itself, this would wait the full second, as only that thread can
    // take the answer.
    bool answered = fetchDone_.wait_for(lock, std::chrono::seconds(1), [&] { return fetched_.serial == serial; });
    if (!answered || !fetched_.ok) return false;
    std::string text = platform::utf8ToCp1252(fetched_.utf8);
    // CF_TEXT ends with a NUL, which the selection's text does not include.
    text.push_back('\0');
    items.clear();
    items.push_back(platform::ClipboardItem{CF_TEXT, text});
    return true;
  }

 private:
  // The latest answer to fetch. reset() leaves `serial` alone: only takeSelection advances it,
  // once the other two fields are final.
  struct Fetched {
    unsigned serial = 0;
    bool ok = false;
    std::string utf8;
    void reset() {
      ok = false;
      utf8.clear();
    }
  };

  // False asks the server to create an atom that does not exist yet, so atoms that no other
  // program has used also get a value.
  void internAtoms() {
    protocolsAtom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    deleteAtom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    motifHintsAtom_ = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    netNameAtom_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8Atom_ = XInternAtom(display_, "UTF8_STRING", False);
    clipboardAtom_ = XInternAtom(display_, "CLIPBOARD", False);
    targetsAtom_ = XInternAtom(display_, "TARGETS", False);
    transferAtom_ = XInternAtom(display_, "PLATFORM_CLIPBOARD", False);
    windowTypeAtom_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    dialogTypeAtom_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  }

  // With the mutex and the display lock held.
  void createXWindow(HWND topLevel, TopLevel& top, const RECT& place, const WindowLook& look) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = isOverrideRedirect(look) ? True : False;
    attributes.background_pixmap = 0;  // no background: the surface covers the window
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask | FocusChangeMask;
    // X rejects a window with a side of 0, hence the minimum of 1: a place of {10, 10, 10, 10}
    // gives a 1 x 1 window.
    top.xid = XCreateWindow(display_, root_, place.left, place.top,
                            static_cast<unsigned>(std::max<LONG>(place.right - place.left, 1)),
                            static_cast<unsigned>(std::max<LONG>(place.bottom - place.top, 1)), 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWEventMask,
                            &attributes);
    top.place = place;
    byXid_[top.xid] = topLevel;
    // The window manager then sends a ClientMessage when the user closes the window, which handle
    // turns into closeRequested. Without it, closing may cut the whole connection.
    XSetWMProtocols(display_, top.xid, &deleteAtom_, 1);
    XClassHint classHint{const_cast<char*>("brimla"), const_cast<char*>("Brimla")};
    XSetClassHint(display_, top.xid, &classHint);
    if (!isOverrideRedirect(look)) {
      // The layer draws its own caption and frame: the window manager adds none.
      long hints[5] = {2, 0, 0, 0, 0};  // MWM_HINTS_DECORATIONS, no decorations
      // Xlib takes format 32 data as an array of long, even where a long has 64 bits, so `hints`
      // must not become an array of 32-bit integers.
      XChangeProperty(display_, top.xid, motifHintsAtom_, motifHintsAtom_, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(hints), 5);
      XSizeHints position{};
      // These flags ask the window manager to keep the given position; without them it may choose
      // one itself.
      position.flags = PPosition | USPosition;
      position.x = place.left;
      position.y = place.top;
      XSetWMNormalHints(display_, top.xid, &position);
      // Popups without a caption never get here, so this marks the captioned ones as dialogs.
      if (look.popup) {
        XChangeProperty(display_, top.xid, windowTypeAtom_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&dialogTypeAtom_), 1);
      }
    }
  }

  // With the mutex and the display lock held.
  void setTitle(TopLevel& top, const std::string& cp1252) {
    if (top.xid == 0) return;
    std::string utf8 = platform::cp1252ToUtf8(cp1252);
    // This runs at each drawing, and the comparison spares the server a request when nothing
    // changed. A new window with an empty title sends none either.
    if (utf8 == top.title) return;
    top.title = utf8;
    XStoreName(display_, top.xid, cp1252.c_str());
    // The UTF-8 title goes beside the plain one of XStoreName; its length is in bytes, without a
    // NUL.
    XChangeProperty(display_, top.xid, netNameAtom_, utf8Atom_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
  }

  // Copies the surface to the X window. With the mutex and the display lock held.
  void present(TopLevel& top) {
    // Drawing done while the window is unmapped is not lost: it stays in the image, and the Expose
    // that follows mapping copies it.
    if (top.xid == 0 || !top.mapped || top.image == nullptr) return;
    int width = std::max<LONG>(top.place.right - top.place.left, 1);
    int height = std::max<LONG>(top.place.bottom - top.place.top, 1);
    // The visual has to be the window's own. createXWindow copies it from the root window, whose
    // visual is the screen's default.
    if (top.xsurface == nullptr) {
      top.xsurface =
          cairo_xlib_surface_create(display_, top.xid, DefaultVisual(display_, screenNumber_), width, height);
    }
    cairo_t* cr = cairo_create(top.xsurface);
    // SOURCE replaces the window's pixels instead of blending the image over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, top.image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(top.xsurface);
    XFlush(display_);
  }

  // the event thread

  void readEvents() {
    const int connection = ConnectionNumber(display_);
    while (!stop_) {
      pollfd wait[1] = {{connection, POLLIN, 0}};
      // The timeout does two things. It lets the loop see stop_, and it picks up events that
      // another thread's Xlib call has already read from the socket into the queue, for which poll
      // would not wake.
      poll(wait, 1, 100);
      std::vector<Delivery> deliveries;
      {
        std::lock_guard lock(mutex_);
        XLockDisplay(display_);
        // Empties the queue, since events that Xlib has already read do not make the socket
        // readable again.
        while (XPending(display_) > 0) {
          XEvent event;
          XNextEvent(display_, &event);
          handle(event, deliveries);
        }
        XUnlockDisplay(display_);
      }
      // Run in the order the events came, on this thread; no new event is read until the last one
      // returns.
      for (auto& deliver : deliveries) deliver();
    }
  }

  HWND windowOf(XWindow xid) const {
    auto found = byXid_.find(xid);
    // Null for a window destroyed while its events were queued; tops_.find then finds no entry and
    // the callers skip it.
    return found == byXid_.end() ? nullptr : found->second;
  }

  // A point of an X window as a point of the layer's screen.
  POINT screenPoint(XWindow xid, int x, int y) const {
    const TopLevel* top = tops_.find(windowOf(xid));
    if (top == nullptr) return POINT{x, y};
    // Uses the place the layer last set: with place.left at 200, an x of 15 in the window is 215
    // on the screen.
    return POINT{top->place.left + x, top->place.top + y};
  }

  // With the mutex and the display lock held; input is only collected, to be delivered afterwards.
  void handle(XEvent& event, std::vector<Delivery>& deliveries) {
    switch (event.type) {
      case Expose:
        // Expose events come in a series, and `count` tells how many are still to follow. The
        // whole surface is copied once, at the last.
        if (event.xexpose.count == 0) {
          if (TopLevel* top = tops_.find(windowOf(event.xexpose.window))) present(*top);
        }
        break;
      case KeyPress:
      case KeyRelease: key(event.xkey, deliveries); break;
      case ButtonPress:
      case ButtonRelease: button(event.xbutton, deliveries); break;
      case MotionNotify: {
        POINT at = screenPoint(event.xmotion.window, event.xmotion.x, event.xmotion.y);
        // The point is captured by value, because `event` is reused for the next one before the
        // delivery runs.
        deliveries.push_back([at] { inputSink().mouseMove(at); });
        break;
      }
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == deleteAtom_) {
          if (HWND window = windowOf(event.xclient.window)) {
            deliveries.push_back([window] { inputSink().closeRequested(window); });
          }
        }
        break;
      case SelectionRequest: answerSelection(event.xselectionrequest); break;
      case SelectionClear:
        // Another program has taken the clipboard. published_ keeps its text, but answerSelection
        // no longer hands it out.
        if (event.xselectionclear.selection == clipboardAtom_) owner_ = false;
        break;
      case SelectionNotify: takeSelection(event.xselection); break;
      default: break;
    }
  }

  void key(XKeyEvent& event, std::vector<Delivery>& deliveries) {
    const bool down = event.type == KeyPress;
    char typed[16];
    KeySym keysym = 0;
    // The keysym already reflects Shift and Caps Lock, while Ctrl does not change it: Ctrl+C still
    // gives the keysym of the letter c.
    XLookupString(&event, typed, sizeof typed, &keysym, nullptr);
    // Named keys are delivered for press and release alike and never reach the character path.
    if (UINT named = namedVirtualKey(keysym)) {
      deliveries.push_back([named, down] { inputSink().key(named, down); });
      return;
    }
    BYTE character = characterOf(keysym);
    if (character == 0) return;
    // A character the US layout types with the shift state held is delivered as its key, so the layer
    // makes the character (and Ctrl+letter stays a key); any other arrives as the character itself.
    SHORT scan = inputSink().keyFor(character);
    const bool shiftHeld = (event.state & ShiftMask) != 0;
    // With a scan of 0x141, 'A' is key 0x41 with Shift: Shift+A is delivered as that key. 'A'
    // typed by Caps Lock alone needs a Shift that is not held, so it goes out as a character.
    const bool needsShift = scan != -1 && (scan & 0x100) != 0;
    if (scan != -1 && (scan & 0x600) == 0 && needsShift == shiftHeld) {
      UINT virtualKey = static_cast<UINT>(scan & 0xFF);
      deliveries.push_back([virtualKey, down] { inputSink().key(virtualKey, down); });
    } else if (down) {
      // On the press only: a character has no release.
      deliveries.push_back([character] { inputSink().character(character); });
    }
  }

  void button(XButtonEvent& event, std::vector<Delivery>& deliveries) {
    const bool down = event.type == ButtonPress;
    POINT at = screenPoint(event.window, event.x, event.y);
    MouseButton which = MouseButton::left;
    switch (event.button) {
      case Button1: which = MouseButton::left; break;
      case Button2: which = MouseButton::middle; break;
      case Button3: which = MouseButton::right; break;
      // X reports a wheel notch as a press and a release of button 4 (up) or 5 (down). Counting
      // the press alone gives one step per notch.
      case Button4:
      case Button5:
        if (down) {
          int notches = event.button == Button4 ? 1 : -1;
          deliveries.push_back([notches, at] { inputSink().wheel(notches, at); });
        }
        return;
      default: return;
    }
    deliveries.push_back([which, down, at] { inputSink().mouseButton(which, down, at); });
  }

  void answerSelection(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // 0 tells the requestor that the request is refused. It is replaced only after the property
    // has been written.
    reply.property = 0;
    // Older clients may leave the property out; by convention the target's atom then names it.
    Atom property = request.property != 0 ? request.property : request.target;
    if (request.selection == clipboardAtom_ && owner_) {
      if (request.target == targetsAtom_) {
        // The answer to TARGETS lists the forms that the next branch can deliver, so the two must
        // be changed together.
        Atom targets[] = {targetsAtom_, utf8Atom_, XA_STRING};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets), 3);
        reply.property = property;
      } else if (request.target == utf8Atom_ || request.target == XA_STRING) {
        std::string text = request.target == utf8Atom_ ? platform::cp1252ToUtf8(published_) : latin1Of(published_);
        XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        reply.property = property;
      }
    }
    // Sent for refusals too, since the requestor waits for a reply.
    XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
  }

  // Windows-1252 as ISO 8859-1 (STRING): the characters 0x80-0x9F that 8859-1 lacks become '?'.
  static std::string latin1Of(const std::string& cp1252) {
    std::string text = cp1252;
    for (char& c : text) {
      auto byte = static_cast<unsigned char>(c);
      // The euro sign 0x80 becomes '?', while 0xE9 means the same in both sets and stays.
      if (byte >= 0x80 && byte <= 0x9F) c = platform::cp1252Replacement;
    }
    return text;
  }

  // Takes in the answer to fetch's request; runs on the event thread with the mutex held by
  // readEvents.
  void takeSelection(const XSelectionEvent& notice) {
    if (notice.selection != clipboardAtom_ || notice.requestor != selectionWindow_) return;
    fetched_.reset();
    // 0 means that the holder could not convert its data. `ok` then stays false and fetch returns
    // at once instead of timing out.
    if (notice.property != 0) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0;
      unsigned long remaining = 0;
      unsigned char* data = nullptr;
      // The length counts 32-bit units, so up to 4 MiB are read. True deletes the property once it
      // has been read to its end.
      if (XGetWindowProperty(display_, selectionWindow_, notice.property, 0, 1 << 20, True, AnyPropertyType, &type,
                             &format, &count, &remaining, &data) == Success &&
          data != nullptr && format == 8 && (type == utf8Atom_ || type == XA_STRING)) {
        std::string raw(reinterpret_cast<char*>(data), count);
        fetched_.utf8 = type == utf8Atom_ ? raw : platform::cp1252ToUtf8(raw);
        // Text longer than the limit counts as a failure rather than being cut short. An answer
        // sent in pieces (INCR) has another type and is refused by the test above.
        fetched_.ok = remaining == 0;
      }
      if (data != nullptr) XFree(data);
    }
    // Stamped for failures as well, because the serial is what ends fetch's wait.
    fetched_.serial = fetchSerial_;
    fetchDone_.notify_all();
  }

  Display* display_;
  int screenNumber_ = 0;
  XWindow root_ = 0;
  // Set once in the constructor, so it is read without the mutex.
  RECT screen_{};
  XWindow selectionWindow_ = 0;
  // Atomic because the event thread reads it without holding the mutex.
  std::atomic<bool> stop_{false};
  std::thread events_;
  Atom protocolsAtom_ = 0, deleteAtom_ = 0, motifHintsAtom_ = 0, netNameAtom_ = 0, utf8Atom_ = 0;
  Atom clipboardAtom_ = 0, targetsAtom_ = 0, transferAtom_ = 0, windowTypeAtom_ = 0, dialogTypeAtom_ = 0;

  std::mutex mutex_;  // guards everything below
  SurfaceTable<XPart> tops_;
  // Holds each X window from its creation until windowDestroyed.
  std::map<XWindow, HWND> byXid_;
  std::string published_;  // CF_TEXT as this process last set it, without its NUL
  bool owner_ = false;     // this process holds the CLIPBOARD selection
  unsigned fetchSerial_ = 0;
  Fetched fetched_;
  // Used with mutex_, which guards fetched_.
  std::condition_variable fetchDone_;
};

}  // namespace

// A null name makes Xlib use the DISPLAY variable. Answers null when the display cannot be opened.
Backend* newX11Backend(const char* displayName) {
  static std::once_flag threadsReady;
  // XInitThreads has to come before the other Xlib calls, or the display locks do nothing;
  // call_once keeps that true when several threads ask for a backend.
  std::call_once(threadsReady, [] { XInitThreads(); });
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return nullptr;
  return new X11(display);
}

}  // namespace platform::display
