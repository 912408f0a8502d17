/*
 * Keeps each copy in a fresh folder of its own and uses a held lock on a file in that folder as
 * the sign that its session is still alive. Both makers go through makeCopy, which builds the
 * locked folder, creates and fills the file inside it, and then records the folder and its lock in
 * heldLocks. Releasing empties that list, which closes the descriptors and so drops the locks,
 * while the folders stay on disk. A later clearing finds those folders by name and owner, tries
 * each lock and removes the folders whose lock it can take. heldMutex guards the list.
 */
#include "brimla/report/privatecopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/fileapi.h"
#include "platform/core/lasterror.h"

namespace {

// Shared by making and clearing: a folder made under another prefix would not be found by
// clearFreeCopies.
constexpr const char* folderPrefix = "jexcopy-";
constexpr const char* lockFileName = ".lock";
// The lock file's name until it is locked: clearing never sees an unlocked ".lock" of a folder being made.
constexpr const char* newLockFileName = ".lock-new";

// A descriptor closed when it goes.
class Descriptor {
 public:
  Descriptor() : fd_(-1) {}
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The source is left at -1, so its destructor closes nothing and the descriptor keeps one owner.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  // Closes it now; answers close's result (0 when nothing was open).
  int close() { return fd_ >= 0 ? ::close(std::exchange(fd_, -1)) : 0; }

