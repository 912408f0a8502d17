/*
 * Looks a setting up in the current user's registry key, then the local machine's, then the
 * environment, and stops at the first usable value. The three reads fill one buffer per thread and
 * share the checks that refuse a value too long for it and close a folder with '/'. Beside the
 * lookup stand helpers that test a folder by creating a file in it, split a path and put text on
 * the clipboard.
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
#include "platform/core/trace.h"

namespace {

constexpr const char* userKeyPath = "Software\\Halvertone Software\\WinJex";
constexpr const char* machineKeyPath = "SOFTWARE\\Halvertone\\Rampstead";
constexpr int probeAttempts = 8;

// Results point into this buffer, so the next lookup on the same thread overwrites them; a caller
// that needs a value longer must copy it.
thread_local char answer[configValueSize];

void clearAnswer() { std::memset(answer, 0, sizeof answer); }

// How one source's read of a key ended.
enum class SourceRead { usable, blank, failed, tooLong };

bool isFolderKey(const char* key) {
  for (const char* folderKey : {"AUSER", "AFILES", "APROGS", "PIC_PATH", "REFORMDIR"}) {
    if (std::strcmp(key, folderKey) == 0) return true;
  }
  return false;
}

// Clears the buffer so that no cut-off value gets out, and answers tooLong rather than failed so
// that the lookup can report it.
SourceRead refuseTooLong(const char* key, const char* source) {
  platform::trace("getConfigValue: %s from %s is longer than %d characters; it is not used\n", key, source,
                  configValueSize - 1);
  clearAnswer();
  return SourceRead::tooLong;
}

// A value read into the answer buffer made whole: terminated within it, and for a folder with its closing '/'
// (counted in the 99 characters); a value that does not fit is a failed read.
SourceRead finishValue(const char* key, const char* source) {
  // Registry data may lack a terminator. The buffer was zeroed before the read, so only data that
  // fills it completely has none.
  const std::size_t length = strnlen(answer, configValueSize);
  if (length == configValueSize) return refuseTooLong(key, source);  // no terminator among the bytes read
  // Blank values leave before the slash is added; otherwise a blank folder setting would become a
  // path and end the search.
  if (isBlank(answer)) return SourceRead::blank;
  if (isFolderKey(key) && answer[length - 1] != '/') {
    // With 100 bytes, a folder of 98 characters still takes its '/', while one of 99 without it is
    // refused.
    if (length + 1 >= static_cast<std::size_t>(configValueSize)) return refuseTooLong(key, source);
    answer[length] = '/';
    answer[length + 1] = '\0';
  }
  return SourceRead::usable;
}

// Reads the value `name` of a registry key into the answer buffer, with the buffer's full size; failed when the
// key does not open or holds no such value.
SourceRead readRegistryValue(HKEY root, const char* path, const char* name, const char* source) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return SourceRead::failed;
  clearAnswer();
  DWORD size = configValueSize;
  // No type is asked for, so the bytes of any registry type are taken as text.
  LSTATUS status = RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(answer), &size);
  RegCloseKey(opened);
  if (status == ERROR_MORE_DATA) return refuseTooLong(name, source);
  if (status != ERROR_SUCCESS) {
    clearAnswer();
    return SourceRead::failed;
  }
  return finishValue(name, source);
}

SourceRead readEnvironmentValue(const char* name) {
  clearAnswer();
  const char* environment = std::getenv(name);
  if (environment == nullptr) return SourceRead::failed;
  if (std::strlen(environment) >= static_cast<std::size_t>(configValueSize)) {
    return refuseTooLong(name, "the environment");
  }
  std::strcpy(answer, environment);
  return finishValue(name, "the environment");
}

// The name of a probe file no other caller uses: system stem, host, process and a random part.
std::string probeFileName() {
  // Seeded once per thread, so repeated attempts draw new names and threads share no generator.
  thread_local std::mt19937 generator{std::random_device{}()};
  char host[256] = "host";
  if (gethostname(host, sizeof host) != 0) std::strcpy(host, "host");
  // gethostname need not terminate a name it had to cut.
  host[sizeof host - 1] = '\0';
  char random[16];
  std::snprintf(random, sizeof random, "%08x", static_cast<unsigned>(generator()));
  return std::string("q2yxtf-") + host + "-" + std::to_string(getpid()) + "-" + random + ".fjk";
}

}  // namespace

// The flag is true only when some source was too long and none gave a usable value. With an
// oversized AUSER in the user's key, none in the machine's and "/data" in the environment, the
// answer is "/data/" and false; without the environment value it is empty and true.
ConfigLookup lookUpConfigValue(const char* key) {
  clearAnswer();
  if (key == nullptr) return {answer, false};
  SourceRead read = readRegistryValue(HKEY_CURRENT_USER, userKeyPath, key, "the current user's key");
  bool tooLong = read == SourceRead::tooLong;
  if (read != SourceRead::usable) {
    read = readRegistryValue(HKEY_LOCAL_MACHINE, machineKeyPath, key, "the local machine's key");
    tooLong = tooLong || read == SourceRead::tooLong;
  }
  if (read == SourceRead::usable) return {answer, false};
  read = readEnvironmentValue(key);
  tooLong = tooLong || read == SourceRead::tooLong;
  return {answer, tooLong && read != SourceRead::usable};
}

char* getConfigValue(const char* key) { return lookUpConfigValue(key).value; }

// Changes the caller's text: it is trimmed and gets a closing '/', so its buffer needs room for
// one more character.
BYTE isFolderWritable(char* folder, BYTE blankAnswer) {
  trimBoth(folder);
  if (isBlank(folder)) return blankAnswer != 0 ? 1 : 0;
  std::size_t length = std::strlen(folder);
  if (folder[length - 1] != '/') std::strcpy(folder + length, "/");
  for (int attempt = 0; attempt < probeAttempts; ++attempt) {
    std::string probe = folder + probeFileName();
    // CREATE_NEW fails on an existing name, so the probe never opens, and then deletes, a file
    // that was already there.
    HANDLE file = CreateFile(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      DeleteFile(probe.c_str());
      return 1;
    }
    DWORD error = GetLastError();
    // Only a name already taken is worth another attempt with a new name; any other error means
    // the folder cannot be written.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return 0;
  }
  return 0;
}

// Both results are emptied first and filled only when both parts fit, so a 0 leaves two empty
// texts. "/data/AUSER/A.DAT" gives "/data/AUSER/" and "A.DAT". The caller's buffers must have the
// full split sizes, since the checks measure against those.
BYTE splitPath(const char* path, char* folder, char* fileName) {
  folder[0] = '\0';
  fileName[0] = '\0';
  if (path == nullptr) return 0;
  const char* name = PathFindFileName(path);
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

// The folder part is dropped but must still fit, or the answer is 0 with an empty name.
BYTE splitFileName(const char* path, char* fileName) {
  char folder[splitFolderSize];
  return splitPath(path, folder, fileName);
}

void copyToClipboard(const char* text) {
  if (text == nullptr) text = "";
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  std::size_t size = std::strlen(text) + 1;
  // The clipboard takes moveable memory only.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (void* data = GlobalLock(block)) {
    std::memcpy(data, text, size);
    GlobalUnlock(block);
    // Once accepted, the block belongs to the clipboard and must not be freed here; a refused one
    // is still ours.
    if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
  } else if (block != nullptr) {
    GlobalFree(block);
  }
  CloseClipboard();
}
