/*
 * Routes a lookup request either to a silent search for its definition or to the modal dialog. The
 * field interface's hook takes the silent way, so it needs no parent window.
 */
#include "brimla/ranges/runlookup.h"

#include "brimla/dialog/fieldhooks.h"
#include "brimla/ranges/lookupdefinition.h"
#include "brimla/ranges/wlookup.h"

std::int16_t runLookup(const char* filePrefix, const char* company, std::int16_t fileNumber, std::int16_t keyNumber,
                       std::int16_t linkValue, char* result, std::size_t resultSize, BOOL show, CWnd* parent) {
  if (show == FALSE) {
    // The definition found is dropped; only whether the search succeeded counts here.
    FoundLookup found;
    const LookupRequest request(filePrefix, company, fileNumber, keyNumber, linkValue);
    return findLookup(request, found) == lookupChosen ? 1 : 0;
  }
  WLookup dialog(filePrefix, company, fileNumber, keyNumber, linkValue, result, resultSize, parent);
  // DoModal gives -1 when the dialog could not be created, so there is no status to ask for.
  if (dialog.DoModal() == -1) return lookupCancelled;
  return dialog.GetStatus();
}

std::int16_t lookupExistsHook(const char* filePrefix, const char* company, std::int16_t fileNumber,
                              std::int16_t keyNumber, std::int16_t linkValue, char* scratch) {
  return runLookup(filePrefix, company, fileNumber, keyNumber, linkValue, scratch, lookupScratchSize, FALSE, nullptr);
}
