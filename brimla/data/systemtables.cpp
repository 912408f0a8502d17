/*
 * Finds which company a terminal last used for a module, loads that company's identity into
 * companyInfo, and fills the combo boxes that offer companies and modules. getApplicationCompany
 * searches the application table and sends its failures through reportApplicationTableError. The
 * code it finds can then be passed to loadCompanyInfo, which opens the company's register and
 * copies two fixed-width records. The name look-ups and the company combo read record 1 of such
 * registers through the same readCompanyRecord, but leave companyInfo untouched.
 */
#include "brimla/data/systemtables.h"

#include <cstring>
#include <string>

#include "brimla/data/configlookup.h"
#include "brimla/data/errordisplay.h"
#include "brimla/data/filelist.h"
#include "brimla/data/holdguards.h"
#include "brimla/data/modulecatalogue.h"
#include "brimla/data/moduleidentity.h"
#include "brimla/data/recordio.h"
#include "brimla/data/session.h"
#include "platform/core/cformat.h"
#include "platform/win/combobox.h"
#include "platform/win/msgqueue.h"

CompanyInfo companyInfo = {};

namespace {

constexpr int prefixFieldWidth = 5;
constexpr int terminalEntryOffset = 5;
constexpr int terminalEntryWidth = 3;
constexpr int companyNameWidth = 30;
// One character less than the field holds, so companyNameFromFile cuts a full 30-character name
// that the company combo shows whole.
constexpr int companyNameFromFileLimit = 29;
constexpr const char* unknownCompany = "Unknown";
constexpr const char* noApplication = "No Application Selected";

// Plain range tests keep the answer independent of the locale, and bytes from 128 up fail whether
// char is signed or not.
bool isCodeCharacter(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// The text of a fixed-width field: up to its first NUL, at most width bytes.
std::string fieldText(const unsigned char* field, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, width));
}

// Copies a field's text into a zero-filled destination of width + 1 bytes.
template <std::size_t N>
void copyField(char (&destination)[N], const unsigned char* field) {
  // The width comes from the destination: char[3] takes 2 bytes, char[31] takes 30. No NUL is
  // written, so the text ends correctly only because the destination was zeroed beforehand.
  const std::string text = fieldText(field, N - 1);
  std::memcpy(destination, text.data(), text.size());
}

bool isSuiteCompany(const char* company) { return std::strcmp(company, "00") == 0; }

bool samePrefix(const unsigned char* record, const char* prefixText) {
  return fieldText(record, prefixFieldWidth) == prefixText;
}

// Record 1 or 2 of an open register in a zero-filled buffer; false when it cannot be read.
bool readCompanyRecord(std::int16_t slot, std::int32_t number, unsigned char (&record)[companyRecordLength]) {
  std::memset(record, 0, sizeof record);
  if (readRecord(record, number, companyRecordLength, slot, false) == FS_OK) return true;
  // Clears whatever a failed read left behind, so a caller that ignores the answer sees empty
  // fields.
  std::memset(record, 0, sizeof record);
  return false;
}

void copyCompanyRecord1(const unsigned char* record) {
  copyField(companyInfo.code, record);
  copyField(companyInfo.name, record + 2);
  // The lines start at 32, 62 and 92; the last ends at byte 121, inside the 148-byte record.
  for (int line = 0; line < 3; ++line) copyField(companyInfo.address[line], record + 32 + 30 * line);
}

void copyCompanyRecord2(const unsigned char* record) {
  copyField(companyInfo.identification12[0], record + 1);
  copyField(companyInfo.identification12[1], record + 31);
  // Starts at 61, 81, 101 and 121, directly after the second 30-character field, which ends at
  // byte 60.
  for (int field = 0; field < 4; ++field) copyField(companyInfo.identification36[field], record + 61 + 20 * field);
}

