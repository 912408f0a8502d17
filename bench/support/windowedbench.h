// What the benchmarks with windows share: the headless display, registry files of their own, the data and
// dialog rooms' hooks and the host's resources, set once for the program (the registry files go at exit),
// and a small dialog template with a Print button.
#pragma once

#include "platform/win/resources.h"

namespace benchsupport {

// Sets the program up once; later calls do nothing. The folder of the registry files is named after stem.
void setUpWindows(const char* stem);

// A popup dialog "W-2 Forms" of 160 by 60 dialog units with one push button "Print" (IDOK).
const platform::DialogTemplate& printDialogTemplate();

}  // namespace benchsupport
