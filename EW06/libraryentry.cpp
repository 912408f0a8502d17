/*
 * Ties the module's set-up and shut-down to the life of one static object, whose constructor
 * installs the hooks before it registers the resources.
 */
#include "EW06/libraryentry.h"

#include "EW06/ew06resources.h"
#include "brimla/data/datahooks.h"
#include "brimla/dialog/dialoghooks.h"
#include "brimla/ranges/rangeshooks.h"
#include "brimla/report/reporthooks.h"
#include "platform/core/trace.h"

void installModuleHooks() {
  installDataHooks();
  installDialogHooks();
  installReportHooks();
  installRangesHooks();
}

namespace {

struct LibraryEntry {
  LibraryEntry() {
    TRACE0("EW06.DLL Initializing!\n");
    installModuleHooks();
    AfxInitExtensionModule(ew06Extension, platform::moduleOfAddress(&ew06Extension));
  }
  ~LibraryEntry() {
    TRACE0("EW06.DLL Terminating!\n");
    AfxTermExtensionModule(ew06Extension);
  }
  // A copy's destructor would run AfxTermExtensionModule a second time.
  LibraryEntry(const LibraryEntry&) = delete;
  LibraryEntry& operator=(const LibraryEntry&) = delete;
};

const LibraryEntry entry;

}  // namespace
