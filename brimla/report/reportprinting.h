// Printing and previewing a finished report through the document/view print architecture: a hidden frame
// with a CDummyView per job, whose print callbacks come back to the dialog.
#pragma once

#include "platform/core/wintypes.h"

class CDC;
class CPrintInfo;
class jexDialog;

BOOL prepareReportPrinting(jexDialog& dialog, CPrintInfo* info);
void printReportPage(jexDialog& dialog, CDC* dc, CPrintInfo* info);
void endReportPrinting(jexDialog& dialog, CDC* dc, CPrintInfo* info);
void startPrintJob(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages);
void startPreviewJob(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages);
void filePrint(jexDialog& dialog);
void filePrintPreview(jexDialog& dialog);
void endPrintJob(jexDialog& dialog);
void releasePrinting(jexDialog& dialog);
void continuePreviewModal(jexDialog& dialog);
