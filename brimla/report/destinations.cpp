#include "brimla/report/destinations.h"

void outputReport(jexDialog&, const char*, short, short, int, const char*, const char*) {}
void showPrintMenu(jexDialog&) {}
void selectDestination(jexDialog&, UINT, UINT, HMENU) {}
void runDestinationCommand(jexDialog&, UINT) {}
