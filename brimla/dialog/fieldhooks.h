// The data-bound field interface's calls into the rooms after the dialog room, and the lookup's chosen record.
//
// OmniCtrl (omnictrl.h) reaches the lookups, the dialog's toolbar and the developer trace only through these
// hooks. Each member of FieldHooks may be null, which selects its default:
//  - lookupExists: runLookup in test mode (show FALSE, no parent) for the request, with a scratch buffer of
//    lookupScratchSize bytes; 1 when a usable lookup definition exists. Default: 0, no lookup exists. The ranges
//    room installs it.
//  - runFocusedLookup: sessionWindow's runLookup, the toolbar's lookup action for the focused field (the F6 key).
//    Default: nothing. The dialog room's dialog base installs it.
//  - setupToolbar: the parent dialog's setupToolbar(control) when a field gains the focus; parent is the field
//    window's parent, never null. Default: nothing. The dialog room's dialog base installs it.
//  - updateToolbar / refreshToolbar: the parent dialog's updateToolbar (an edit control losing the focus) and
//    refreshToolbar (a button gaining it); parent never null. Default: nothing. The dialog base installs them.
//  - developerTrace: inHouseTrace of a developer message (shown only where IN_HOUSE is set). Default: nothing.
//    The dialog room's message box installs it.
// setFieldHooks replaces them all at once; installDialogHooks (dialoghooks.h) sets the dialog room's own and
// the defaults of the rest.
// Window thread only, while no other thread uses a hook.
#pragma once

#include <cstdint>

class CWnd;
class OmniCtrl;

inline constexpr int lookupScratchSize = 256;

struct FieldHooks {
  std::int16_t (*lookupExists)(const char* filePrefix, const char* company, std::int16_t fileNumber,
                               std::int16_t keyNumber, std::int16_t linkValue, char* scratch) = nullptr;
  void (*runFocusedLookup)() = nullptr;
  void (*setupToolbar)(CWnd* parent, OmniCtrl* control) = nullptr;
  void (*updateToolbar)(CWnd* parent) = nullptr;
  void (*refreshToolbar)(CWnd* parent) = nullptr;
  void (*developerTrace)(const char* text) = nullptr;
};

void setFieldHooks(const FieldHooks& hooks);
// The hooks in force, every member set (defaults filled in).
const FieldHooks& fieldHooks();

// The record number of the row chosen in the last lookup: the lookup dialog clears it when it opens and sets it
// when a row is confirmed; the fields' key filter clears it. Process-wide, window thread.
extern std::int32_t lastLookupRecord;
