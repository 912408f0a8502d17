#include "brimla/report/pagerender.h"

std::int16_t printNudgeRight = 0;
std::int16_t printNudgeDown = 0;

PageSetup PageSetup::capture(jexDialog* dialog) {
  PageSetup setup;
  setup.dialog = dialog;
  return setup;
}

int printPage(int, CDC*, const char*, short, short, short, short, LOGFONT*, bool, const PageSetup&) { return 0; }
