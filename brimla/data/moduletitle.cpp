/*
 * Builds a window title from the module identity globals and the session's company and sets it on
 * the window. Both functions choose between a layout with and one without the company by the
 * session's company code, and read the globals afresh on each call, so a title does not follow a
 * later change of company until it is set again.
 */
#include "brimla/data/moduletitle.h"

#include <cstring>
#include <string>

#include "brimla/data/moduleidentity.h"
#include "brimla/data/session.h"
#include "brimla/data/systemtables.h"
#include "brimla/data/texthelpers.h"
#include "platform/core/cformat.h"
#include "platform/win/cwnd.h"

namespace {

bool sessionHasCompany() { return std::strcmp(companyCode, "00") != 0; }

// A null pointer for %s would be undefined behaviour, so the caller texts pass through here.
const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

enum class TrailingBlanks { keep, remove };

// companyInfo's name: at most 30 characters, also when its field lacks the NUL.
std::string sessionCompanyName(TrailingBlanks blanks) {
  char name[sizeof companyInfo.name];
  // The whole field is copied and its last byte overwritten, so the global stays unchanged.
  std::memcpy(name, companyInfo.name, sizeof name);
  name[sizeof name - 1] = '\0';
  return blanks == TrailingBlanks::remove ? stripTrailingBlanks(name) : name;
}

}  // namespace

void setModuleTitle(CWnd* window) {
  const std::string title =
      sessionHasCompany()
          ? platform::format("%s (%s) %s - %s", programName, programVersion, companyCode,
                             sessionCompanyName(TrailingBlanks::keep).c_str())
          : platform::format("%s (%s)", programName, programVersion);
  window->SetWindowText(title.c_str());
}

void setDecoratedTitle(CWnd* window, const char* before, const char* between, const char* after) {
  const std::string title =
      sessionHasCompany()
          ? platform::format("%s%s (%s)%s%s - %s%s", orEmpty(before), programName, programVersion, orEmpty(between),
                             companyCode, sessionCompanyName(TrailingBlanks::remove).c_str(), orEmpty(after))
          : platform::format("%s%s%s(%s)%s", orEmpty(before), programName, orEmpty(between), programVersion,
                             orEmpty(after));
  window->SetWindowText(title.c_str());
}
