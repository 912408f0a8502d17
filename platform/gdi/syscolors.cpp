/*
 * Answers the Win32 colour, metric and parameter queries from a fixed colour table, constant sizes
 * and a little changeable state. That state is the screen size, the probe that may set it and the
 * wheel line count, held in atomics because any thread may ask. GetSystemMetrics runs the probe
 * before it loads the size, and the non-client record is filled through GetSystemMetrics, so the
 * two agree. The wheel count comes from the registry once, on first use; after that
 * SystemParametersInfo works on the copy in memory and writes it back only on request.
 */
#include "platform/gdi/syscolors.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/lasterror.h"
#include "platform/core/registry.h"
#include "platform/gdi/fontimpl.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/gdi/metrics.h"

namespace {

// The classic (grey 3-D) scheme.
constexpr std::array<COLORREF, platform::systemColorCount> classicColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // 25: not a colour of the scheme
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

// The table keeps a filler entry here so that a COLOR_ index can be used directly as a position;
// validColor keeps the filler from being given out as black.
constexpr int unassignedColor = 25;
constexpr int defaultWheelLines = 3;
constexpr const char* desktopKey = "Control Panel\\Desktop";
constexpr const char* wheelValue = "WheelScrollLines";

namespace metrics = platform::metrics;

std::atomic<int> screenWidth{metrics::kScreenWidth};
std::atomic<int> screenHeight{metrics::kScreenHeight};
std::atomic<platform::ScreenSizeProbe> screenProbe{nullptr};

// Lets the display, chosen on first use, set the screen size before it is read.
void probeScreen() {
  // The pointer is loaded once, so a change by another thread cannot make it null between the test
  // and the call. The probe runs on every read of the size, and one that calls GetSystemMetrics
  // comes back here, so it has to stop that recursion itself.
  if (platform::ScreenSizeProbe probe = screenProbe.load()) probe();
}

// Guards the array accesses below; negative indexes, 31 and above, and the gap at 25 are refused.
bool validColor(int index) { return index >= 0 && index < platform::systemColorCount && index != unassignedColor; }

// The wheel lines from the registry (a string or a DWORD), or the default.
int readWheelLines() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, desktopKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return defaultWheelLines;
  char data[32] = {};
  DWORD type = 0;
  // One byte less than the buffer, so the last byte stays zero and strtol finds an end even when
  // the stored string has no terminator.
  DWORD size = sizeof data - 1;
  // Stays in force when the value is missing, does not fit the buffer, has another type or does
  // not start with a number.
  int lines = defaultWheelLines;
  if (RegQueryValueEx(key, wheelValue, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size) == ERROR_SUCCESS) {
    if (type == REG_DWORD && size == sizeof(DWORD)) {
      // The bytes are copied because a char buffer need not be aligned for a DWORD. A stored
      // 0xFFFFFFFF becomes -1 here and turns back into 0xFFFFFFFF when SPI_GETWHEELSCROLLLINES
      // casts it to UINT.
      DWORD value = 0;
      std::memcpy(&value, data, sizeof value);
      lines = static_cast<int>(value);
    } else if (type == REG_SZ) {
      char* end = nullptr;
      long value = std::strtol(data, &end, 10);
      // strtol leaves end at data when it found no number; "5 lines" gives 5, while "many" keeps
      // the default.
      if (end != data) lines = static_cast<int>(value);
    }
  }
  RegCloseKey(key);
  return lines;
}

std::atomic<int>& wheelLines() {
  // The first caller reads the registry while others wait for the initialization; later changes
  // made to the registry by someone else are not seen.
  static std::atomic<int> lines{readWheelLines()};
  return lines;
}

