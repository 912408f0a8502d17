// The suite-wide tables in the AFILES folder and the company records of a module's file register.
//
// Application table "JXAPPLTB.DAT": 332-byte records; record 0 begins with the file header, whose high-water
// mark bounds the search; records 1 on, ApplicationRecord: offset 0, five bytes, the module prefix (four
// characters and NUL); offset 5 + 3t, three bytes, the company (two characters and NUL) last used by terminal
// t, 0 to 99; bytes 305 to 331 are not read.
//
// Company records: records 1 and 2 (148 bytes, the register's record length) of the register
// "<AUSER><prefix><company>FR.DAT". Record 1: offset 0, two characters, the company code; offset 2, 30
// characters, the name; offsets 32, 62 and 92, 30 characters each, three address lines. Record 2: offsets 1
// and 31, 30 characters each, identification fields 1 and 2; offsets 61, 81, 101 and 121, 20 characters each,
// identification fields 3 to 6.
//
// A company code read from a file or a file name is two characters of 0-9, A-Z and a-z; anything else is
// passed over as no company. Messages use routine 91; loadCompanyInfo reports nothing.
//
// Threads: companyInfo is process-wide, written by the session start and the company selection on the window
// thread before a job reads it. The look-ups open and close their own files and may run on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

inline constexpr int applicationRecordLength = 332;
inline constexpr int applicationTerminalCount = 100;
inline constexpr int companyRecordLength = 148;
inline constexpr std::int16_t systemTablesRoutine = 91;

// The suite maker's name, the company of the suite-wide company "00".
inline constexpr const char* suiteMakerName = "Halvertone Software";

// The session company's identity (300 bytes, every text NUL-terminated by the zero fill).
struct CompanyInfo {
  char code[3];
  char name[31];
  char address[3][31];
  char identification12[2][31];  // identification fields 1 and 2
  char identification36[4][21];  // identification fields 3 to 6
  char reserved[27];
};
static_assert(sizeof(CompanyInfo) == 300, "the company block is 300 bytes");

extern CompanyInfo companyInfo;

// The path of a suite-wide file: the AFILES folder followed directly by the name.
std::string systemFilePath(const std::string& name);

// True when the text starts with two characters of 0-9, A-Z, a-z.
bool isCompanyCode(const char* text);

// Writes this terminal's company for the module into company (three bytes; "00" until a record is found).
// Answers 0, or the answer of reportApplicationTableError for the failure: the table missing (-1 reported),
// unreadable, or no record of the module with a company code for this terminal (-1 reported).
std::int16_t getApplicationCompany(const char* prefixText, char* company, BYTE silent);

// Reports a failure of the application table, closing the slot first when it is 0 or more (a fatal message
// does not return). Status -1 (the table or module missing): message 25 with an empty text, answering the
// display's answer, or 25 without a message when silent or when the module's program number is 0 and its
// prefix is not "JXVA". Any other status: the status as message with the text "JXAPPLTB.DAT" unless silent;
// answers the status.
std::int16_t reportApplicationTableError(std::int16_t status, std::int16_t slot, std::int16_t routine, BYTE silent);

// Fills companyInfo for the module and company: company "00" gives code "00" and the suite maker's name
// without a file. Answers 0, or the open status of the register (companyInfo then stays zero-filled). A
// company record that cannot be read leaves its fields empty.
std::int16_t loadCompanyInfo(const char* prefixText, const char* company);

// The name in record 1 of an open register (at most 29 characters), or "Unknown" when it cannot be read. A
// new text each call.
CString companyNameFromFile(std::int16_t slot);

// The name of a company of another module (moduleCode: two letters), from its register in the AUSER folder;
// "Unknown" when the register does not open, the suite maker's name for company "00".
CString companyName(const char* moduleCode, const char* company);

// Adds to the combo box one line "<code>-<name>" (the name at most 30 characters) for every register of the
// module's companies in the AUSER folder, in byte order, except company "00" and the current company;
// "<code>-Company Info Unavailable" when the register does not open or its record 1 cannot be read. Names
// whose company code is not a company code are passed over. Adds nothing when the module has no register
// but company "00"'s. Sends CB_ADDSTRING to the combo box; the combo box's thread calls it.
void fillCompanyCombo(HWND comboBox, const char* prefixText, const char* currentCompany);

// Empties the combo box and adds "No Application Selected", a line "<code> - <name>" for each application
// module of the catalogue (modulecatalogue.h); kind 1 or 2 adds the system administration module's line,
// kind 2 the suite desktop's line too. Selects "No Application Selected".
void fillApplicationCombo(HWND comboBox, std::int16_t kind);
