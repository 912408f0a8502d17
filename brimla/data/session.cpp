/*
 * Brings a session to its starting state: initfio clears what an earlier session left, checks the
 * folders, and then settles the terminal, log number, configuration, company and rights in that
 * order. The steps hand their results on through process-wide variables, so a later step relies on
 * what an earlier one stored. A step that cannot go on throws through fail, which skips the rest
 * and leaves fileIoReady at 0.
 */
#include "brimla/data/session.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/data/datetext.h"
#include "brimla/data/decimalplaces.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/fields.h"
#include "brimla/data/filetable.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/modulecatalogue.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/rights.h"
#include "brimla/data/systemtables.h"
#include "brimla/data/texthelpers.h"
#include "platform/core/cformat.h"
#include "platform/core/fileapi.h"
#include "platform/core/lasterror.h"

CWnd* sessionWindow = nullptr;
char companyCode[3] = {};
std::int16_t terminalNumber = 0;
std::int16_t termLogNumber = 0;
TerminalConfig terminalConfig;

namespace {

constexpr std::int16_t sessionRoutine = 11;
constexpr std::int16_t allTerminalLogsUsed = 583;
constexpr std::int16_t defaultReadRetries = 20;
constexpr long mostReadRetries = 200;
constexpr int terminalCount = 100;
constexpr const char* configFileName = "JXCONFIG.DAT";
constexpr std::size_t dateOrderByte = 50;
constexpr std::size_t dateSeparatorByte = 51;

// Atomic, so that installing a reset and fetching it for a session start never see a half-written
// pointer; null means no reset is installed.
std::atomic<ReportStateReset> reportStateReset{nullptr};

[[noreturn]] void fail(std::int32_t status) { throw initfioExcept(status); }

// Shows a failure of the configuration file and answers the display's answer.
std::int16_t showConfigError(FileStatus status) { return showError(sessionRoutine, status, configFileName, 0, 0); }

// The files and record locks a previous session left: each lock given back with its byte range, then every
// entry freed (its file closed).
void closePreviousSession() {
  // The locks go first: once resetFileTable has freed the entries, the isFree test would pass over
  // every slot.
  for (std::int16_t slot = 0; slot < fileTableSize; ++slot) {
    if (!fileTable[slot].isFree()) releaseSlotLocks(slot);
  }
  resetFileTable();
}

void restDateSettings() {
  activeDateOrder = 1;
  activeDateSeparator = '.';
}

void resetSessionTables() {
  decimalPlaces = DecimalPlaces{0, 0, 0, 0, 0};
  closePreviousSession();
  dateOrderOption = 1;
  dateSeparatorOption = 1;
  restDateSettings();
  resetLockTable();
}

// A folder key present only with values too long to use is a bad path, shown with the key's name; a folder
// that cannot be written fails as the creation of its probe file does, unshown.
void probeFolders() {
  // The length is checked before the copy into the fixed buffer below. The first folder that fails
  // ends the start, so later keys are not looked at.
  for (const char* key : {"AUSER", "APROGS", "AFILES"}) {
    const ConfigLookup found = lookUpConfigValue(key);
    if (found.tooLong) {
      showError(sessionRoutine, FS_BAD_PATH, key, 0, 0);
      fail(FS_BAD_PATH);
    }
    char folder[configValueSize + 1];
    std::strcpy(folder, found.value);
    // Clears any stale error, so that the code read after a failed probe is not left over from an
    // earlier call. If the mapping still yields FS_OK, FS_FILE_ERROR is thrown instead, so a
    // failure never carries a success status.
    SetLastError(ERROR_SUCCESS);
    if (isFolderWritable(folder, 1) != 0) continue;
    const FileStatus status = creationFailure(mapWindowsError(GetLastError()));
    fail(status != FS_OK ? status : FS_FILE_ERROR);
  }
}

std::int16_t configuredReadRetries() {
  // Text without a leading number converts to 0 and so gives the default of 20. 200 is kept, 201
  // gives 20. The range is tested on the long, before the narrowing cast could wrap it.
  const long value = std::strtol(getConfigValue("ARETRIES"), nullptr, 10);
  return value < 1 || value > mostReadRetries ? defaultReadRetries : static_cast<std::int16_t>(value);
}

// TERMNO: blank is terminal 0; otherwise digits only (blanks around them allowed), 0 to 99.
bool readTerminalNumber(std::int16_t& number) {
  char text[configValueSize + 1];
  std::strcpy(text, getConfigValue("TERMNO"));
  trimBoth(text);
  // Set before parsing, so a refused text leaves the caller's number at 0.
  number = 0;
  if (text[0] == '\0') return true;
  int value = 0;
  for (const char* digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return false;
    value = value * 10 + (*digit - '0');
    // Tested after each digit, so a long text cannot overflow: "100" reaches 1, 10, then 100 and
    // is refused, while "07" gives 7.
    if (value >= terminalCount) return false;
  }
  number = static_cast<std::int16_t>(value);
  return true;
}

void settleTerminalNumber() {
  if (readTerminalNumber(terminalNumber)) return;
  showConfigError(FS_SHORT_READ);
  fail(FS_SHORT_READ);
}

bool terminalLogExists(int number) {
  const std::string path = systemFilePath(platform::format("TERM%02d.LOG", number));
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Prefers the terminal's own number, else takes the lowest one without a log file. Terminal 7 with
// TERM00.LOG, TERM01.LOG and TERM07.LOG present gets 2. Nothing is created here, so the number is
// not reserved by this choice.
void pickTerminalLogNumber() {
  termLogNumber = terminalNumber;
  if (!terminalLogExists(terminalNumber)) return;
  for (int number = 0; number < terminalCount; ++number) {
    if (!terminalLogExists(number)) {
      termLogNumber = static_cast<std::int16_t>(number);
      return;
    }
  }
  termLogNumber = 0;
  fail(showError(sessionRoutine, allTerminalLogsUsed, "", 0, 0));
}

// Only 1 and 2 are valid; any other stored byte, such as 0 or 7, becomes 1.
unsigned char dateOption(unsigned char stored) { return stored == 1 || stored == 2 ? stored : 1; }

void takeSessionDate() {
  char date[TerminalConfig::sessionDateSize];
  std::memcpy(date, terminalConfig.bytes + TerminalConfig::sessionDateOffset, sizeof date);
  // Ends the text inside the buffer even when the stored field has no NUL; the field's last byte
  // is given up for it.
  date[sizeof date - 1] = '\0';
  setSessionDateText(date);
}

void readTerminalConfiguration() {
  terminalConfig = TerminalConfig{};
  // Without an AFILES value the session goes on with a zeroed configuration and the date options
  // resetSessionTables set.
  if (isBlank(getConfigValue("AFILES"))) return;
  OpenFileHold config;
  if (FileStatus status = config.open(systemFilePath(configFileName), 0); status != FS_OK) {
    showConfigError(status);
    fail(status);
  }
  unsigned char general[TerminalConfig::size];
  if (FileStatus status = readRecord(general, 0, TerminalConfig::size, config.slot(), false); status != FS_OK) {
    fail(showConfigError(status));
  }
  dateOrderOption = dateOption(general[dateOrderByte]);
  dateSeparatorOption = dateOption(general[dateSeparatorByte]);
  // Record 0 holds the general settings, so terminal 0 reads record 1 and terminal 99 record 100.
  const FileStatus status =
      readRecord(terminalConfig.bytes, terminalNumber + 1, TerminalConfig::size, config.slot(), false);
  if (status != FS_OK) {
    terminalConfig = TerminalConfig{};
    showConfigError(status);
    fail(status);
  }
  takeSessionDate();
}

// The module code: characters 3 and 4 of the module prefix.
std::string moduleCode() {
  // The prefix may fill its four characters, hence the bounded length; "JXVA" gives "VA", and two
  // characters or fewer give an empty code.
  const std::size_t length = strnlen(modulePrefix, 4);
  return length > 2 ? std::string(modulePrefix + 2, length - 2) : std::string();
}

void settleCompany() {
  const bool suitePrefix = std::strncmp(modulePrefix, "JX", 2) == 0;
  if (!suitePrefix || isSuiteWideModule(moduleCode().c_str())) {
    std::strcpy(companyCode, "00");
    return;
  }
  if (getApplicationCompany(modulePrefix, companyCode, 0) != 0) fail(-1);
}

// The rights of the user the launcher handed over, rebuilt for this module and company; the answer is not
// needed (a user no longer known is left without rights).
void reloadRights() {
  // For this module the handed-over record stays exactly as it was received.
  if (std::strcmp(modulePrefix, "JXVA") == 0) return;
  char name[sizeof sessionLogin.name];
  std::memcpy(name, sessionLogin.name, sizeof name);
  name[sizeof name - 1] = '\0';
  verifyLogin(name, nullptr, modulePrefix, companyCode, &sessionLogin, true);
}

}  // namespace

std::int16_t initfio(CWnd* window) {
  sessionWindow = window;
  busyCount = 0;
  fileIoReady = 0;
  // Loaded once into a local, so the null test and the call use the same pointer even if another
  // reset is installed meanwhile.
  if (ReportStateReset reset = reportStateReset.load()) reset();
  resetSessionTables();
  probeFolders();
  readRetries = configuredReadRetries();
  settleTerminalNumber();
  pickTerminalLogNumber();
  readTerminalConfiguration();
  // Puts the active order and separator back to 1 and '.', while dateOrderOption and
  // dateSeparatorOption keep the values read from the configuration.
  restDateSettings();
  // Must come before the next two calls, which both take companyCode.
  settleCompany();
  loadCompanyInfo(modulePrefix, companyCode);
  reloadRights();
  fileIoReady = 1;
  return 0;
}

std::int16_t getTerminalNumber() { return terminalNumber; }
std::int16_t getTermLogNumber() { return termLogNumber; }

ReportStateReset setReportStateReset(ReportStateReset reset) { return reportStateReset.exchange(reset); }
