/*
 * Finds a printer by name and packs its settings and names into two global memory blocks.
 * GetPrinterDevice opens the printer, reads its information into one buffer and builds both blocks
 * from it while that buffer is still alive. The caller's handles are written once both blocks
 * exist, so a failed call leaves them as they were.
 */
#include "brimla/report/printerdevice.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/globalmem.h"
#include "platform/print/printdialog.h"
#include "platform/print/printers.h"

namespace {

// An open printer, closed when it goes.
class OpenedPrinter {
 public:
  explicit OpenedPrinter(const char* name) {
    // Null marks a printer that did not open; both the destructor and GetPrinterDevice test for
    // it.
    if (!OpenPrinter(name, &handle_, nullptr)) handle_ = nullptr;
  }
  ~OpenedPrinter() {
    if (handle_ != nullptr) ClosePrinter(handle_);
  }
  // A copy would close the same handle a second time.
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// The level-2 information in a buffer of its own; empty when it does not read.
std::vector<BYTE> printerInfo(HANDLE printer) {
  DWORD needed = 0;
  // With no buffer this call just reports the size needed, so its own result is not looked at.
  GetPrinter(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  // The names and the DEVMODE that PRINTER_INFO_2 points to lie in this same buffer, so it must
  // outlive each use of them.
  std::vector<BYTE> buffer(needed);
  if (!GetPrinter(printer, 2, buffer.data(), needed, &needed)) return {};
  return buffer;
}

HGLOBAL copyDevMode(const DEVMODE* devMode) {
  // The driver's private bytes follow the fixed part directly: dmSize 156 with dmDriverExtra 1000
  // copies 1156 bytes.
  const std::size_t size = devMode->dmSize + devMode->dmDriverExtra;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return nullptr;
  std::memcpy(GlobalLock(block), devMode, size);
  GlobalUnlock(block);
  return block;
}

const char* textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

HGLOBAL makeDevNames(const PRINTER_INFO_2& info) {
  const std::string driver = textOrEmpty(info.pDriverName);
  const std::string device = textOrEmpty(info.pPrinterName);
  const std::string port = textOrEmpty(info.pPortName);
  const std::size_t header = sizeof(DEVNAMES);
  // The 3 makes room for the zero bytes ending the three names.
  const std::size_t size = header + driver.size() + device.size() + port.size() + 3;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return nullptr;
  auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
  char* text = reinterpret_cast<char*>(names);
  names->wDriverOffset = static_cast<WORD>(header);
  // Offsets count from the block's start. After the 8-byte header, an 8-letter driver name puts
  // the device name at 8 + 8 + 1 = 17.
  names->wDeviceOffset = static_cast<WORD>(names->wDriverOffset + driver.size() + 1);
  names->wOutputOffset = static_cast<WORD>(names->wDeviceOffset + device.size() + 1);
  names->wDefault = 0;
  std::memcpy(text + names->wDriverOffset, driver.c_str(), driver.size() + 1);
  std::memcpy(text + names->wDeviceOffset, device.c_str(), device.size() + 1);
  std::memcpy(text + names->wOutputOffset, port.c_str(), port.size() + 1);
  GlobalUnlock(block);
  return block;
}

}  // namespace

bool GetPrinterDevice(const char* printerName, HGLOBAL* devNames, HGLOBAL* devMode) {
  if (printerName == nullptr) return false;
  const OpenedPrinter printer(printerName);
  if (printer.handle() == nullptr) return false;
  const std::vector<BYTE> buffer = printerInfo(printer.handle());
  if (buffer.empty()) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(buffer.data());
  if (info->pDevMode == nullptr) return false;
  HGLOBAL modeBlock = copyDevMode(info->pDevMode);
  HGLOBAL namesBlock = makeDevNames(*info);
  // One block may exist without the other; it is freed here because the caller gets neither.
  if (modeBlock == nullptr || namesBlock == nullptr) {
    if (modeBlock != nullptr) GlobalFree(modeBlock);
    if (namesBlock != nullptr) GlobalFree(namesBlock);
    return false;
  }
  *devMode = modeBlock;
  *devNames = namesBlock;
  return true;
}
