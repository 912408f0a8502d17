#include "brimla/dialog/fieldhooks.h"

std::int32_t lastLookupRecord = 0;

namespace {

std::int16_t noLookup(const char*, const char*, std::int16_t, std::int16_t, std::int16_t, char*) { return 0; }
void noFocusedLookup() {}
void noToolbar(CWnd*, OmniCtrl*) {}
void noToolbarUpdate(CWnd*) {}
void noTrace(const char*) {}

FieldHooks withDefaults(const FieldHooks& hooks) {
  FieldHooks filled = hooks;
  if (filled.lookupExists == nullptr) filled.lookupExists = noLookup;
  if (filled.runFocusedLookup == nullptr) filled.runFocusedLookup = noFocusedLookup;
  if (filled.setupToolbar == nullptr) filled.setupToolbar = noToolbar;
  if (filled.updateToolbar == nullptr) filled.updateToolbar = noToolbarUpdate;
  if (filled.refreshToolbar == nullptr) filled.refreshToolbar = noToolbarUpdate;
  if (filled.developerTrace == nullptr) filled.developerTrace = noTrace;
  return filled;
}

FieldHooks current = withDefaults({});

}  // namespace

void setFieldHooks(const FieldHooks& hooks) { current = withDefaults(hooks); }

const FieldHooks& fieldHooks() { return current; }