// The line of one company register for the company combo.
std::string companyLine(const std::string& registerPath, const char* code) {
  OpenFileHold file;
  unsigned char record[companyRecordLength];
  if (file.open(registerPath, 0) == FS_OK && readCompanyRecord(file.slot(), 1, record)) {
    // The code points into a file name and has no NUL after it, so the precision cuts it:
    // "01FR.DAT" gives "01".
    return platform::format("%.2s-%s", code, fieldText(record + 2, companyNameWidth).c_str());
  }
  return platform::format("%.2s-Company Info Unavailable", code);
}

void addComboLine(HWND comboBox, const std::string& line) {
  SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void addModuleLine(HWND comboBox, const SuiteModule& module) {
  addComboLine(comboBox, platform::format("%s - %s", module.code, module.name));
}

void addModulesOfRole(HWND comboBox, ModuleRole role) {
  for (const SuiteModule& module : suiteModules()) {
    if (module.role == role) addModuleLine(comboBox, module);
  }
}

}  // namespace

std::string systemFilePath(const std::string& name) { return getConfigValue("AFILES") + name; }

bool isCompanyCode(const char* text) {
  // The order matters: an empty text fails on its first character, before the second is read.
  return text != nullptr && isCodeCharacter(text[0]) && isCodeCharacter(text[1]);
}

std::int16_t getApplicationCompany(const char* prefixText, char* company, BYTE silent) {
  // Set before anything can fail, so the caller holds a usable code on every error return.
  std::strcpy(company, "00");
  OpenFileHold table;
  if (FileStatus status = table.open(systemFilePath("JXAPPLTB.DAT"), 0); status != FS_OK) {
    // A missing table is turned into -1, the same status as a module without an entry, so both
    // give message 25. No slot is open yet, hence the -1 for the slot.
    return reportApplicationTableError(status == FS_NOT_FOUND ? -1 : status, -1, systemTablesRoutine, silent);
  }
  FileHeader header;
  if (FileStatus status = readFileHeader(header, table.slot()); status != FS_OK) {
    // release passes the slot on to be closed before the message appears. The guard's destructor
    // could not do that, because a fatal message does not return here.
    return reportApplicationTableError(status, table.release(), systemTablesRoutine, silent);
  }
  const std::int16_t terminal = getTerminalNumber();
  // A terminal number outside 0 to 99 would index past the company entries, so the loop is skipped
  // and the search ends as "not found".
  const bool terminalInTable = terminal >= 0 && terminal < applicationTerminalCount;
  unsigned char record[applicationRecordLength];
  // Record 0 holds the header, so the search starts at 1; the high-water record itself is
  // included.
  for (std::int32_t number = 1; terminalInTable && number <= header.highWater; ++number) {
    FileStatus status = readRecord(record, number, applicationRecordLength, table.slot(), false);
    if (status != FS_OK) return reportApplicationTableError(status, table.release(), systemTablesRoutine, silent);
    // Terminal 7 has its entry at 5 + 3 * 7 = 26, and terminal 99 at 302, the last one.
    const char* entry = reinterpret_cast<const char*>(record + terminalEntryOffset + terminalEntryWidth * terminal);
    // A record of the right module without a valid code for this terminal does not end the search.
    // With several usable records, the lowest-numbered wins.
    if (!samePrefix(record, prefixText) || !isCompanyCode(entry)) continue;
    company[0] = entry[0];
    company[1] = entry[1];
    company[2] = '\0';
    return 0;
  }
  return reportApplicationTableError(-1, table.release(), systemTablesRoutine, silent);
}

std::int16_t reportApplicationTableError(std::int16_t status, std::int16_t slot, std::int16_t routine, BYTE silent) {
  constexpr std::int16_t moduleMissing = 25;
  // Closed before the message: a fatal message does not come back.
  if (slot >= 0) closeFile(slot);
  if (status == -1) {
    const bool quiet = silent != 0 || (programNumber == 0 && std::strcmp(modulePrefix, "JXVA") != 0);
    // The caller gets 25 when quiet, but otherwise the display's own answer, which need not be 25.
    return quiet ? moduleMissing : showError(routine, moduleMissing, "", 0, 0);
  }
  if (silent == 0) showError(routine, status, "JXAPPLTB.DAT", 0, 0);
  return status;
}

