// The registry's in-memory key tree and its REGEDIT4 text form, used by the registry store (registry.h).
// Names keep the spelling they were first given and compare by their Windows-1252 upper-case form. Values
// keep their bytes exactly. Not thread-safe: the registry store serialises every use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wintypes.h"

namespace platform::regfile {

// The longest key name, in characters, as on Windows.
inline constexpr std::size_t maxKeyNameLength = 255;

// A name in its Windows-1252 upper-case form, the form names are compared in.
std::string foldName(std::string_view name);

struct RegValue {
  std::string name;  // empty for the key's default value
  DWORD type = 0;
  std::string data;  // raw bytes
};

class RegKey {
 public:
  explicit RegKey(std::string name = {}) : name_(std::move(name)) {}
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  const std::string& name() const { return name_; }

  // Values in the order they were first stored.
  const std::vector<RegValue>& values() const { return values_; }
  const RegValue* findValue(std::string_view name) const;
  // Replaces the data and type of a value of the same name, or adds the value at the end.
  void setValue(std::string_view name, DWORD type, std::string data);
  bool deleteValue(std::string_view name);

  // Subkeys in the order of their upper-case names.
  const std::map<std::string, std::unique_ptr<RegKey>>& children() const { return children_; }
  RegKey* findChild(std::string_view name) const;
  // The subkey of that name, added when missing.
  RegKey& ensureChild(std::string_view name);
  bool deleteChild(std::string_view name);

  // The key at a path of names below this one, or null.
  RegKey* findPath(const std::vector<std::string>& path);

 private:
  std::string name_;
  std::vector<RegValue> values_;
  std::map<std::string, std::unique_ptr<RegKey>> children_;
};

// Splits a key path at its backslashes, leaving out empty parts.
std::vector<std::string> splitKeyPath(std::string_view path);

// True when a name can be stored in a REGEDIT4 line (no line breaks).
bool isStorableName(std::string_view name);

// Reads the REGEDIT4 text of the hive whose root key is named `rootName` ("HKEY_CURRENT_USER"). Lines that
// cannot be understood, and sections of any other root, are skipped.
std::unique_ptr<RegKey> parseHive(std::string_view text, std::string_view rootName);

// The REGEDIT4 text of a hive: every key gets its section (so empty keys are kept), the root's only when it
// has values.
std::string formatHive(const RegKey& root, std::string_view rootName);

}  // namespace platform::regfile
