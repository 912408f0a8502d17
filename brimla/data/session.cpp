#include "brimla/data/session.h"

CWnd* sessionWindow = nullptr;
char companyCode[3] = {};
std::int16_t terminalNumber = 0;
std::int16_t termLogNumber = 0;
TerminalConfig terminalConfig;

std::int16_t getTerminalNumber() { return terminalNumber; }
std::int16_t getTermLogNumber() { return termLogNumber; }
