// The module window's title: program name, version, and the session company with its name.
//
// setModuleTitle sets "<name> (<version>) <company> - <company name>", or "<name> (<version>)" when the
// session company (companyCode) is "00". setDecoratedTitle adds caller texts:
// "<before><name> (<version>)<between><company> - <company name><after>" with the company name's trailing
// blanks removed, or "<before><name><between>(<version>)<after>" for company "00"; a null text counts as
// empty. The company name is companyInfo's (systemtables.h).
//
// Threads: the window's own thread (the text is set through CWnd::SetWindowText).
#pragma once

class CWnd;

void setModuleTitle(CWnd* window);
void setDecoratedTitle(CWnd* window, const char* before, const char* between, const char* after);
