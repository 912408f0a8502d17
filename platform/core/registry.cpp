/*
 * Implements the Windows registry calls on three text files, one for each supported root key. A
 * handle stands for a hive number and a path of names, not for a node, and each call looks the
 * path up again in the hive's tree. Readers reload the tree when the file's stamp differs from the
 * cached one. Writers take the hive's lock file, reload without condition, change the tree and
 * replace the file by rename. One process-wide mutex guards the trees and the handle table, and it
 * is taken before the lock file.
 */
#include "platform/core/registry.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

#include "platform/core/lasterror.h"
#include "platform/core/regfile.h"

using platform::regfile::RegKey;
using platform::regfile::RegValue;

namespace {

// Root handles are this value plus the hive's index: 0x80000001 minus 0x80000000 is 1, which
// selects HKEY_CURRENT_USER in rootNames.
constexpr ULONG_PTR firstRootHandle = 0x80000000u;
constexpr int hiveCount = 3;
// The order must match both the root handle values and the index tests in hivePathOf. The names
// are also the section roots that parseHive and formatHive work with, so changing one would make
// existing files read as empty.
constexpr std::array<const char*, hiveCount> rootNames = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                          "HKEY_LOCAL_MACHINE"};

// where the hives live

std::string environmentText(const char* name) {
  // An unset variable and an empty one give the same answer, so callers treat both as not
  // configured.
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string homeFolder() {
  std::string home = environmentText("HOME");
  if (!home.empty()) return home;
  // The strings of the entry live in the local buffer, so pw_dir has to be copied into the
  // returned string before the function ends. A failed lookup, including an entry too long for the
  // buffer, falls through to "/".
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) return found->pw_dir;
  return "/";
}

std::string userHivePath() {
  std::string path = environmentText("PLATFORM_REGISTRY_HKCU");
  if (!path.empty()) return path;
  std::string config = environmentText("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask. With "conf" there and HOME set to
  // /home/u, the hive is /home/u/.config/brimla/user.reg.
  if (config.empty() || config.front() != '/') config = homeFolder() + "/.config";
  return config + "/brimla/user.reg";
}

// The environment is read on each call, so a hive can move while the process runs; refreshHive
// notices because it compares the path as well as the stamp.
std::string hivePathOf(int hive) {
  if (hive == 1) return userHivePath();
  const char* variable = hive == 0 ? "PLATFORM_REGISTRY_HKCR" : "PLATFORM_REGISTRY_HKLM";
  std::string path = environmentText(variable);
  if (!path.empty()) return path;
  return hive == 0 ? "/etc/brimla/classes.reg" : "/etc/brimla/machine.reg";
}

// Gives "." for "user.reg", "/" for "/user.reg" and "/etc/brimla" for "/etc/brimla/machine.reg".
// The root case is separate because cutting at slash 0 would leave an empty string.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// the hive files

struct FileStamp {
  // False in a default stamp, which stands for a missing file. Two such stamps are equal, so a
  // hive without a file is not parsed again on each call.
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;

  static FileStamp of(const struct stat& info) {
    return FileStamp{true, info.st_dev, info.st_ino, info.st_size, static_cast<long long>(info.st_mtim.tv_sec),
                     info.st_mtim.tv_nsec};
  }
  // Compares all the fields. The inode matters because replaceFile puts a new file under the old
  // name, which can be noticed even when size and time agree.
  bool operator==(const FileStamp&) const = default;

  FILETIME fileTime() const {
    if (!exists) return FILETIME{0, 0};
    constexpr ULONGLONG secondsFrom1601To1970 = 11644473600ull;
    // FILETIME counts 100-nanosecond ticks from 1601. One second after the start of 1970 gives
    // 11644473601 * 10000000 = 116444736010000000 ticks; nanoseconds are divided by 100, so 250 of
    // them add 2.
    ULONGLONG ticks = (static_cast<ULONGLONG>(modifiedSeconds) + secondsFrom1601To1970) * 10000000ull +
                      static_cast<ULONGLONG>(modifiedNanoseconds) / 100u;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  }
};

// The cached state of one file. The root and stamp belong to the stored path, and they may be
// reused only while loaded is true; clearing loaded forces the next refreshHive to read again.
struct Hive {
  std::string path;
  FileStamp stamp;
  bool loaded = false;
  std::unique_ptr<RegKey> root;
};

// Appends to out until end of file. On failure out may hold the part read so far, which loadHive
// discards.
bool readWholeFile(int fd, std::string& out) {
  char buffer[8192];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(got));
  }
}

