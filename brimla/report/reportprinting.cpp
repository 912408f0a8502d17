#include "brimla/report/reportprinting.h"

BOOL prepareReportPrinting(jexDialog&, CPrintInfo*) { return FALSE; }
void printReportPage(jexDialog&, CDC*, CPrintInfo*) {}
void endReportPrinting(jexDialog&, CDC*, CPrintInfo*) {}
void startPrintJob(jexDialog&, const char*, short, short, int) {}
void startPreviewJob(jexDialog&, const char*, short, short, int) {}
void filePrint(jexDialog&) {}
void filePrintPreview(jexDialog&) {}
void endPrintJob(jexDialog&) {}
void releasePrinting(jexDialog&) {}
void continuePreviewModal(jexDialog&) {}
