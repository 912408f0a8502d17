/*
 * Keeps the document state of each DC beside the canvas and checks it before a page call goes
 * through. Every operation runs as a callback on the DC's entry in one locked map: it tests the
 * phase, calls the page function where one is needed and updates the counts or the phase. A
 * document must be started before its pages, and ending or aborting it shuts out further pages
 * until the next start.
 */
#include "platform/gdi/printdoc.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/core/lasterror.h"
#include "platform/gdi/pagedc.h"

namespace {

using Phase = platform::PrintDocumentState::Phase;

class DocumentStates {
 public:
  static DocumentStates& instance() {
    static auto* states = new DocumentStates;  // lives as long as any DC may be used
    return *states;
  }
  template <class Change>
  auto change(HDC dc, Change change) {
    // The lock is held while the callback runs, canvas work included. The mutex is not recursive,
    // so a callback must not call change or of.
    std::lock_guard guard(lock_);
    // An unknown DC gets a fresh entry in phase none, which the page and end calls refuse.
    return change(states_[dc]);
  }
  platform::PrintDocumentState of(HDC dc) {
    std::lock_guard guard(lock_);
    auto found = states_.find(dc);
    return found != states_.end() ? found->second : platform::PrintDocumentState{};
  }

 private:
  std::mutex lock_;
  std::unordered_map<HDC, platform::PrintDocumentState> states_;
};

int nextJobNumber() {
  static std::atomic<int> number{0};
  return ++number;
}

constexpr int kError = -1;  // SP_ERROR

}  // namespace

namespace platform {

int startDocument(HDC dc, LPCSTR name, LPCSTR output) {
  if (!platform::isPageDC(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return kError;
  }
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase == Phase::open) return kError;
    // Clears the counts and names of the previous document.
    state = platform::PrintDocumentState{};
    state.phase = Phase::open;
    if (name != nullptr) state.name = name;
    if (output != nullptr) state.output = output;
    return nextJobNumber();
  });
}

int startDocumentPage(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    // The phase is tested first, so without an open document the canvas is not touched.
    if (state.phase != Phase::open || !platform::startPage(dc)) return kError;
    ++state.pagesStarted;
    return 1;
  });
}

int endDocumentPage(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase != Phase::open || !platform::endPage(dc)) return kError;
    ++state.pagesEnded;
    return 1;
  });
}

int endDocument(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase != Phase::open) return kError;
    // Set before closing: if closeDocument fails, the document still counts as ended and a second
    // call answers kError.
    state.phase = Phase::ended;
    return platform::closeDocument(dc) ? 1 : kError;
  });
}

int abortDocument(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase != Phase::open) return kError;
    state.phase = Phase::aborted;
    platform::closeDocument(dc);
    return 1;
  });
}

PrintDocumentState printDocumentState(HDC dc) { return DocumentStates::instance().of(dc); }

}  // namespace platform