// Reads the hive's file afresh. A missing file is an empty hive; false when the file exists but cannot be
// read (the hive is then empty and is read again next time).
bool loadHive(Hive& hive, int index, const std::string& path) {
  hive.path = path;
  // Cleared first and set again only at the end, so a tree from an earlier load cannot pass for
  // the current content if this one fails.
  hive.loaded = false;
  hive.stamp = FileStamp{};
  std::string text;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // ENOENT counts as readable because a missing file is a valid empty hive; any other open error
  // does not.
  bool readable = fd >= 0 || errno == ENOENT;
  if (fd >= 0) {
    struct stat info {};
    // The stamp comes from the open descriptor, so it describes the file being read even if a
    // writer renames a new one into place meanwhile. It is taken before the read, so a later
    // change in place shows up as a difference next time.
    readable = ::fstat(fd, &info) == 0 && readWholeFile(fd, text);
    if (readable) hive.stamp = FileStamp::of(info);
    ::close(fd);
  }
  // Destroys the previous tree: every RegKey pointer into this hive taken before a load is invalid
  // after it.
  hive.root = platform::regfile::parseHive(readable ? text : std::string(), rootNames[index]);
  hive.loaded = readable;
  return readable;
}

// Brings the hive up to its file's content when the file changed since it was read.
void refreshHive(Hive& hive, int index) {
  std::string path = hivePathOf(index);
  struct stat info {};
  // Any stat failure yields the missing-file stamp. If the cached hive came from an existing file,
  // the stamps differ and loadHive then finds out whether the file is gone or merely unreadable.
  FileStamp now = ::stat(path.c_str(), &info) == 0 ? FileStamp::of(info) : FileStamp{};
  if (hive.loaded && hive.path == path && hive.stamp == now) return;
  // The result is not passed on: after a failed load, readers see an empty hive, while changeKey
  // loads for itself and stops on failure.
  loadHive(hive, index, path);
}

std::string uniqueSuffix() {
  // Each thread has its own generator, so no lock is needed here. The thread id is mixed into the
  // seed to keep threads apart.
  thread_local std::mt19937_64 generator{std::random_device{}() ^
                                         std::hash<std::thread::id>{}(std::this_thread::get_id())};
  char text[32];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(generator()));
  return text;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that returns zero counts as a failure too, otherwise the loop could spin without
    // progress.
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Returns a descriptor, or -1 with errno set for replaceFile to translate. The file lies in the
// target's folder because rename works only within one file system.
int createUniqueTemp(const std::string& path, mode_t mode, std::string& tempPath) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempPath = path + "." + std::to_string(::getpid()) + "-" + uniqueSuffix() + ".tmp";
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // Only a name already taken is worth another try. O_EXCL guarantees that an existing file is
    // not opened and overwritten.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Replaces the file with `text`: a unique temporary file beside it, flushed, renamed over it.
LSTATUS replaceFile(const std::string& path, const std::string& text, FileStamp& stamp) {
  struct stat info {};
  // The new file replaces the old one entirely, so the old permission bits must be carried over by
  // hand.
  mode_t mode = ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  std::string tempPath;
  int fd = createUniqueTemp(path, mode, tempPath);
  if (fd < 0) return static_cast<LSTATUS>(platform::windowsErrorFromErrno(errno, tempPath.c_str()));
  // The order matters: the data is flushed before the rename, so that after a crash the name does
  // not point at unwritten content, and fstat comes last so that the stamp has the final size and
  // time.
  bool written = writeAll(fd, text) && ::fsync(fd) == 0 && ::fstat(fd, &info) == 0;
  // Saved at once because close and unlink may overwrite errno.
  int error = errno;
  ::close(fd);
  if (written && ::rename(tempPath.c_str(), path.c_str()) == 0) {
    // Renaming keeps inode, size and modification time, so this stamp equals what the next stat
    // reports and the process does not reread its own write.
    stamp = FileStamp::of(info);
    // Flushing the folder makes the rename itself durable. Failure here is not reported, since the
    // new content is already in place.
    int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
    return ERROR_SUCCESS;
  }
  // Still written at this point means the rename failed, so its errno replaces the one saved
  // earlier.
  if (written) error = errno;
  ::unlink(tempPath.c_str());
  return static_cast<LSTATUS>(platform::windowsErrorFromErrno(error));
}

