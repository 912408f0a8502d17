/*
 * Finds a setting's text by trying two registry keys and then the environment, and offers small
 * file and clipboard helpers beside it. The sources share one per-thread buffer, which is wiped
 * before the next source writes so that no bytes of a rejected value remain. The folder probe
 * creates and deletes a file under a generated name, and splitFileName goes through splitPath, so
 * both splits obey the same limits.
 */
#include "brimla/data/configlookup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>

#include "brimla/data/fields.h"
#include "brimla/data/texthelpers.h"
#include "platform/core/clipboard.h"
#include "platform/core/fileapi.h"
#include "platform/core/globalmem.h"
#include "platform/core/handles.h"
#include "platform/core/lasterror.h"
#include "platform/core/registry.h"

namespace {

constexpr const char* userKeyPath = "Software\\Halvertone Software\\WinJex";
constexpr const char* machineKeyPath = "SOFTWARE\\Halvertone\\Rampstead";
constexpr int probeAttempts = 8;

thread_local char answer[configValueSize];

void clearAnswer() { std::memset(answer, 0, sizeof answer); }

// Reads the value `name` of an opened key into the answer buffer, with the buffer's full size, and closes the key.
LSTATUS readIntoAnswer(HKEY key, const char* name) {
  DWORD size = configValueSize;
  // A value too long for the buffer gives ERROR_MORE_DATA, which getConfigValue treats like any
  // other failed read. Text stored without a terminator still ends properly, because the buffer
  // was zeroed beforehand.
  LSTATUS status = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(answer), &size);
  RegCloseKey(key);
  answer[configValueSize - 1] = '\0';  // a value that filled every byte is cut to 99 characters
  return status;
}

// The name of a probe file no other caller uses: system stem, host, process and a random part.
std::string probeFileName() {
  // Seeded once per thread. The random part is what sets threads of one process apart, since they
  // share the host and process parts of the name.
  thread_local std::mt19937 generator{std::random_device{}()};
  char host[256] = "host";
  if (gethostname(host, sizeof host) != 0) std::strcpy(host, "host");
  // gethostname may leave a name it had to cut without a terminator.
  host[sizeof host - 1] = '\0';
  char random[16];
  std::snprintf(random, sizeof random, "%08x", static_cast<unsigned>(generator()));
  return std::string("q2yxtf-") + host + "-" + std::to_string(getpid()) + "-" + random + ".fjk";
}

}  // namespace

char* getConfigValue(const char* key) {
  clearAnswer();
  if (key == nullptr) return answer;
  LSTATUS status = ERROR_FILE_NOT_FOUND;
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, userKeyPath, 0, KEY_QUERY_VALUE, &opened) == ERROR_SUCCESS) {
    status = readIntoAnswer(opened, key);
  }
  if (status != ERROR_SUCCESS || isBlank(answer)) {
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, machineKeyPath, 0, KEY_QUERY_VALUE, &opened) == ERROR_SUCCESS) {
      clearAnswer();
      status = readIntoAnswer(opened, key);
    }
  }
  // When the machine key cannot be opened, status still holds the result of the user key, so a
  // blank user value has to be caught here again.
  if (status == ERROR_SUCCESS && !isBlank(answer)) return answer;
  clearAnswer();
  const char* environment = std::getenv(key);
  // Copying at most 99 bytes into the zeroed buffer leaves its last byte as the terminator.
  if (environment != nullptr) std::strncpy(answer, environment, configValueSize - 1);
  return answer;
}

BYTE isFolderWritable(char* folder, BYTE blankAnswer) {
  trimBoth(folder);
  if (isBlank(folder)) return blankAnswer != 0 ? 1 : 0;
  std::size_t length = std::strlen(folder);
  if (folder[length - 1] != '/') std::strcpy(folder + length, "/");
  for (int attempt = 0; attempt < probeAttempts; ++attempt) {
    std::string probe = folder + probeFileName();
    HANDLE file = CreateFile(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      DeleteFile(probe.c_str());
      return 1;
    }
    DWORD error = GetLastError();
    // A new random name helps only when the old one is taken; other errors give the answer at
    // once.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return 0;
  }
  return 0;
}

BYTE splitPath(const char* path, char* folder, char* fileName) {
  folder[0] = '\0';
  fileName[0] = '\0';
  if (path == nullptr) return 0;
  const char* name = PathFindFileName(path);
  // For "/data/JX.DAT" name points at the "J", so the folder "/data/" has length 6 and the file
  // name also 6.
  auto folderLength = static_cast<std::size_t>(name - path);
  std::size_t nameLength = std::strlen(name);
  if (nameLength >= static_cast<std::size_t>(splitFileNameSize) ||
      folderLength >= static_cast<std::size_t>(splitFolderSize)) {
    return 0;
  }
  std::memcpy(folder, path, folderLength);
  folder[folderLength] = '\0';
  std::memcpy(fileName, name, nameLength + 1);
  return 1;
}

BYTE splitFileName(const char* path, char* fileName) {
  char folder[splitFolderSize];
  return splitPath(path, folder, fileName);
}

void copyToClipboard(const char* text) {
  if (text == nullptr) text = "";
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  std::size_t size = std::strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (void* data = GlobalLock(block)) {
    std::memcpy(data, text, size);
    GlobalUnlock(block);
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
    // failure.
    if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
  } else if (block != nullptr) {
    GlobalFree(block);
  }
  CloseClipboard();
}
