/*
 * Builds the two possible paths of a print-layout file and opens the first that exists, company
 * before default. The opening reports its status, path and slot together, and LayoutFileCloser
 * takes that slot over to close it once. A failed opening carries slot -1, which the closer
 * ignores, so the two can be combined without a test.
 */
#include "brimla/report/layoutfile.h"

#include <cstdio>

#include "brimla/data/configlookup.h"
#include "brimla/data/filetable.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/report/layoutentry.h"

namespace {

std::string layoutPath(const char* folderKey, const char* company) {
  const std::string folder = getConfigValue(folderKey);
  char name[32];
  // The precisions cap the parts at four and two characters: prefix "ABCD" and company "01" give
  // "ABCD01PL.DAT". The folder is joined without a separator, so its configured value has to end
  // in one.
  std::snprintf(name, sizeof name, "%.4s%.2sPL.DAT", modulePrefix, company);
  return folder + name;
}

}  // namespace

std::string LayoutFileOpening::fileName() const {
  const std::size_t slash = path.find_last_of('/');
  // A path without a slash is returned whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string companyLayoutPath() { return layoutPath("AUSER", companyCode); }
std::string defaultLayoutPath() { return layoutPath("AFILES", "00"); }

LayoutFileOpening openLayoutFile() {
  LayoutFileOpening opening;
  opening.path = companyLayoutPath();
  opening.companyFile = true;
  opening.status = openFile(opening.path.c_str(), 0, opening.slot);
  // Only a missing company file leads to the default. Any other failure is reported for the
  // company's file, so a locked or unreadable one is not silently replaced by the default layouts.
  if (opening.status == FS_NOT_FOUND) {
    opening.path = defaultLayoutPath();
    opening.companyFile = false;
    opening.status = openFile(opening.path.c_str(), 0, opening.slot);
  }
  if (opening.status != FS_OK) {
    opening.slot = -1;
  } else {
    // Done on each successful opening, so that the slot works in units of layout records.
    fileTable[opening.slot].recordLength = layoutRecordLength;
  }
  return opening;
}

LayoutFileCloser::~LayoutFileCloser() { close(); }

void LayoutFileCloser::close() {
  if (slot_ >= 0) closeFile(slot_);
  // Forgetting the slot makes a second close, such as the destructor's after an explicit one, do
  // nothing.
  slot_ = -1;
}