// A folder the hive can be written into: created when missing; one without any write bit is refused even
// for root.
bool prepareFolder(const std::string& folder) {
  std::error_code ignored;
  // The error is dropped because the checks below decide whether the folder can be used.
  std::filesystem::create_directories(folder, ignored);
  struct stat info {};
  // For root, access() grants writing whatever the mode says, so the bits are tested as well: 0555
  // & 0222 is 0 and refuses, 0755 & 0222 is 0200 and passes. Search permission is needed to create
  // names inside.
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0222) != 0 &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The exclusive flock on "<hive>.lock" that every writer of the hive holds.
class HiveWriteLock {
 public:
  HiveWriteLock() = default;
  HiveWriteLock(const HiveWriteLock&) = delete;
  HiveWriteLock& operator=(const HiveWriteLock&) = delete;
  ~HiveWriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the flock
  }

  // To be called once per object, since a second call would overwrite the descriptor that the
  // destructor closes. Waits without a time limit, and changeKey calls it with the registry mutex
  // held, so the process's other registry calls wait too.
  LSTATUS acquire(const std::string& hivePath) {
    if (!prepareFolder(folderOf(hivePath))) return ERROR_ACCESS_DENIED;
    // The lock needs a file of its own: the hive is replaced by rename, and a lock on it would
    // stay with the old inode while the next writer locked the new one. The lock file is left in
    // place after use.
    std::string lockPath = hivePath + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock does not need write access, so a lock file that another user created with mode 0644
    // still serves.
    if (fd_ < 0) fd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return ERROR_ACCESS_DENIED;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) return static_cast<LSTATUS>(platform::windowsErrorFromErrno(errno));
    }
    return ERROR_SUCCESS;
  }

 private:
  int fd_ = -1;
};

// opened keys

struct KeyRef {
  // Holds names rather than a RegKey pointer, because each load replaces the tree. A handle
  // therefore outlives reloads, and it reaches a key that was deleted and created again under the
  // same path. An empty path is the root.
  int hive = 0;
  std::vector<std::string> path;
  REGSAM access = 0;
};

// The mutex guards all the other members, including the trees inside the hives. Functions that
// take a Registry& expect the caller to hold it.
struct Registry {
  std::mutex mutex;
  std::array<Hive, hiveCount> hives;
  std::unordered_map<ULONG_PTR, KeyRef> keys;
  ULONG_PTR nextHandle = 0x1000;
};

Registry& registry() {
  static Registry* instance = new Registry;  // lives until the process ends, past static destructors
  return *instance;
}

// MAXIMUM_ALLOWED becomes full access; any other request is stored as given and checked later by
// the calls that use the handle.
REGSAM grantedAccess(REGSAM requested) {
  return (requested & MAXIMUM_ALLOWED) != 0 ? KEY_ALL_ACCESS : requested;
}

// Root handles are computed rather than stored, so they need no opening and carry full access. The
// answer is a copy, which stays valid when the handle table changes.
std::optional<KeyRef> resolveKey(Registry& reg, HKEY key) {
  auto value = reinterpret_cast<ULONG_PTR>(key);
  if (value >= firstRootHandle && value < firstRootHandle + hiveCount) {
    return KeyRef{static_cast<int>(value - firstRootHandle), {}, KEY_ALL_ACCESS};
  }
  auto found = reg.keys.find(value);
  if (found == reg.keys.end()) return std::nullopt;
  return found->second;
}

