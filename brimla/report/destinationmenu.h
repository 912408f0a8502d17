// The print button's destination menu: its items and their command ids, the mode and destination a
// highlighted item chooses (WM_MENUSELECT), and the report run its command starts.
//
// Items, in order: "Copy to Clipboard" (33156), "Open Report With..." (33157), "Print to File..." (33158),
// "DOS-Reform" (33161), "Email as Attachment" (33159), "Email as Body" (33160), then the submenus "Print to
// LPT Port", "Print to COM Port", "Print to USB Port", "Print to Network Printer" and "Include Graphics".
//  - Ports (EnumPorts level 1): names beginning "LPT" in the LPT submenu from 33163, "COM" from 33173, "USB"
//    from 33183, in the order listed; other ports are not listed.
//  - Printers (EnumPrinters level 2, local and connected): a printer with a server gives "<server>\<share>",
//    one whose port begins "\\" its port; these go to "Print to Network Printer" from 33193 and again to
//    "Include Graphics" from 33241, followed there by every printer's own name. A failed enumeration is
//    message 62 (a beep) and leaves both printer submenus empty.
//  - Each id range ends before the next one begins (the ranges below); items beyond it are left out.
//
// Window thread of the dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/core/wintypes.h"

class jexDialog;

// The id ranges of the submenus, first and last id of each.
struct MenuIdRange {
  UINT first;
  UINT last;
};
inline constexpr MenuIdRange lptPortIds{33163, 33172};
inline constexpr MenuIdRange comPortIds{33173, 33182};
inline constexpr MenuIdRange usbPortIds{33183, 33192};
inline constexpr MenuIdRange networkPrinterIds{33193, 33239};
inline constexpr MenuIdRange graphicsPrinterIds{33241, 33310};

inline constexpr UINT clipboardCommand = 33156;
inline constexpr UINT openWithCommand = 33157;
inline constexpr UINT textFileCommand = 33158;
inline constexpr UINT mailAttachmentCommand = 33159;
inline constexpr UINT mailBodyCommand = 33160;
inline constexpr UINT reformCommand = 33161;

// What the printers give the menu: the network items ("<server>\<share>", or a port beginning "\\") in
// the enumeration's order, and every printer's own name.
struct PrinterItems {
  std::vector<std::string> network;
  std::vector<std::string> names;
};
// EnumPrinters level 2 of the local and connected printers; false when it fails.
bool enumeratePrinterItems(PrinterItems& items);

// The menu as showPrintMenu shows it; the caller destroys it (DestroyMenu takes the submenus with it).
HMENU buildPrintMenu();

// Builds the menu, shows it left-aligned at the cursor with the dialog as owner until it closes, and
// destroys it. A chosen item reaches the dialog as its command.
void showPrintMenu(jexDialog& dialog);

// WM_MENUSELECT, after the base's handling: nothing when the menu closes (flags 0xFFFF), for id 0 or
// without a menu. Otherwise destination is cleared and outputMode set by the id: 3 to 7 and 11 for the
// plain items, 8 for ports and network printers, 12 for "Include Graphics", 0 for any other id; for 8 and 12
// destination becomes the item's text (at most 255 characters).
void selectDestination(jexDialog& dialog, UINT id, UINT flags, HMENU menu);

// A destination command: the dialog's runReport.
void runDestinationCommand(jexDialog& dialog, UINT id);

// The output mode an id stands for (0 for none).
BYTE outputModeOfCommand(UINT id);
