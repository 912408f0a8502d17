// The printer ports of this machine: EnumPorts and writing a printer's own bytes to a port.
//  - The ports are the devices present: "LPTn:" for /dev/lp(n-1), "COMn:" for /dev/ttyS(n-1), "USBn:"
//    for /dev/usb/lp(n-1); listed LPT first, then COM, then USB, each by number. The device folder
//    ("/dev") can be pointed elsewhere with setPortDeviceFolder (tests put files or pipes there).
//  - EnumPorts: levels 1 (PORT_INFO_1) and 2 (PORT_INFO_2: monitor "Local Port", a description naming
//    the kind and the device, PORT_TYPE_WRITE); the server name must be null or empty (else
//    ERROR_INVALID_NAME). Buffers: structures first, then their texts; a buffer too small answers FALSE
//    with ERROR_INSUFFICIENT_BUFFER and the bytes needed; an unknown level ERROR_INVALID_LEVEL.
//  - A port name ("LPT1:", any case, the colon optional) resolves to its device only when the port is
//    listed; nothing else is ever opened as a path.
//  - writeToPort opens the device for writing (never creating it), writes every byte and closes it;
//    FALSE with the last error (ERROR_FILE_NOT_FOUND for a port that is not listed, else the device's
//    error as Win32 tells it).
// Any thread may call these; the device folder is process-wide.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

#define PORT_TYPE_WRITE 0x0001
#define PORT_TYPE_READ 0x0002
#define PORT_TYPE_REDIRECTED 0x0004
#define PORT_TYPE_NET_ATTACHED 0x0008

struct PORT_INFO_1 {
  LPSTR pName;
};

struct PORT_INFO_2 {
  LPSTR pPortName;
  LPSTR pMonitorName;
  LPSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
};

BOOL EnumPorts(LPSTR name, DWORD level, LPBYTE buffer, DWORD bufferSize, LPDWORD needed, LPDWORD returned);

namespace platform::print {

struct PortDevice {
  std::string name;    // "LPT1:"
  std::string device;  // "/dev/lp0"
  std::string description;
};

// The folder the devices are looked for in; empty: "/dev".
void setPortDeviceFolder(std::string folder);
std::vector<PortDevice> portList();
// The device of a listed port; none for a name that is not one.
std::optional<std::string> portDevicePath(const std::string& port);
BOOL writeToPort(const std::string& port, const void* data, std::size_t size);

}  // namespace platform::print