void writeWheelLines(int lines) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, desktopKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    // Failing to save is silent: the new count still holds for this process.
    return;
  }
  std::string text = std::to_string(lines);
  // The size of a REG_SZ value includes the terminating zero, so "3" is stored as two bytes.
  RegSetValueEx(key, wheelValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

// The type of value decides how many bytes are written to the caller's memory, which is why the
// calls below spell out UINT{3} or BOOL{TRUE}. Changing such a type changes how much of the
// caller's buffer is overwritten.
template <class T>
BOOL answer(PVOID param, const T& value) {
  if (param == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(param, &value, sizeof value);
  return TRUE;
}

// Builds the whole record, cbSize included, and the caller gets all of it, so the buffer must have
// room for a full NONCLIENTMETRICS. The two caption fonts are the GUI font made bold; menu, status
// and message fonts use it as it is.
NONCLIENTMETRICS nonClientMetrics() {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof metrics;
  metrics.iBorderWidth = 1;
  metrics.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  metrics.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  metrics.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
  metrics.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
  LOGFONT message = platform::defaultGuiLogFont();
  LOGFONT caption = message;
  caption.lfWeight = FW_BOLD;
  metrics.lfCaptionFont = caption;
  metrics.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
  metrics.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
  metrics.lfSmCaptionFont = caption;
  metrics.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
  metrics.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
  metrics.lfMenuFont = message;
  metrics.lfStatusFont = message;
  metrics.lfMessageFont = message;
  return metrics;
}

}  // namespace

// The 0 for a bad index is also black, so only a null from GetSysColorBrush tells the two apart.
DWORD GetSysColor(int index) { return validColor(index) ? classicColors[static_cast<std::size_t>(index)] : 0; }

HBRUSH GetSysColorBrush(int index) {
  // All brushes are made together on the first call and kept, so an index gives the same handle
  // each time and callers need not free it. Entry 25 stays null.
  static const std::array<HBRUSH, platform::systemColorCount> brushes = [] {
    std::array<HBRUSH, platform::systemColorCount> made{};
    for (int i = 0; i < platform::systemColorCount; ++i) {
      if (!validColor(i)) continue;
      LOGBRUSH log{BS_SOLID, classicColors[static_cast<std::size_t>(i)], 0};
      made[static_cast<std::size_t>(i)] =
          static_cast<HBRUSH>(platform::gdi::addObject(std::make_shared<platform::gdi::Brush>(log), true));
    }
    return made;
  }();
  return validColor(index) ? brushes[static_cast<std::size_t>(index)] : nullptr;
}

int GetSystemMetrics(int index) {
  // Must come before the loads below, or the first caller would get the default size instead of
  // the display's.
  probeScreen();
  int width = screenWidth.load();
  int height = screenHeight.load();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXTRACK:
    case SM_CXMAXIMIZED: return width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED: return height;
    case SM_CXFULLSCREEN: return width;
    // The area left for a maximized window's client part: the screen less one caption, with no
    // menu bar taken off.
    case SM_CYFULLSCREEN: return height - metrics::kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return metrics::kScrollBar;
    case SM_CYCAPTION: return metrics::kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return metrics::kBorder;
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return metrics::kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return metrics::kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return metrics::kEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return metrics::kMenuBar;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    // Follows the caption button constant, and through nonClientMetrics also sets the caption and
    // menu sizes reported there.
    case SM_CYMENUSIZE: return metrics::kCaptionButton + 2;
    case SM_CYSMCAPTION: return metrics::kSmallCaption;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return 12;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return metrics::kDoubleClickWidth;
    case SM_CYDOUBLECLK: return metrics::kDoubleClickHeight;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_NETWORK: return 3;
    // Some defined metrics land here on purpose of their value: 0 is the origin for
    // SM_XVIRTUALSCREEN and means no for SM_SWAPBUTTON and SM_REMOTESESSION.
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT uiParam, PVOID param, UINT winIni) {
  switch (action) {
    case SPI_GETWHEELSCROLLLINES: return answer(param, static_cast<UINT>(wheelLines().load()));
    case SPI_SETWHEELSCROLLLINES:
      // The value in memory changes with or without SPIF_UPDATEINIFILE; the flag only adds the
      // registry write. param is not looked at, so it may be null.
      wheelLines().store(static_cast<int>(uiParam));
      if ((winIni & SPIF_UPDATEINIFILE) != 0) writeWheelLines(static_cast<int>(uiParam));
      return TRUE;
    case SPI_GETWHEELSCROLLCHARS: return answer(param, UINT{3});
    case SPI_GETWORKAREA:
      probeScreen();
      // The work area is the whole screen, with nothing set aside for a task bar.
      return answer(param, RECT{0, 0, screenWidth.load(), screenHeight.load()});
    case SPI_GETNONCLIENTMETRICS: return answer(param, nonClientMetrics());
    case SPI_GETICONTITLELOGFONT: return answer(param, platform::defaultGuiLogFont());
    case SPI_GETBORDER: return answer(param, 1);
    case SPI_GETKEYBOARDSPEED: return answer(param, 31);
    case SPI_GETKEYBOARDDELAY: return answer(param, 1);
    case SPI_ICONHORIZONTALSPACING:
    case SPI_ICONVERTICALSPACING: return answer(param, 75);
    case SPI_GETSCREENSAVETIMEOUT: return answer(param, 0);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: return answer(param, UINT{4});
    case SPI_GETMOUSEHOVERTIME: return answer(param, UINT{metrics::kHoverTime});
    case SPI_GETMENUSHOWDELAY: return answer(param, UINT{400});
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT:
    case SPI_GETCARETWIDTH: return answer(param, UINT{1});
    case SPI_GETKEYBOARDCUES:
    case SPI_GETICONTITLEWRAP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETGRADIENTCAPTIONS: return answer(param, BOOL{TRUE});
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETKEYBOARDPREF:
    case SPI_GETSCREENREADER:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETHOTTRACKING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETCURSORSHADOW:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
    case SPI_GETCLIENTAREAANIMATION: return answer(param, BOOL{FALSE});
    // param is left untouched, so the return value must be checked before the caller's variable is
    // read.
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

namespace platform {

void setScreenSize(int width, int height) {
  screenWidth.store(width);
  screenHeight.store(height);
}

void setScreenSizeProbe(ScreenSizeProbe probe) { screenProbe.store(probe); }

// Gives the size as last set without running the probe, unlike GetSystemMetrics.
SIZE screenSize() { return SIZE{screenWidth.load(), screenHeight.load()}; }

LOGFONT defaultGuiLogFont() { return gdi::stockLogFont(DEFAULT_GUI_FONT); }

}  // namespace platform
