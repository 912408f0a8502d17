#include "brimla/module/pendingunloads.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "brimla/module/modulelibrary.h"
#include "platform/core/thread.h"
#include "platform/core/trace.h"
#include "platform/win/msgqueue.h"

namespace {

// The objects whose timers run, by timer id (thread timers' ids are unique in the process).
struct TimerOwners {
  std::mutex lock;
  std::map<UINT_PTR, PendingUnloads*> owners;
};

TimerOwners& timerOwners() {
  static TimerOwners instance;
  return instance;
}

PendingUnloads* ownerOf(UINT_PTR timer) {
  TimerOwners& t = timerOwners();
  std::lock_guard guard(t.lock);
  const auto found = t.owners.find(timer);
  return found == t.owners.end() ? nullptr : found->second;
}

// A library is in use while a thread it started runs or while the calling thread's stack returns into it (a
// modal loop of its dialog dispatching the message that ends it).
bool inUse(ModuleHandle handle) { return platform::liveThreadsOf(handle) > 0 || platform::stackHoldsFrameIn(handle); }

// Gives back `references` references; false when the loader refused one.
bool freeReferences(ModuleHandle handle, int references) {
  bool freed = true;
  for (int i = 0; i < references; ++i) freed = freeModuleLibrary(handle) && freed;
  return freed;
}

}  // namespace

PendingUnloads::PendingUnloads(std::function<void()> onFreeFailed) : onFreeFailed_(std::move(onFreeFailed)) {}

PendingUnloads::~PendingUnloads() {
  stopTimer();
  for (const Pending& entry : pending_) {
    if (inUse(entry.handle)) {
      TRACE("module library %p left loaded: %d of its threads still run, a frame of this thread in it: %d\n",
            entry.handle, platform::liveThreadsOf(entry.handle), platform::stackHoldsFrameIn(entry.handle) ? 1 : 0);
    } else if (!freeReferences(entry.handle, entry.references)) {
      TRACE("module library %p: the loader refused to free it\n", entry.handle);
    }
  }
}

std::vector<PendingUnloads::Pending>::iterator PendingUnloads::find(ModuleHandle handle) {
  return std::find_if(pending_.begin(), pending_.end(), [&](const Pending& entry) { return entry.handle == handle; });
}

bool PendingUnloads::isPending(ModuleHandle handle) const {
  return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& entry) { return entry.handle == handle; });
}

bool PendingUnloads::release(ModuleHandle handle) {
  if (handle == nullptr) return false;
  const auto entry = find(handle);
  if (entry == pending_.end() && !inUse(handle)) return freeModuleLibrary(handle);
  if (entry != pending_.end()) {
    ++entry->references;
  } else {
    pending_.push_back({handle, 1});
  }
  startTimer();
  return true;
}

bool PendingUnloads::reclaim(ModuleHandle handle) {
  const auto entry = find(handle);
  if (handle == nullptr || entry == pending_.end()) return false;
  const int references = entry->references;
  pending_.erase(entry);
  if (pending_.empty()) stopTimer();
  if (!freeReferences(handle, references) && onFreeFailed_) onFreeFailed_();
  return true;
}

void PendingUnloads::retry() {
  // Taken off the list before they are freed: a failure's message runs a modal loop, where ticks go on.
  std::vector<Pending> ready;
  const auto waiting =
      std::stable_partition(pending_.begin(), pending_.end(), [](const Pending& entry) { return inUse(entry.handle); });
  ready.assign(waiting, pending_.end());
  pending_.erase(waiting, pending_.end());
  if (pending_.empty()) stopTimer();
  for (const Pending& entry : ready) {
    if (!freeReferences(entry.handle, entry.references) && onFreeFailed_) onFreeFailed_();
  }
}

void PendingUnloads::startTimer() {
  if (timer_ != 0) return;
  timer_ = ::SetTimer(nullptr, 0, unloadRetryMilliseconds, &PendingUnloads::onTimer);
  if (timer_ == 0) return;
  TimerOwners& t = timerOwners();
  std::lock_guard guard(t.lock);
  t.owners[timer_] = this;
}

void PendingUnloads::stopTimer() {
  if (timer_ == 0) return;
  ::KillTimer(nullptr, timer_);
  TimerOwners& t = timerOwners();
  std::lock_guard guard(t.lock);
  t.owners.erase(timer_);
  timer_ = 0;
}

void PendingUnloads::onTimer(HWND, UINT, UINT_PTR id, DWORD) {
  if (PendingUnloads* owner = ownerOf(id)) owner->retry();
}
