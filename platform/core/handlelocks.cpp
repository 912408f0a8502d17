#include "platform/core/handlelocks.h"

#include <algorithm>
#include <vector>

namespace platform {

using ofdlock::DataRange;
using ofdlock::LockKind;
using ofdlock::LockWait;
using ofdlock::Transfer;

namespace {

bool overlaps(const DataRange& a, const DataRange& b) {
  return a.start < b.start + b.length && b.start < a.start + a.length;
}

bool covers(const DataRange& outer, const DataRange& inner) {
  return outer.start <= inner.start && inner.start + inner.length <= outer.start + outer.length;
}

bool sameRange(const DataRange& a, const DataRange& b) { return a.start == b.start && a.length == b.length; }

}  // namespace

bool HandleLocks::conflictsWithOwn(const DataRange& range, LockKind kind) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& held) {
    return overlaps(held.range, range) && (kind == LockKind::exclusive || held.kind == LockKind::exclusive);
  });
}

// A shared lock of this handle refuses its own writes, as on Windows.
bool HandleLocks::ownSharedOver(const DataRange& range) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& held) {
    return held.granted && held.kind == LockKind::shared && overlaps(held.range, range);
  });
}

// Under an exclusive entry no other open holds any lock there, under a shared one none holds an exclusive lock,
// the only kind that refuses a read.
bool HandleLocks::ownSettles(const DataRange& range, Transfer transfer) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& held) {
    return held.granted && covers(held.range, range) &&
           (held.kind == LockKind::exclusive || transfer == Transfer::read);
  });
}

bool HandleLocks::refuses(DataRange range, Transfer transfer) const {
  if (transfer == Transfer::write && ownSharedOver(range)) return true;
  if (ownSettles(range, transfer)) return false;
  return ofdlock::refusedByOther(fd_, range, transfer);
}

DWORD HandleLocks::lock(std::unique_lock<std::mutex>& guard, DataRange range, LockKind kind, LockWait wait) {
  if (conflictsWithOwn(range, kind)) return ERROR_LOCK_VIOLATION;
  if (wait == LockWait::failImmediately) {
    DWORD error = ofdlock::lockRange(fd_, fdWritable_, range, kind, wait);
    if (error == ERROR_SUCCESS) entries_.push_back({range, kind, true});
    return error;
  }
  auto pending = entries_.insert(entries_.end(), {range, kind, false});
  guard.unlock();
  DWORD error = ofdlock::lockRange(fd_, fdWritable_, range, kind, wait);
  guard.lock();
  if (error == ERROR_SUCCESS) {
    pending->granted = true;
  } else {
    entries_.erase(pending);
  }
  return error;
}

std::vector<DataRange> HandleLocks::uncoveredParts(const DataRange& range, const Entry* leaving) const {
  std::vector<DataRange> covering;
  for (const Entry& held : entries_) {
    if (&held != leaving && held.granted && overlaps(held.range, range)) covering.push_back(held.range);
  }
  std::sort(covering.begin(), covering.end(), [](const DataRange& a, const DataRange& b) { return a.start < b.start; });
  std::vector<DataRange> parts;
  off_t from = range.start;
  const off_t end = range.start + range.length;
  for (const DataRange& cover : covering) {
    if (cover.start > from) parts.push_back({from, std::min(cover.start, end) - from});
    from = std::max(from, cover.start + cover.length);
  }
  if (from < end) parts.push_back({from, end - from});
  return parts;
}

DWORD HandleLocks::unlock(DataRange range) {
  auto held = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.granted && sameRange(entry.range, range); });
  if (held == entries_.end()) return ERROR_NOT_LOCKED;
  for (const DataRange& part : uncoveredParts(range, &*held)) {
    if (DWORD error = ofdlock::unlockRange(fd_, part); error != ERROR_SUCCESS) return error;
  }
  entries_.erase(held);
  return ERROR_SUCCESS;
}

}  // namespace platform
