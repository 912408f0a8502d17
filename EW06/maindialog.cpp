/*
 * Creates the EW06Dialog here, so callers need only the jexDialog declaration.
 */
#include "EW06/maindialog.h"

#include "EW06/ew06dialog.h"

jexDialog* newMainDialog() { return new EW06Dialog; }
