#include "platform/core/filemapping.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

bool mappableFileSystem(unsigned long type) {
  switch (type) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x794C7630:  // overlayfs
      return true;
    default:
      return false;  // nfs, smb/cifs, fuse, ceph, 9p, ... and anything not known to be local
  }
}

namespace {

// The copy in progress on this thread, for the SIGBUS handler: the bytes of the mapping it reads.
struct GuardedCopy {
  const char* begin = nullptr;
  const char* end = nullptr;
  volatile sig_atomic_t faulted = 0;
};
thread_local GuardedCopy* activeCopy __attribute__((tls_model("initial-exec"))) = nullptr;

struct sigaction previousBusAction {};

void passOn(int signal, siginfo_t* info, void* context) {
  if ((previousBusAction.sa_flags & SA_SIGINFO) != 0 && previousBusAction.sa_sigaction != nullptr) {
    previousBusAction.sa_sigaction(signal, info, context);
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(signal);
  } else {
    ::signal(SIGBUS, SIG_DFL);  // the fault happens again on return and ends the process as it would have
  }
}

// A page of a copy in progress that lies past the end of a cut file reads as zeros, and the copy learns it.
void onBusError(int signal, siginfo_t* info, void* context) {
  GuardedCopy* copy = activeCopy;
  const auto* address = static_cast<const char*>(info->si_addr);
  if (copy == nullptr || address < copy->begin || address >= copy->end) return passOn(signal, info, context);
  const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(pageSize - 1));
  if (::mmap(page, pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED) {
    return passOn(signal, info, context);
  }
  copy->faulted = 1;
}

void installBusHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBusAction);
  });
}

}  // namespace

FileMapping::~FileMapping() { drop(); }

void FileMapping::drop() {
  if (base_ != nullptr) ::munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
  if (state_ == State::mapped) state_ = State::unknown;
}

bool FileMapping::remap() {
  if (state_ == State::unknown) {
    struct statfs fileSystem {};
    if (::fstatfs(fd_, &fileSystem) != 0 || !mappableFileSystem(static_cast<unsigned long>(fileSystem.f_type))) {
      state_ = State::unmappable;
      return false;
    }
    installBusHandler();
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || info.st_size <= 0) return false;
  const auto size = static_cast<std::size_t>(info.st_size);
  if (base_ != nullptr && size <= length_) return true;
  void* base = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, 0);
  if (base == MAP_FAILED) {
    state_ = State::unmappable;
    return false;
  }
  drop();
  base_ = static_cast<char*>(base);
  length_ = size;
  state_ = State::mapped;
  return true;
}

bool FileMapping::copy(off_t offset, void* buffer, std::size_t size) {
  if (state_ == State::unmappable || offset < 0) return false;
  const auto end = static_cast<std::size_t>(offset) + size;
  if (end > length_ && (!remap() || end > length_)) return false;
  GuardedCopy guarded{base_ + offset, base_ + end};
  // The fences keep the optimiser from dropping or moving the handler's view of the copy around it.
  activeCopy = &guarded;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(buffer, base_ + offset, size);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  activeCopy = nullptr;
  if (guarded.faulted == 0) return true;
  drop();
  return false;
}

}  // namespace platform