// Numbers go up in steps of four (0x1000, 0x1004, ...) and are not handed out again after closing,
// so a stale handle does not turn into someone else's key.
HKEY addKeyHandle(Registry& reg, KeyRef ref) {
  ULONG_PTR value = reg.nextHandle;
  reg.nextHandle += 4;
  reg.keys.emplace(value, std::move(ref));
  return reinterpret_cast<HKEY>(value);
}

std::vector<std::string> joinedPath(const KeyRef& ref, const std::vector<std::string>& more) {
  std::vector<std::string> path = ref.path;
  path.insert(path.end(), more.begin(), more.end());
  return path;
}

// Checked before anything is created, so that a bad name late in the path does not leave its
// parents behind.
bool isCreatablePath(const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part.size() > platform::regfile::maxKeyNameLength || !platform::regfile::isStorableName(part)) return false;
  }
  return true;
}

// A handle's key as the hive's file holds it now.
struct LocatedKey {
  // The two pointers hold only while the mutex is held and until the hive's next load; ref is a
  // copy and survives both.
  KeyRef ref;
  Hive* hive = nullptr;
  RegKey* key = nullptr;
};

// Finds a handle's key when the handle grants `needed`. The caller holds reg.mutex.
LSTATUS locateKey(Registry& reg, HKEY handle, REGSAM needed, LocatedKey& found) {
  auto ref = resolveKey(reg, handle);
  if (!ref) return ERROR_INVALID_HANDLE;
  // Every needed bit must be granted. With needed at 0 the test passes for any valid handle, which
  // openKey, createKey and RegDeleteKey use.
  if ((ref->access & needed) != needed) return ERROR_ACCESS_DENIED;
  found.ref = std::move(*ref);
  found.hive = &reg.hives[found.ref.hive];
  refreshHive(*found.hive, found.ref.hive);
  found.key = found.hive->root->findPath(found.ref.path);
  return found.key != nullptr ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Runs `read(const RegKey&, const Hive&)` on the key of a handle as the hive's file holds it now.
template <class Read>
LSTATUS readKey(HKEY handle, REGSAM needed, Read read) {
  // Takes no file lock: writers replace the file by rename, so a reader gets either the whole old
  // content or the whole new one. The callback runs with the mutex held and must not call a public
  // registry function, which would lock it again.
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  LocatedKey found;
  if (LSTATUS status = locateKey(reg, handle, needed, found); status != ERROR_SUCCESS) return status;
  return read(*found.key, *found.hive);
}

// Runs `change(RegKey&, bool& changed)` on a key under the hive's write lock, on the file's content read
// afresh, and rewrites the file when the change says it changed something. The caller holds reg.mutex.
template <class Change>
LSTATUS changeKey(Registry& reg, const KeyRef& ref, Change change) {
  Hive& hive = reg.hives[ref.hive];
  std::string path = hivePathOf(ref.hive);
  HiveWriteLock writeLock;
  if (LSTATUS status = writeLock.acquire(path); status != ERROR_SUCCESS) return status;
  // Loads even when the stamp looks current, and only after the lock is held, so that another
  // process's last write is not lost.
  if (!loadHive(hive, ref.hive, path)) return ERROR_ACCESS_DENIED;  // never overwrite what could not be read
  // Looked up after the load, since earlier pointers into the tree are gone. Another process may
  // also have deleted the key.
  RegKey* key = hive.root->findPath(ref.path);
  if (key == nullptr) return ERROR_KEY_DELETED;
  bool changed = false;
  LSTATUS status = change(*key, changed);
  if (status == ERROR_SUCCESS && changed) {
    // Updates hive.stamp on success, so the tree just written stays valid as the cache.
    status = replaceFile(path, platform::regfile::formatHive(*hive.root, rootNames[ref.hive]), hive.stamp);
  }
  if (changed && status != ERROR_SUCCESS) hive.loaded = false;  // the tree holds what the file does not
  return status;
}

// Checks the handle as locateKey does but does not look for the key, because the other overload
// reloads the tree and finds it there.
template <class Change>
LSTATUS changeKey(HKEY handle, REGSAM needed, Change change) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto ref = resolveKey(reg, handle);
  if (!ref) return ERROR_INVALID_HANDLE;
  if ((ref->access & needed) != needed) return ERROR_ACCESS_DENIED;
  return changeKey(reg, *ref, change);
}

