#include "tools/suitegen/machine/masterlogincommand.h"

#include <optional>

#include "platform/core/registry.h"
#include "tools/suitegen/encoding.h"
#include "tools/suitegen/logincodes.h"
#include "tools/suitegen/usercommand.h"

namespace suitegen {

namespace {

constexpr const char* kUsage =
    "usage: suitegen master-login NAME password TEXT|-\n"
    "       suitegen master-login --remove\n";

constexpr const char* kKey = "SOFTWARE\\Halvertone\\Rampstead\\MasterLogin";
constexpr const char* kNameValue = "Name";
constexpr const char* kSaltValue = "Salt";
constexpr const char* kPasswordValue = "Password";

struct MasterLoginRequest {
  std::optional<std::string> name;  // Windows-1252; none: remove the login
  std::string password;
  ~MasterLoginRequest() { password.assign(password.size(), '\0'); }
};

bool isBlankName(const std::string& name) {
  for (const char ch : name) {
    if (static_cast<signed char>(ch) > 32) return false;
  }
  return true;
}

MasterLoginRequest readRequest(std::span<const std::string> words, std::istream& in) {
  MasterLoginRequest request;
  if (words.size() == 1 && words[0] == "--remove") return request;
  if (words.size() != 3 || words[1] != "password") throw Error("a name and its password are needed");
  request.name = windows1252(words[0]);
  loginTextBytes(*request.name);
  if (isBlankName(*request.name)) throw Error("the name is blank");
  request.password = passwordArgument(words[2], in);
  return request;
}

// The machine key, created when missing, closed when it goes.
class MachineKey {
 public:
  explicit MachineKey(bool create) {
    const LSTATUS status =
        create ? RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr)
               : RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &key_);
    if (status == ERROR_FILE_NOT_FOUND && !create) {
      key_ = nullptr;
      return;
    }
    check(status, "cannot open the master login's key");
  }
  ~MachineKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  MachineKey(const MachineKey&) = delete;
  MachineKey& operator=(const MachineKey&) = delete;

  bool isOpen() const { return key_ != nullptr; }
  void set(const char* name, DWORD type, const std::string& bytes) {
    const DWORD size = static_cast<DWORD>(bytes.size() + (type == REG_SZ ? 1 : 0));
    check(RegSetValueEx(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.c_str()), size),
          "cannot write the master login");
  }
  void remove(const char* name) {
    const LSTATUS status = RegDeleteValue(key_, name);
    if (status != ERROR_FILE_NOT_FOUND) check(status, "cannot remove the master login");
  }

 private:
  static void check(LSTATUS status, const char* what) {
    if (status != ERROR_SUCCESS) throw Error(std::string(what) + " (error " + std::to_string(status) + ")");
  }

  HKEY key_ = nullptr;
};

void setMasterLogin(const MasterLoginRequest& request) {
  const std::string salt = randomInstallationSalt();
  std::string hash = passwordValue(request.password, *request.name, salt);
  MachineKey key(true);
  key.remove(kPasswordValue);
  key.set(kNameValue, REG_SZ, *request.name);
  key.set(kSaltValue, REG_BINARY, salt);
  key.set(kPasswordValue, REG_BINARY, hash);
  hash.assign(hash.size(), '\0');
}

void removeMasterLogin() {
  {
    MachineKey key(false);
    if (!key.isOpen()) return;
    for (const char* value : {kPasswordValue, kSaltValue, kNameValue}) key.remove(value);
  }
  const LSTATUS status = RegDeleteKey(HKEY_LOCAL_MACHINE, kKey);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
    throw Error("cannot remove the master login's key (error " + std::to_string(status) + ")");
  }
}

}  // namespace

int masterLoginCommand(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                       std::ostream& errors) {
  MasterLoginRequest request;
  try {
    request = readRequest(arguments, in);
  } catch (const Error& error) {
    errors << "suitegen master-login: " << error.what() << '\n' << kUsage;
    return 2;
  }
  const std::string hive = platform::registryHivePath(HKEY_LOCAL_MACHINE);
  try {
    if (request.name) {
      setMasterLogin(request);
      out << hive << ": master login " << arguments[0] << " set\n";
    } else {
      removeMasterLogin();
      out << hive << ": master login removed\n";
    }
  } catch (const Error& error) {
    errors << "suitegen: " << hive << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace suitegen
