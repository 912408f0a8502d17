// The registry: keys and values under HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT, with the
// Win32 functions that read and write them.
//
// Each root is one hive kept in a REGEDIT4 text file:
//   HKEY_CURRENT_USER   $PLATFORM_REGISTRY_HKCU, else $XDG_CONFIG_HOME/brimla/user.reg, else ~/.config/brimla/user.reg
//   HKEY_LOCAL_MACHINE  $PLATFORM_REGISTRY_HKLM, else /etc/brimla/machine.reg
//   HKEY_CLASSES_ROOT   $PLATFORM_REGISTRY_HKCR, else /etc/brimla/classes.reg
// The file is "REGEDIT4", a blank line, then one section per key, "[HKEY_CURRENT_USER\Software\...]", followed by
// its values: "name"="text" (with \\ and \" escapes), "name"=dword:0000001f, "name"=hex:01,02 (REG_BINARY),
// "name"=hex(N):... for any other type, and @= for the key's default value. Texts are single-byte
// (Windows-1252) and kept as raw bytes. Key and value names compare without regard to case, as on Windows.
//
// Every call sees the file's current content: a hive is read again when the file's identity, size or
// modification time changed. A change rewrites the whole file atomically (a unique temporary file in the same
// folder, flushed to disk, renamed over the hive) while holding an exclusive flock on the side file
// "<hive>.lock", after reading the hive afresh under that lock, so processes writing one hive at the same time
// keep each other's values. A missing file is an empty hive; a line that cannot be understood is skipped (and
// is gone after the next write). A hive whose folder cannot be written (including a folder without any write
// bit, even for root) refuses changes with ERROR_ACCESS_DENIED; a missing folder is created.
//
// An opened key is an HKEY into a table of this process; it names the key by its path, so a key that another
// handle or process deletes answers ERROR_KEY_DELETED afterwards. The predefined root handles need no opening
// and closing them does nothing. Functions answer a Win32 error code (ERROR_SUCCESS on success) and leave the
// thread's last error alone. Every function may be called from any thread.
//
// Sizes: REG_SZ and REG_EXPAND_SZ data always carry their terminator (a value set without one gets it
// appended), so the sizes answered include it. Volatile keys are not kept apart: every key is stored.
#pragma once

#include <string>

#include "platform/core/wintypes.h"

using LSTATUS = LONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

#define ERROR_KEY_DELETED 1018L

// Value types.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

// Access rights of an opened key.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define READ_CONTROL 0x00020000u
#define SYNCHRONIZE 0x00100000u
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000u
#define MAXIMUM_ALLOWED 0x02000000u
#define KEY_READ ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE)
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE)
#define KEY_EXECUTE (KEY_READ & ~SYNCHRONIZE)
#define KEY_ALL_ACCESS                                                                                     \
  ((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | \
    KEY_NOTIFY | KEY_CREATE_LINK) &                                                                        \
   ~SYNCHRONIZE)

// RegCreateKeyEx options and dispositions.
#define REG_OPTION_RESERVED 0x0000u
#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_OPTION_VOLATILE 0x0001u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// Opens an existing key below `key` (a null or empty subkey opens `key` again); ERROR_FILE_NOT_FOUND when a
// part of the path does not exist.
LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// As RegOpenKeyEx with all access; a null or empty subkey answers `key` itself.
LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
// Opens a key, creating every missing key of the path; `disposition` (may be null) tells which happened.
LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                       LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// As RegCreateKeyEx with all access; a null or empty subkey answers `key` itself.
LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);

// Reads a value (a null or empty name is the default value). `type`, `data` and `size` may each be null;
// with `data` null the size is answered. When *size is smaller than the value, ERROR_MORE_DATA with *size set
// to the size needed and `data` left as it was. A missing value answers ERROR_FILE_NOT_FOUND.
LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Stores a value of `size` bytes, replacing one of the same name.
LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// ERROR_FILE_NOT_FOUND for a missing value.
LSTATUS RegDeleteValue(HKEY key, LPCSTR name);
// Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED otherwise, as for a root).
LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey);

// The index-th subkey name in the order of their upper-case names; ERROR_NO_MORE_ITEMS past the last.
// *nameLength is the buffer's size in characters on entry and the name's length on return; a buffer too
// small answers ERROR_MORE_DATA. `keyClass` answers the empty text; `lastWrite` the hive file's time.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                     LPDWORD classLength, FILETIME* lastWrite);
// The index-th value in the order the values were stored; name buffer as RegEnumKeyEx, data as
// RegQueryValueEx (ERROR_MORE_DATA with *size set when the data does not fit).
LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                     LPBYTE data, LPDWORD size);
// Counts and longest lengths of a key's subkeys and values; every out pointer may be null.
LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                        LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                        LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWrite);

#define RegOpenKeyExA RegOpenKeyEx
#define RegOpenKeyA RegOpenKey
#define RegCreateKeyExA RegCreateKeyEx
#define RegCreateKeyA RegCreateKey
#define RegQueryValueExA RegQueryValueEx
#define RegSetValueExA RegSetValueEx
#define RegDeleteValueA RegDeleteValue
#define RegDeleteKeyA RegDeleteKey
#define RegEnumKeyExA RegEnumKeyEx
#define RegEnumValueA RegEnumValue
#define RegQueryInfoKeyA RegQueryInfoKey

namespace platform {
// The file that holds the hive of a predefined root key, as resolved now; empty for any other handle.
std::string registryHivePath(HKEY root);
}  // namespace platform