 private:
  int fd_;
};

// The lock files of this session's copies, held open (and so locked) until released.
std::mutex heldMutex;
struct HeldCopy {
  std::string folder;  // ending '/'
  Descriptor lock;
};
std::vector<HeldCopy> heldLocks;

// Start and length stay 0, and a length of 0 reaches to the end of the file however it grows. The
// call does not wait: a conflicting lock makes it fail at once. The lock belongs to the open file
// description, so a second open in the same process conflicts too.
bool lockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void failWith(int error) { SetLastError(platform::windowsErrorFromErrno(error)); }

// Removes the plain entries of an opened folder, then the folder itself (relative to its parent).
void removeFolder(int parent, const char* name, int folder) {
  // closedir closes the descriptor that fdopendir took, so the listing gets a duplicate and
  // `folder` stays usable for unlinkat and for the caller.
  if (DIR* listing = ::fdopendir(::dup(folder))) {
    while (const dirent* entry = ::readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        ::unlinkat(folder, entry->d_name, 0);
      }
    }
    ::closedir(listing);
  }
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

// A new private folder with its lock file locked before it takes its name: the folder's path (ending '/'), its
// descriptor and the lock's descriptor; an empty path with the last error set on failure.
struct CopyFolder {
  std::string path;
  Descriptor folder;
  Descriptor lock;
};

CopyFolder makeCopyFolder() {
  CopyFolder made;
  // mkdtemp replaces the six X in place, so from then on pattern holds the real folder name.
  std::string pattern = privateCopyRoot() + folderPrefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    failWith(errno);
    return made;
  }
  made.folder = Descriptor(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (made.folder.isOpen()) {
    made.lock = Descriptor(
        ::openat(made.folder.get(), newLockFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  }
  // The lock stays with the open file through the rename, so ".lock" appears already locked. The
  // tests stop at the first failure, which leaves errno describing that step.
  if (!made.lock.isOpen() || !lockWhole(made.lock.get(), F_WRLCK) ||
      ::renameat(made.folder.get(), newLockFileName, made.folder.get(), lockFileName) != 0) {
    // Saved first, because the cleanup calls below may overwrite errno.
    const int error = errno;
    if (made.folder.isOpen()) {
      ::unlinkat(made.folder.get(), newLockFileName, 0);
      ::unlinkat(made.folder.get(), lockFileName, 0);
    }
    ::rmdir(pattern.c_str());
    failWith(error);
    return CopyFolder{};
  }
  made.path = pattern + "/";
  return made;
}

// A write may take fewer bytes than asked: if 60 of 100 go out, the next turn writes the remaining
// 40 from data + 60. A write interrupted by a signal is repeated.
bool writeAllBytes(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Reads until the end of the source. With full reads, 150000 bytes arrive as 65536, 65536 and
// 18928, and then a read of 0 ends the loop. An empty source succeeds and gives an empty copy.
bool copyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!writeAllBytes(to, buffer, static_cast<std::size_t>(got))) return false;
  }
}

// Makes the folder and its file `name`, filling it with `fill`; the copy's path or empty.
template <class Fill>
std::string makeCopy(const std::string& name, Fill fill) {
  // The name must be a single component, so that the file lands inside the new folder, and must
  // not be that of the lock file already there.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." || name == lockFileName) {
    SetLastError(ERROR_INVALID_NAME);
    return {};
  }
  CopyFolder made = makeCopyFolder();
  if (made.path.empty()) return {};
  Descriptor copy(
      ::openat(made.folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  // The fill routines return false straight after the failing read or write, so errno still
  // belongs to it here.
  int error = copy.isOpen() && fill(copy.get()) ? 0 : errno;
  // Closed explicitly because close can report a write error that the destructor would drop.
  if (error == 0 && copy.close() != 0) error = errno;
  if (error != 0) {
    removeFolder(AT_FDCWD, made.path.c_str(), made.folder.get());
    failWith(error);
    return {};
  }
  // Moving the lock into the list keeps it held after this call returns; the folder's own
  // descriptor closes with `made`.
  const std::lock_guard guard(heldMutex);
  heldLocks.push_back({made.path, std::move(made.lock)});
  return made.path + name;
}

// The entry itself is examined, not a link's target, so a link with a matching name is refused.
bool isOurFolderEntry(int root, const dirent* entry) {
  if (std::strncmp(entry->d_name, folderPrefix, std::strlen(folderPrefix)) != 0) return false;
  struct stat info {};
  return ::fstatat(root, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid();
}

// Whether the folder's lock file exists and no open holds its lock.
bool lockIsFree(int folder) {
  // Testing means taking the lock; it is dropped again when this descriptor closes on return.
  // Copies still in heldLocks count as locked here as well.
  const Descriptor lock(::openat(folder, lockFileName, O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  return lock.isOpen() && lockWhole(lock.get(), F_WRLCK);
}

}  // namespace

std::string privateCopyRoot() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    std::string folder(runtime);
    if (isFolder(folder)) return folder.back() == '/' ? folder : folder + "/";
  }
  char temporary[MAX_PATH] = "";
  // A length of 0, or one that does not fit the buffer, falls back to "/tmp/".
  const DWORD length = GetTempPath(sizeof temporary, temporary);
  return length > 0 && length < sizeof temporary ? std::string(temporary) : std::string("/tmp/");
}

std::string makePrivateCopy(const char* source, const std::string& name) {
  // The source is opened before any folder is made, so an unreadable source leaves nothing to
  // remove. A null source has no errno of its own and is reported as ENOENT.
  const Descriptor from(source == nullptr ? -1 : ::open(source, O_RDONLY | O_CLOEXEC));
  if (!from.isOpen()) {
    SetLastError(platform::windowsErrorFromErrno(source == nullptr ? ENOENT : errno, source));
    return {};
  }
  return makeCopy(name, [&](int to) { return copyBytes(from.get(), to); });
}

std::string makePrivateFile(const std::string& name, const std::string& bytes) {
  return makeCopy(name, [&](int to) { return writeAllBytes(to, bytes.data(), bytes.size()); });
}

void releaseSessionCopies() {
  const std::lock_guard guard(heldMutex);
  heldLocks.clear();
}

void discardPrivateCopy(const std::string& copy) {
  // "/run/x/jexcopy-Ab12Cd/a.txt" gives "/run/x/jexcopy-Ab12Cd/", the form kept in heldLocks. A
  // path without a slash gives an empty folder, which matches no entry.
  const std::string folder = copy.substr(0, copy.find_last_of('/') + 1);
  const std::lock_guard guard(heldMutex);
  const auto held =
      std::find_if(heldLocks.begin(), heldLocks.end(), [&](const HeldCopy& entry) { return entry.folder == folder; });
  if (held == heldLocks.end()) return;
  const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (opened.isOpen()) removeFolder(AT_FDCWD, folder.c_str(), opened.get());
  // Erased after the removal, so the lock is held while the folder is being emptied.
  heldLocks.erase(held);
}

int clearFreeCopies() {
  const std::string rootPath = privateCopyRoot();
  const Descriptor root(::open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.isOpen()) return 0;
  DIR* listing = ::fdopendir(::dup(root.get()));
  if (listing == nullptr) return 0;
  // Names are gathered first, so that no folder is removed while the listing is still being read.
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(listing)) {
    if (isOurFolderEntry(root.get(), entry)) candidates.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  int removed = 0;
  for (const std::string& name : candidates) {
    // The entry may have gone or been replaced since the listing, so it is opened afresh without
    // following a link, and skipped if that fails.
    const Descriptor folder(::openat(root.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen() || !lockIsFree(folder.get())) continue;
    removeFolder(root.get(), name.c_str(), folder.get());
    ++removed;
  }
  return removed;
}
