#include "brimla/ranges/rangeshooks.h"

#include "brimla/dialog/notewindow.h"
#include "brimla/ranges/notesdialog.h"

void installRangesHooks() { setNoteWindowFactory(makeNotesDialog); }
