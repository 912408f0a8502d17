#include "brimla/ranges/masterloginsetting.h"

#include <array>
#include <cstring>

#include "brimla/data/fields.h"
#include "platform/core/passwordhash.h"
#include "platform/core/registry.h"

namespace {

constexpr char nameValue[] = "Name";
constexpr char saltValue[] = "Salt";
constexpr char passwordValue[] = "Password";
constexpr std::size_t passwordHashBytes = 2 * loginValueSize;

// The machine key, opened for reading, closed when it goes.
class MachineKey {
 public:
  MachineKey() {
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, masterLoginKey, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~MachineKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  MachineKey(const MachineKey&) = delete;
  MachineKey& operator=(const MachineKey&) = delete;

  bool isOpen() const { return key_ != nullptr; }
  // The value's bytes when it has the type and exactly `size` bytes (a text: at most size, its NUL counted).
  bool read(const char* name, DWORD type, unsigned char* bytes, DWORD size, bool upToSize) const {
    DWORD storedType = 0;
    DWORD storedSize = size;
    if (RegQueryValueEx(key_, name, nullptr, &storedType, bytes, &storedSize) != ERROR_SUCCESS) return false;
    return storedType == type && (upToSize ? storedSize <= size : storedSize == size);
  }

 private:
  HKEY key_ = nullptr;
};

// The stored name: one to eight characters, not blank.
bool readName(const MachineKey& key, char (&name)[loginTextLength + 1]) {
  unsigned char bytes[loginTextLength + 1] = {};
  if (!key.read(nameValue, REG_SZ, bytes, sizeof bytes, true)) return false;
  bytes[loginTextLength] = 0;
  std::memcpy(name, bytes, sizeof name);
  return isBlank(name) == 0;
}

}  // namespace

std::optional<MasterLogin> readInstalledMasterLogin() {
  const MachineKey key;
  if (!key.isOpen()) return std::nullopt;
  char name[loginTextLength + 1] = {};
  MasterLogin master;
  unsigned char hash[passwordHashBytes] = {};
  if (!readName(key, name) || !key.read(saltValue, REG_BINARY, master.salt.data(), installationSaltSize, false) ||
      !key.read(passwordValue, REG_BINARY, hash, sizeof hash, false)) {
    return std::nullopt;
  }
  master.name = encodeLoginText(name);
  master.password = LoginPair::fromBytes(hash, hash + loginValueSize);
  platform::wipeSecret(hash, sizeof hash);
  return master;
}

bool isInstalledMasterLogin(const char* name, const char* password) {
  std::optional<MasterLogin> master = readInstalledMasterLogin();
  if (!master) return false;
  const bool matches = isMasterLogin(*master, name, password);
  platform::wipeSecret(&master->password, sizeof master->password);
  return matches;
}