// Copies a name with its terminator when *length (characters, terminator included) allows; *length becomes
// the name's length.
bool copyName(const std::string& name, LPSTR out, LPDWORD length) {
  // For "Run", a *length of 3 is refused and left as it was, while 4 copies four bytes and sets
  // *length to 3.
  if (*length <= name.size()) return false;
  std::memcpy(out, name.c_str(), name.size() + 1);
  *length = static_cast<DWORD>(name.size());
  return true;
}

// Without size only the type is answered, and without data only type and size. For 12 stored bytes
// and a buffer of 8, *size becomes 12, nothing is copied and the answer is ERROR_MORE_DATA; the
// type is set even then.
LSTATUS answerData(const RegValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type != nullptr) *type = value.type;
  if (size == nullptr) return ERROR_SUCCESS;
  auto needed = static_cast<DWORD>(value.data.size());
  if (data != nullptr && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

std::string storedData(DWORD type, const BYTE* data, DWORD size) {
  std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
  // Readers can count on a terminator in these two types: "abc" given with size 3 is stored as
  // four bytes, with size 4 as it is, and an empty string as one zero byte. Other types keep
  // exactly what was given.
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && (bytes.empty() || bytes.back() != '\0')) bytes.push_back('\0');
  return bytes;
}

// The base handle needs no particular right, and the new handle gets the access asked for here,
// not that of the base.
LSTATUS openKey(HKEY key, LPCSTR subKey, REGSAM access, PHKEY result) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  LocatedKey base;
  if (LSTATUS status = locateKey(reg, key, 0, base); status != ERROR_SUCCESS) return status;
  auto parts = platform::regfile::splitKeyPath(subKey != nullptr ? subKey : "");
  if (base.key->findPath(parts) == nullptr) return ERROR_FILE_NOT_FOUND;
  *result = addKeyHandle(reg, KeyRef{base.ref.hive, joinedPath(base.ref, parts), grantedAccess(access)});
  return ERROR_SUCCESS;
}

LSTATUS createKey(HKEY key, LPCSTR subKey, REGSAM access, PHKEY result, DWORD& disposition) {
  auto parts = platform::regfile::splitKeyPath(subKey != nullptr ? subKey : "");
  if (!isCreatablePath(parts)) return ERROR_INVALID_PARAMETER;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  LocatedKey base;
  if (LSTATUS status = locateKey(reg, key, 0, base); status != ERROR_SUCCESS) return status;
  // Refers to the copy in base, so it remains usable after changeKey reloads the tree; base.key
  // does not.
  const KeyRef& ref = base.ref;
  disposition = REG_OPENED_EXISTING_KEY;
  if (base.key->findPath(parts) == nullptr) {
    // The right is required only when something has to be created; opening an existing key
    // succeeds without it.
    if ((ref.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    LSTATUS status = changeKey(reg, ref, [&](RegKey& start, bool& changed) {
      RegKey* current = &start;
      for (const std::string& part : parts) {
        // Stays true once one part was missing. For A\B\C with only A present it is false after A,
        // true at B, and C is not looked up. If another process created the whole path in the
        // meantime it stays false and the file is not rewritten.
        changed = changed || current->findChild(part) == nullptr;
        current = &current->ensureChild(part);
      }
      return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return status;
    disposition = REG_CREATED_NEW_KEY;
  }
  *result = addKeyHandle(reg, KeyRef{ref.hive, joinedPath(ref, parts), grantedAccess(access)});
  return ERROR_SUCCESS;
}

// Whether the subkey `name` of the key at `parentPath` can be deleted as the hive holds it now.
LSTATUS checkDeletable(RegKey& root, const std::vector<std::string>& parentPath, const std::string& name) {
  RegKey* parent = root.findPath(parentPath);
  if (parent == nullptr) return ERROR_KEY_DELETED;
  RegKey* target = parent->findChild(name);
  if (target == nullptr) return ERROR_FILE_NOT_FOUND;
  // A key with subkeys is refused, so callers have to delete a tree from its leaves upwards.
  return target->children().empty() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

}  // namespace

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
  UNREFERENCED_PARAMETER(options);
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return openKey(key, subKey, access, result);
}

LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  // An empty name gives back the same handle, not a second one, so closing the result also closes
  // the original unless it is a root.
  if (subKey == nullptr || *subKey == '\0') {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (!resolveKey(reg, key)) return ERROR_INVALID_HANDLE;
    *result = key;
    return ERROR_SUCCESS;
  }
  return RegOpenKeyEx(key, subKey, 0, MAXIMUM_ALLOWED, result);
}

LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                       LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
  UNREFERENCED_PARAMETER(reserved);
  UNREFERENCED_PARAMETER(keyClass);
  UNREFERENCED_PARAMETER(options);
  UNREFERENCED_PARAMETER(security);
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // Kept apart from the caller's variable, which is written only on success.
  DWORD happened = 0;
  LSTATUS status = createKey(key, subKey, access, result, happened);
  if (status == ERROR_SUCCESS && disposition != nullptr) *disposition = happened;
  return status;
}

LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  if (subKey == nullptr || *subKey == '\0') return RegOpenKey(key, subKey, result);
  return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto value = reinterpret_cast<ULONG_PTR>(key);
  // Closing a root succeeds and does nothing, since roots are not in the table. Any other handle
  // can be closed once; a second close answers ERROR_INVALID_HANDLE.
  if (value >= firstRootHandle && value < firstRootHandle + hiveCount) return ERROR_SUCCESS;
  return reg.keys.erase(value) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
  UNREFERENCED_PARAMETER(reserved);
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  return readKey(key, KEY_QUERY_VALUE, [&](const RegKey& k, const Hive&) -> LSTATUS {
    // A null name means the key's default value, which is stored under the empty name.
    const RegValue* value = k.findValue(name != nullptr ? name : "");
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    return answerData(*value, type, data, size);
  });
}

LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
  UNREFERENCED_PARAMETER(reserved);
  std::string valueName = name != nullptr ? name : "";
  // Null data is accepted with size 0. Names with line breaks are refused because they would not
  // fit a line of the hive file.
  if ((data == nullptr && size > 0) || !platform::regfile::isStorableName(valueName)) return ERROR_INVALID_PARAMETER;
  std::string bytes = storedData(type, data, size);
  return changeKey(key, KEY_SET_VALUE, [&](RegKey& k, bool& changed) -> LSTATUS {
    const RegValue* old = k.findValue(valueName);
    // Compares after storedData has added any terminator, so setting "abc" without one twice
    // changes nothing the second time and leaves the file alone.
    changed = old == nullptr || old->type != type || old->data != bytes;
    if (changed) k.setValue(valueName, type, std::move(bytes));
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValue(HKEY key, LPCSTR name) {
  std::string valueName = name != nullptr ? name : "";
  // Looks first without the write lock, so a missing value is reported without touching the folder
  // or the lock file.
  LSTATUS found = readKey(key, KEY_SET_VALUE, [&](const RegKey& k, const Hive&) -> LSTATUS {
    return k.findValue(valueName) != nullptr ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
  if (found != ERROR_SUCCESS) return found;
  return changeKey(key, KEY_SET_VALUE, [&](RegKey& k, bool& changed) -> LSTATUS {
    // The value is checked again under the lock, because another process may have removed it since
    // the first look.
    changed = k.deleteValue(valueName);
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) {
  if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  LocatedKey base;
  if (LSTATUS status = locateKey(reg, key, 0, base); status != ERROR_SUCCESS) return status;
  // The path is built from the hive's root so that the last name can be split off. With a handle
  // on Software\App, "Old\Tmp" deletes Tmp from Software\App\Old, and an empty subKey deletes App
  // from Software.
  auto path = joinedPath(base.ref, platform::regfile::splitKeyPath(subKey));
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a root key cannot be deleted
  std::string name = path.back();
  path.pop_back();
  // An early answer from the current tree, so a refused deletion takes no lock; the callback
  // repeats the tests on the reloaded tree, where another process may have added subkeys.
  if (LSTATUS status = checkDeletable(*base.hive->root, path, name); status != ERROR_SUCCESS) return status;
  return changeKey(reg, KeyRef{base.ref.hive, path, KEY_ALL_ACCESS}, [&](RegKey& parent, bool& changed) -> LSTATUS {
    RegKey* target = parent.findChild(name);
    if (target == nullptr) return ERROR_FILE_NOT_FOUND;
    if (!target->children().empty()) return ERROR_ACCESS_DENIED;
    changed = parent.deleteChild(name);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                     LPDWORD classLength, FILETIME* lastWrite) {
  UNREFERENCED_PARAMETER(reserved);
  if (name == nullptr || nameLength == nullptr) return ERROR_INVALID_PARAMETER;
  return readKey(key, KEY_ENUMERATE_SUB_KEYS, [&](const RegKey& k, const Hive& hive) -> LSTATUS {
    if (index >= k.children().size()) return ERROR_NO_MORE_ITEMS;
    // The index counts in upper-case name order, so adding or deleting a key shifts the ones after
    // it. Each call walks from the first child.
    const RegKey& child = *std::next(k.children().begin(), index)->second;
    if (!copyName(child.name(), name, nameLength)) return ERROR_MORE_DATA;
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0) keyClass[0] = '\0';
    if (classLength != nullptr) *classLength = 0;
    // The file's modification time stands in for each key's own, because the tree keeps no time
    // per key.
    if (lastWrite != nullptr) *lastWrite = hive.stamp.fileTime();
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                     LPBYTE data, LPDWORD size) {
  UNREFERENCED_PARAMETER(reserved);
  if (name == nullptr || nameLength == nullptr || (data != nullptr && size == nullptr)) return ERROR_INVALID_PARAMETER;
  return readKey(key, KEY_QUERY_VALUE, [&](const RegKey& k, const Hive&) -> LSTATUS {
    if (index >= k.values().size()) return ERROR_NO_MORE_ITEMS;
    const RegValue& value = k.values()[index];
    // The name is copied before the data is tried, so ERROR_MORE_DATA can also come from
    // answerData with the name and its length already filled in.
    if (!copyName(value.name, name, nameLength)) return ERROR_MORE_DATA;
    return answerData(value, type, data, size);
  });
}

LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                        LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                        LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWrite) {
  UNREFERENCED_PARAMETER(reserved);
  return readKey(key, KEY_QUERY_VALUE, [&](const RegKey& k, const Hive& hive) -> LSTATUS {
    DWORD longestKey = 0, longestName = 0, longestData = 0;
    // Name lengths leave out the terminator: a longest name of 3 needs a buffer of 4 in copyName.
    // Data lengths are the stored bytes, including terminators added by storedData.
    for (const auto& [folded, child] : k.children()) longestKey = std::max<DWORD>(longestKey, child->name().size());
    for (const RegValue& value : k.values()) {
      longestName = std::max<DWORD>(longestName, value.name.size());
      longestData = std::max<DWORD>(longestData, value.data.size());
    }
    // Each output is optional, so null pointers are passed over.
    auto put = [](LPDWORD out, DWORD value) {
      if (out != nullptr) *out = value;
    };
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0) keyClass[0] = '\0';
    put(classLength, 0);
    put(subKeys, static_cast<DWORD>(k.children().size()));
    put(maxSubKeyLength, longestKey);
    put(maxClassLength, 0);
    put(values, static_cast<DWORD>(k.values().size()));
    put(maxValueNameLength, longestName);
    put(maxValueLength, longestData);
    put(securityDescriptorSize, 0);
    if (lastWrite != nullptr) *lastWrite = hive.stamp.fileTime();
    return ERROR_SUCCESS;
  });
}

namespace platform {
// Only root handles have a path here, and others give an empty string. The path is computed from
// the environment, and the file need not exist.
std::string registryHivePath(HKEY root) {
  auto value = reinterpret_cast<ULONG_PTR>(root);
  if (value < firstRootHandle || value >= firstRootHandle + hiveCount) return {};
  return hivePathOf(static_cast<int>(value - firstRootHandle));
}
}  // namespace platform
