#include "brimla/report/destinationmenu.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "brimla/data/errordisplay.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/outputmode.h"
#include "platform/core/lasterror.h"
#include "platform/print/ports.h"
#include "platform/print/printers.h"
#include "platform/win/cursor.h"
#include "platform/win/menu.h"

namespace {

// A submenu whose items take the ids of a range in turn; items beyond the range are left out.
class RangedMenu {
 public:
  explicit RangedMenu(MenuIdRange range) : menu_(CreatePopupMenu()), next_(range.first), last_(range.last) {}
  void add(const std::string& text) {
    if (next_ > last_) return;
    AppendMenu(menu_, MF_STRING, next_++, text.c_str());
  }
  HMENU handle() const { return menu_; }

 private:
  HMENU menu_;
  UINT next_;
  UINT last_;
};

// The local machine's ports at level 1; empty when the enumeration fails.
std::vector<std::string> portNames() {
  DWORD needed = 0;
  DWORD count = 0;
  EnumPorts(nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed > 0 ? needed : 1);
  std::vector<std::string> names;
  if (!EnumPorts(nullptr, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count)) return names;
  const auto* ports = reinterpret_cast<const PORT_INFO_1*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.emplace_back(ports[i].pName != nullptr ? ports[i].pName : "");
  return names;
}

// The local and connected printers at level 2 into the buffer; false when the enumeration fails.
bool enumeratePrinters(std::vector<BYTE>& buffer, DWORD& count) {
  constexpr DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0;
  count = 0;
  if (!EnumPrinters(flags, nullptr, 2, nullptr, 0, &needed, &count) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return false;
  }
  buffer.assign(needed > 0 ? needed : 1, 0);
  return EnumPrinters(flags, nullptr, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count) != 0;
}

// A printer's network item: "<server>\<share>" for a printer with a server, its port when that begins with
// "\\"; empty for neither.
std::string networkItem(const PRINTER_INFO_2& printer) {
  if (printer.pServerName != nullptr && *printer.pServerName != '\0') {
    return std::string(printer.pServerName) + "\\" + (printer.pShareName != nullptr ? printer.pShareName : "");
  }
  if (printer.pPortName != nullptr && std::strncmp(printer.pPortName, "\\\\", 2) == 0) return printer.pPortName;
  return {};
}

void addPortItems(RangedMenu& lpt, RangedMenu& com, RangedMenu& usb) {
  for (const std::string& name : portNames()) {
    if (name.starts_with("LPT")) {
      lpt.add(name);
    } else if (name.starts_with("COM")) {
      com.add(name);
    } else if (name.starts_with("USB")) {
      usb.add(name);
    }
  }
}

void addPrinterItems(RangedMenu& network, RangedMenu& graphics) {
  PrinterItems items;
  if (!enumeratePrinterItems(items)) {
    showError(0, 62, "", 0, 0);
    return;
  }
  for (const std::string& item : items.network) {
    network.add(item);
    graphics.add(item);
  }
  for (const std::string& name : items.names) graphics.add(name);
}

bool inRange(UINT id, MenuIdRange range) { return id >= range.first && id <= range.last; }

}  // namespace

bool enumeratePrinterItems(PrinterItems& items) {
  items = PrinterItems{};
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!enumeratePrinters(buffer, count)) return false;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    if (std::string item = networkItem(printers[i]); !item.empty()) items.network.push_back(std::move(item));
    if (printers[i].pPrinterName != nullptr) items.names.emplace_back(printers[i].pPrinterName);
  }
  return true;
}

HMENU buildPrintMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, clipboardCommand, "Copy to Clipboard");
  AppendMenu(menu, MF_STRING, openWithCommand, "Open Report With...");
  AppendMenu(menu, MF_STRING, textFileCommand, "Print to File...");
  AppendMenu(menu, MF_STRING, reformCommand, "DOS-Reform");
  AppendMenu(menu, MF_STRING, mailAttachmentCommand, "Email as Attachment");
  AppendMenu(menu, MF_STRING, mailBodyCommand, "Email as Body");

  RangedMenu lpt(lptPortIds);
  RangedMenu com(comPortIds);
  RangedMenu usb(usbPortIds);
  RangedMenu network(networkPrinterIds);
  RangedMenu graphics(graphicsPrinterIds);
  addPortItems(lpt, com, usb);
  addPrinterItems(network, graphics);
  const std::pair<const RangedMenu*, const char*> submenus[] = {{&lpt, "Print to LPT Port"},
                                                                {&com, "Print to COM Port"},
                                                                {&usb, "Print to USB Port"},
                                                                {&network, "Print to Network Printer"},
                                                                {&graphics, "Include Graphics"}};
  for (const auto& [submenu, text] : submenus) {
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu->handle()), text);
  }
  return menu;
}

void showPrintMenu(jexDialog& dialog) {
  HMENU menu = buildPrintMenu();
  POINT cursor{};
  GetCursorPos(&cursor);
  TrackPopupMenu(menu, TPM_LEFTALIGN, cursor.x, cursor.y, 0, dialog.GetSafeHwnd(), nullptr);
  DestroyMenu(menu);
}

BYTE outputModeOfCommand(UINT id) {
  switch (id) {
    case clipboardCommand:
      return OUT_CLIPBOARD;
    case openWithCommand:
      return OUT_OPEN_WITH;
    case textFileCommand:
      return OUT_TEXT_FILE;
    case mailAttachmentCommand:
      return OUT_MAIL_ATTACHMENT;
    case mailBodyCommand:
      return OUT_MAIL_BODY;
    case reformCommand:
      return OUT_REFORM;
    default:
      break;
  }
  if (inRange(id, lptPortIds) || inRange(id, comPortIds) || inRange(id, usbPortIds) || inRange(id, networkPrinterIds)) {
    return OUT_PORT;
  }
  return inRange(id, graphicsPrinterIds) ? OUT_PRINTER : OUT_NONE;
}

void selectDestination(jexDialog& dialog, UINT id, UINT flags, HMENU menu) {
  if (flags == 0xFFFF || id == 0 || menu == nullptr) return;
  std::memset(dialog.destination, 0, sizeof dialog.destination);
  dialog.outputMode = outputModeOfCommand(id);
  if (dialog.outputMode == OUT_PORT || dialog.outputMode == OUT_PRINTER) {
    GetMenuString(menu, id, dialog.destination, static_cast<int>(sizeof dialog.destination), MF_BYCOMMAND);
  }
}

void runDestinationCommand(jexDialog& dialog, UINT) { dialog.runReport(); }
