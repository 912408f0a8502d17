#include "brimla/report/reportlines.h"

BYTE lineOnPage = 0;
std::int32_t reportLineTotal = 0;
std::int16_t barcodeSlot = -1;
char barcodeFileName[barcodeFileNameSize] = {};
BYTE memoPending = 0;
PageHeaderHook pageHeaderHook = nullptr;

void resetSpoolState() {
  reportLineTotal = 0;
  barcodeSlot = -1;
  barcodeFileName[0] = '\0';
}
