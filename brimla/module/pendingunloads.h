// Module libraries whose unload waits until they are out of use: a library is unmapped only once no thread it
// started is alive (platform::liveThreadsOf) and no frame of the calling thread's stack lies in it
// (platform::stackHoldsFrameIn: a modal loop of the library's own dialog may dispatch the message that ends
// it), never under running code.
//
//   - release gives back one reference of a library: at once when it is out of use, answering whether the
//     loader took it back; otherwise the reference is kept pending (answering true) and a thread timer of the
//     calling thread retries every unloadRetryMilliseconds: each tick gives back the pending references of
//     every library then out of use (a tick dispatched by a loop inside the library leaves it pending). The
//     timer runs while something is pending.
//   - reclaim is for a library loaded again while a reference of it is pending (a module started anew before
//     its old workers ended): the pending unload is cancelled, its reference given back at once (the new
//     load keeps the library mapped), and the running instance is used again. It answers whether one was
//     pending.
//   - A pending reference that the loader refuses to take back at a tick is reported through `onFreeFailed`.
//   - Destruction empties the list: references of libraries out of use are given back; a library still in use
//     is left loaded for the rest of the process, with its reference, rather than unmapped under its code.
//
// Handles come from loadModuleLibrary; a pending reference belongs to this object.
// Threads: the window thread that owns the object; its timer fires there while that thread takes messages.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "brimla/module/dllrecord.h"
#include "platform/core/wintypes.h"

inline constexpr UINT unloadRetryMilliseconds = 250;

class PendingUnloads {
 public:
  explicit PendingUnloads(std::function<void()> onFreeFailed);
  ~PendingUnloads();
  PendingUnloads(const PendingUnloads&) = delete;
  PendingUnloads& operator=(const PendingUnloads&) = delete;

  bool release(ModuleHandle handle);
  bool reclaim(ModuleHandle handle);
  // One tick: gives back the references of the libraries out of use.
  void retry();

  bool isPending(ModuleHandle handle) const;
  // The libraries waiting (each counted once, however many references it has pending).
  std::size_t size() const { return pending_.size(); }

 private:
  struct Pending {
    ModuleHandle handle = nullptr;
    int references = 0;
  };

  std::vector<Pending>::iterator find(ModuleHandle handle);
  void startTimer();
  void stopTimer();
  static void onTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

  std::function<void()> onFreeFailed_;
  std::vector<Pending> pending_;
  UINT_PTR timer_ = 0;
};