std::int16_t loadCompanyInfo(const char* prefixText, const char* company) {
  // Clearing first removes the previous company's texts and supplies the NULs that copyField
  // relies on.
  std::memset(&companyInfo, 0, sizeof companyInfo);
  if (isSuiteCompany(company)) {
    std::strcpy(companyInfo.code, "00");
    std::strcpy(companyInfo.name, suiteMakerName);
    return 0;
  }
  OpenFileHold file;
  // The widths are minimums: a shorter prefix or company is padded with spaces on the left, and a
  // longer one is not cut.
  const std::string path = platform::format("%s%4s%2sFR.DAT", getConfigValue("AUSER"), prefixText, company);
  if (FileStatus status = file.open(path, 0); status != FS_OK) return status;
  unsigned char record[companyRecordLength];
  // The two records are independent: if one cannot be read, its fields stay empty, the other is
  // still copied and the answer is still 0.
  if (readCompanyRecord(file.slot(), 1, record)) copyCompanyRecord1(record);
  if (readCompanyRecord(file.slot(), 2, record)) copyCompanyRecord2(record);
  return 0;
}

CString companyNameFromFile(std::int16_t slot) {
  unsigned char record[companyRecordLength];
  // The slot stays open and remains the caller's to close, on failure too.
  if (!readCompanyRecord(slot, 1, record)) return unknownCompany;
  return fieldText(record + 2, companyNameFromFileLimit);
}

CString companyName(const char* moduleCode, const char* company) {
  if (isSuiteCompany(company)) return suiteMakerName;
  OpenFileHold file;
  const std::string path = platform::format("%sJX%s%sFR.DAT", getConfigValue("AUSER"), moduleCode, company);
  if (file.open(path, 0) != FS_OK) return unknownCompany;
  return companyNameFromFile(file.slot());
}

void fillCompanyCombo(HWND comboBox, const char* prefixText, const char* currentCompany) {
  const std::string folder = getConfigValue("AUSER");
  FileList registers;
  // The combo box is not emptied first, so lines already in it stay.
  if (registers.list(folder.c_str(), platform::format("%s??FR.DAT", prefixText).c_str(), 1) != 0) return;
  const std::size_t codeOffset = std::strlen(prefixText);
  for (std::int16_t i = 0; i < registers.count(); ++i) {
    // Guards the two characters read below: with a four-character prefix the code sits at
    // positions 4 and 5, so the name needs at least 6 characters.
    if (std::strlen(registers[i]) < codeOffset + 2) continue;
    const char* code = registers[i] + codeOffset;
    // Compares two characters because the rest of the file name follows the code; isSuiteCompany,
    // which compares the whole text, would not match here.
    if (!isCompanyCode(code) || std::strncmp(code, "00", 2) == 0) continue;
    if (currentCompany != nullptr && std::strncmp(code, currentCompany, 2) == 0) continue;
    addComboLine(comboBox, companyLine(folder + registers[i], code));
  }
}

void fillApplicationCombo(HWND comboBox, std::int16_t kind) {
  SendMessage(comboBox, CB_RESETCONTENT, 0, 0);
  addComboLine(comboBox, noApplication);
  addModulesOfRole(comboBox, ModuleRole::Application);
  if (kind == 1 || kind == 2) addModulesOfRole(comboBox, ModuleRole::Administration);
  if (kind == 2) addModulesOfRole(comboBox, ModuleRole::Desktop);
  // The position is looked up, not assumed to be 0, because a sorting combo box may place the line
  // elsewhere. The search from -1 covers the whole list.
  const LRESULT index =
      SendMessage(comboBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(noApplication));
  SendMessage(comboBox, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
