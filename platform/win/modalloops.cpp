/*
 * Counts nested loops per thread; a scope takes its depth from that count, so scopes must end in
 * the reverse order of their start.
 */
#include "platform/win/modalloops.h"

namespace platform {

namespace {

constexpr std::size_t kNoCancel = static_cast<std::size_t>(-1);

thread_local std::size_t runningLoops = 0;
thread_local std::size_t cancelAbove = kNoCancel;

}  // namespace

std::size_t modalLoopDepth() { return runningLoops; }

void cancelModalLoopsAbove(std::size_t depth) { cancelAbove = depth; }

void clearModalCancel() { cancelAbove = kNoCancel; }

ModalLoopScope::ModalLoopScope() : depth_(++runningLoops) {}

ModalLoopScope::~ModalLoopScope() { --runningLoops; }

bool ModalLoopScope::cancelDue() {
  // With cancelAbove 1, the loops at depths 2 and 3 each answer true once, while depth 1 goes on.
  if (cancelled_ || cancelAbove == kNoCancel || depth_ <= cancelAbove) return false;
  cancelled_ = true;
  return true;
}

}  // namespace platform
