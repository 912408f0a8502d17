// Dialog templates: what a dialog resource holds (caption, styles, font, size in dialog units and its
// controls), the statements to author them with, and the conversion from dialog units to pixels.
//
// Templates are C++ tables, written in each product's resource source (a .cpp of constant data) and put
// into the resource chain with the product's other resources (platform/win/resources.h). Tables rather
// than a resource script compiled by a generator: the control ids are the very constants the code uses,
// checked by the compiler; the build needs no extra tool nor per-product build step (sources are globbed);
// nothing is parsed at run time, so a template can never be malformed when it is loaded; and the data lives
// in the library's read-only segment, loaded and unloaded with the library exactly as a Windows module's
// resources are. The statements below (pushButton, lText, ...) give the defaults the resource compiler's
// statements of the same names give, so templates read as a Windows programmer would write them.
//
// Every control gets WS_CHILD; a control statement adds WS_VISIBLE unless it is told `hidden`. Texts are
// Windows-1252. A control whose text names a resource (SS_BITMAP statics) writes it "#id" or by name.
// Templates are constant data: any thread may read them.
#pragma once

#include <span>

#include "platform/core/geometry.h"
#include "platform/win/messages.h"
#include "platform/win/staticctrl.h"

#define IDC_STATIC (-1)

namespace platform {

struct DialogControl {
  const char* className = "STATIC";  // "BUTTON", "STATIC", "EDIT", "COMBOBOX", "SysTabControl32", ...
  const char* text = "";
  int id = IDC_STATIC;
  short x = 0;  // dialog units, in the dialog's client area
  short y = 0;
  short cx = 0;
  short cy = 0;
  DWORD style = 0;  // window and control styles (WS_CHILD is always added)
  DWORD exStyle = 0;
  std::span<const char* const> initialStrings{};  // a combo or list box's first items, in order
};

struct DialogTemplate {
  UINT id = 0;                // the resource id, or 0 when the template is known by name
  const char* name = nullptr;  // the resource name (compared without regard to case), or null
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = 0;
  short x = 0;  // dialog units; relative to the owner's client area (the screen with DS_ABSALIGN)
  short y = 0;
  short cx = 0;  // the client area's size
  short cy = 0;
  const char* caption = "";
  const char* fontFace = "MS Sans Serif";  // null: the system's dialog font
  WORD pointSize = 8;
  std::span<const DialogControl> controls{};
};

// Statements, as the resource compiler knows them

struct ControlPlace {
  short x;
  short y;
  short cx;
  short cy;
};

namespace dialogstatements {
inline constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

constexpr DialogControl control(const char* text, int id, const char* className, DWORD style, ControlPlace at,
                                DWORD exStyle = 0) {
  return DialogControl{className, text, id, at.x, at.y, at.cx, at.cy, style | kVisible, exStyle, {}};
}
}  // namespace dialogstatements

// LTEXT, CTEXT, RTEXT: SS_LEFT / SS_CENTER / SS_RIGHT with WS_GROUP.
constexpr DialogControl lText(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "STATIC", SS_LEFT | WS_GROUP | style, at);
}
constexpr DialogControl cText(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "STATIC", SS_CENTER | WS_GROUP | style, at);
}
constexpr DialogControl rText(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "STATIC", SS_RIGHT | WS_GROUP | style, at);
}
// PUSHBUTTON and DEFPUSHBUTTON: with WS_TABSTOP.
constexpr DialogControl pushButton(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP | style, at);
}
constexpr DialogControl defPushButton(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP | style, at);
}
// AUTOCHECKBOX with WS_TABSTOP; AUTORADIOBUTTON without (the group's first radio takes WS_GROUP |
// WS_TABSTOP from its caller).
constexpr DialogControl autoCheckBox(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP | style, at);
}
constexpr DialogControl autoRadioButton(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "BUTTON", BS_AUTORADIOBUTTON | style, at);
}
constexpr DialogControl groupBox(const char* text, int id, ControlPlace at, DWORD style = 0) {
  return dialogstatements::control(text, id, "BUTTON", BS_GROUPBOX | style, at);
}
// EDITTEXT: ES_LEFT with WS_BORDER and WS_TABSTOP.
constexpr DialogControl editText(int id, ControlPlace at, DWORD style = 0, DWORD exStyle = 0) {
  return dialogstatements::control("", id, "EDIT", WS_BORDER | WS_TABSTOP | style, at, exStyle);
}
// COMBOBOX with WS_TABSTOP, and its first items.
constexpr DialogControl comboBox(int id, ControlPlace at, DWORD style, std::span<const char* const> items = {}) {
  DialogControl combo = dialogstatements::control("", id, "COMBOBOX", WS_TABSTOP | style, at);
  combo.initialStrings = items;
  return combo;
}
// CONTROL: any class, the styles as given (visible unless `hidden`).
constexpr DialogControl control(const char* text, int id, const char* className, DWORD style, ControlPlace at,
                                DWORD exStyle = 0) {
  return dialogstatements::control(text, id, className, style, at, exStyle);
}
constexpr DialogControl hidden(DialogControl c) {
  c.style &= ~WS_VISIBLE;
  return c;
}

// Dialog units

// A font's dialog base units: the average width of "A".."Z" and "a".."z" (their extent / 52, rounded) and
// the font's height, in pixels.
struct DialogBaseUnits {
  int cx = 0;
  int cy = 0;
};

// Measures a font on the screen DC; the base units of the system's dialog font for a null font.
DialogBaseUnits measureDialogBaseUnits(HFONT font);
// A rectangle in dialog units to pixels: x by cx / 4, y by cy / 8 (MulDiv rounding).
RECT dialogUnitsToPixels(const RECT& units, DialogBaseUnits base);
// The font a template asks for (its face at its point size on a 96 dpi screen), or the system's dialog
// font when it names none. The caller owns the font.
HFONT createTemplateFont(const DialogTemplate& dialogTemplate);

}  // namespace platform
