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
    std::lock_guard guard(lock_);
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

}  // namespace

int StartDoc(HDC dc, const DOCINFO* info) {
  if (!platform::isPageDC(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase == Phase::open) return SP_ERROR;
    state = platform::PrintDocumentState{};
    state.phase = Phase::open;
    if (info != nullptr && info->lpszDocName != nullptr) state.name = info->lpszDocName;
    if (info != nullptr && info->lpszOutput != nullptr) state.output = info->lpszOutput;
    return nextJobNumber();
  });
}

int StartPage(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase != Phase::open || !platform::startPage(dc)) return SP_ERROR;
    ++state.pagesStarted;
    return 1;
  });
}

int EndPage(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase != Phase::open || !platform::endPage(dc)) return SP_ERROR;
    ++state.pagesEnded;
    return 1;
  });
}

int EndDoc(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase != Phase::open) return SP_ERROR;
    state.phase = Phase::ended;
    return platform::closeDocument(dc) ? 1 : SP_ERROR;
  });
}

int AbortDoc(HDC dc) {
  return DocumentStates::instance().change(dc, [&](platform::PrintDocumentState& state) {
    if (state.phase != Phase::open) return SP_ERROR;
    state.phase = Phase::aborted;
    platform::closeDocument(dc);
    return 1;
  });
}

namespace platform {

PrintDocumentState printDocumentState(HDC dc) { return DocumentStates::instance().of(dc); }

}  // namespace platform
