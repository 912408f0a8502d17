// The output destinations of a finished report and the print button's destination menu.
#pragma once

#include "platform/core/wintypes.h"

class jexDialog;

void outputReport(jexDialog& dialog, const char* spoolFile, short linesPerPage, short lineWidth, int pages,
                  const char* destinationName, const char* mailAddress);
void showPrintMenu(jexDialog& dialog);
void selectDestination(jexDialog& dialog, UINT id, UINT flags, HMENU menu);
void runDestinationCommand(jexDialog& dialog, UINT id);
