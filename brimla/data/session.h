// The session a module runs in: started by initfio from the module's main dialog, ended by endfio.
//
// The globals are process-wide (one copy per module library), written by initfio and read everywhere; they
// are set before any worker starts and not changed while one runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brimla/data/jexexcept.h"

class CWnd;

// One terminal's record of JXCONFIG.DAT (944 bytes), kept whole.
struct TerminalConfig {
  static constexpr std::size_t size = 944;
  static constexpr std::size_t lineCharacterOffset = 826;  // two characters: the report lines' '|' and '-'
  static constexpr std::size_t sessionDateOffset = 911;    // nine bytes: a stored date text and NUL
  static constexpr std::size_t sessionDateSize = 9;
  unsigned char bytes[size] = {};
};

// The window given to initfio (the module's main dialog); the error display and the toolbar post to it.
extern CWnd* sessionWindow;
// The session's company: two characters and NUL; "00" for modules without companies.
extern char companyCode[3];
extern std::int16_t terminalNumber;
extern std::int16_t termLogNumber;
extern TerminalConfig terminalConfig;

// Thrown by initfio for every failure; the status says which.
class initfioExcept : public JEXexcept {
 public:
  using JEXexcept::JEXexcept;
};

// Starts the session for the window. Answers 0; every failure throws initfioExcept. Window thread only, before
// any job runs. In order:
//  - remembers the window, clears busyCount and fileIoReady, runs the report-output reset hook;
//  - clears decimalPlaces; gives back the record locks and closes the files a previous session left, then
//    frees every entry of the open-file table and of the lock table; date options 1, active order 1 and '.';
//  - probes that a file can be created in the AUSER, APROGS and AFILES folders (isFolderWritable; a blank
//    folder passes); the first that cannot throws the status of the failed creation (createFile's: a folder
//    that may not be written is 7), without a message; a folder key whose values are all too long to use
//    (configlookup.h) shows message 40 with the key's name and throws 40;
//  - readRetries from ARETRIES (1 to 200, else 20); terminalNumber from TERMNO (blank 0; anything but 0 to 99
//    fails as a terminal without a configuration record: message 5 with "JXCONFIG.DAT", thrown 5);
//  - termLogNumber: the terminal number, or when "TERM<nn>.LOG" exists in AFILES the first of 0 to 99 without
//    one; all 100 present: number 0, message 583 and the display's answer thrown;
//  - unless AFILES is blank, JXCONFIG.DAT: record 0's bytes 50 and 51 become the date options (1 or 2, else
//    1), record terminal + 1 becomes terminalConfig and its session date the session date; an open failure
//    is shown with "JXCONFIG.DAT" and thrown, a failed record 0 shown and the display's answer thrown, a
//    failed terminal record shown and thrown;
//  - companyCode: "00" for a prefix not beginning with "JX" or for a suite-wide module (modulecatalogue.h),
//    else this terminal's company from the application table (a failure, already shown, throws -1); then
//    loadCompanyInfo;
//  - unless the prefix is "JXVA", the rights of sessionLogin's user reloaded for this module and company;
//  - fileIoReady 1.
// Files it opened are closed before it throws; resets done before a failure stay done.
std::int16_t initfio(CWnd* window);

// Puts the report output's session state back to its start: no layout loaded and no spool file open, the
// report lines' two configurable characters '|' and '-', the mail destination's recipient and subject cleared.
// The report output installs it through the report room's installReportHooks; the session start calls it on
// the window thread before any file of the session opens. It must not throw. The default (also after
// installDataHooks, datahooks.h) does nothing. Answers the previous one.
using ReportStateReset = void (*)();
ReportStateReset setReportStateReset(ReportStateReset reset);
std::int16_t getTerminalNumber();
std::int16_t getTermLogNumber();
