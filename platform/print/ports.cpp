/*
 * Finds the printer ports by probing device files, lists them in the caller's buffer and writes
 * raw bytes to one of them. Each request builds the list afresh through portList, so a device that
 * appears or goes is noticed at the next call. EnumPorts packs one such list in both passes of
 * layOutInfo, which keeps the counted and the written sizes equal. The device folder is the shared
 * state, copied out under folderMutex before the probing starts.
 */
#include "platform/print/ports.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>

#include "platform/core/lasterror.h"
#include "platform/print/infopacker.h"
#include "platform/print/printers.h"
#include "platform/print/printjob.h"

namespace {

using platform::print::InfoPacker;
using platform::print::PortDevice;

std::mutex folderMutex;
std::string deviceFolder;

// Trailing slashes go because addPorts puts in its own: "/tmp/dev//" becomes "/tmp/dev". A lone
// "/" is kept.
std::string folder() {
  std::lock_guard lock(folderMutex);
  std::string root = deviceFolder.empty() ? "/dev" : deviceFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// A kind of port and where its devices are.
struct PortKind {
  const char* prefix;  // "LPT"
  const char* device;  // "lp": /dev/lp0 is LPT1:
  const char* description;
};

constexpr PortKind kKinds[] = {
    {"LPT", "lp", "Parallel port"},
    {"COM", "ttyS", "Serial port"},
    {"USB", "usb/lp", "USB printer port"},
};

// The highest device number looked for.
constexpr int kMaxDevice = 64;

// Looks without opening, so listing the ports does not disturb a device; a plain file or a pipe
// counts too.
bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A missing number is skipped and does not end the search: lp0 and lp2 give "LPT1:" and "LPT3:".
void addPorts(const PortKind& kind, const std::string& root, std::vector<PortDevice>* ports) {
  for (int n = 0; n < kMaxDevice; ++n) {
    const std::string device = root + "/" + kind.device + std::to_string(n);
    if (!exists(device)) continue;
    ports->push_back({std::string(kind.prefix) + std::to_string(n + 1) + ":", device,
                      std::string(kind.description) + " (" + device + ")"});
  }
}

// "lpt1" becomes "LPT1:", the form addPorts builds; an empty name stays empty and matches no port.
std::string portKey(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!name.empty() && name.back() != ':') name += ':';
  return name;
}

std::size_t structureSize(DWORD level) {
  if (level == 1) return sizeof(PORT_INFO_1);
  if (level == 2) return sizeof(PORT_INFO_2);
  return 0;
}

// Runs once to count and once to write, so both runs must ask for the same texts in the same
// order. While counting, structure() answers null and nothing is stored.
void pack(InfoPacker& packer, DWORD level, const std::vector<PortDevice>& ports) {
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (level == 1) {
      PORT_INFO_1 info{packer.text(ports[i].name)};
      if (auto* place = packer.structure<PORT_INFO_1>(i)) *place = info;
      continue;
    }
    PORT_INFO_2 info{};
    info.pPortName = packer.text(ports[i].name);
    info.pMonitorName = packer.text("Local Port");
    info.pDescription = packer.text(ports[i].description);
    info.fPortType = PORT_TYPE_WRITE;
    if (auto* place = packer.structure<PORT_INFO_2>(i)) *place = info;
  }
}

}  // namespace

BOOL EnumPorts(LPSTR name, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed, LPDWORD returned) {
  if (returned != nullptr) *returned = 0;
  if (name != nullptr && *name != '\0') {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  if (structureSize(level) == 0) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const std::vector<PortDevice> ports = platform::print::portList();
  // Two ports "LPT1:" and "COM1:" at level 1 need 2 * 8 + 6 + 6 = 28 bytes with 8-byte pointers.
  // With no ports 0 bytes are needed, and even a null buffer succeeds.
  if (!platform::print::layOutInfo(
          structureSize(level) * ports.size(), [&](InfoPacker& packer) { pack(packer, level, ports); }, buffer,
          bufferSize, needed)) {
    return FALSE;
  }
  if (returned != nullptr) *returned = static_cast<DWORD>(ports.size());
  return TRUE;
}

namespace platform::print {

void setPortDeviceFolder(std::string folderPath) {
  std::lock_guard lock(folderMutex);
  deviceFolder = std::move(folderPath);
}

std::vector<PortDevice> portList() {
  const std::string root = folder();
  std::vector<PortDevice> ports;
  for (const PortKind& kind : kKinds) addPorts(kind, root, &ports);
  return ports;
}

std::optional<std::string> portDevicePath(const std::string& port) {
  const std::string wanted = portKey(port);
  for (const PortDevice& listed : portList()) {
    if (listed.name == wanted) return listed.device;
  }
  return std::nullopt;
}

BOOL writeToPort(const std::string& port, const void* data, std::size_t size) {
  const auto device = portDevicePath(port);
  if (!device) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // O_NOCTTY keeps a serial device from becoming the process's controlling terminal.
  const int file = ::open(device->c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (file < 0) {
    SetLastError(windowsErrorFromErrno(errno, device->c_str()));
    return FALSE;
  }
  const bool written = writeAll(file, static_cast<const char*>(data), size);
  // Kept because the close may change the last error, and a failed write has to report its own.
  const DWORD error = GetLastError();
  if (::close(file) != 0 && written) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  if (!written) SetLastError(error);
  return written ? TRUE : FALSE;
}

}  // namespace platform::print
