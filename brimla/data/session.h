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

// Starts the session for the window (see the definition for the steps). Answers 0; every failure throws
// initfioExcept. Window thread only, before any job runs.
std::int16_t initfio(CWnd* window);
std::int16_t getTerminalNumber();
std::int16_t getTermLogNumber();
