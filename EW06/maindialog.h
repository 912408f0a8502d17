// The module's main dialog as the module object sees it (ew06module.h): a new dialog object, owning itself,
// that the module object hands the init data and creates modeless from template 29014 without a parent.
// Its post-destroy step deletes the object and then calls moduleInstance->mainDialogDestroyed().
//
// newMainDialog is the seam between the module object and the dialog it makes: it answers the W-2 main
// dialog (ew06dialog.h). Window thread only.
#pragma once

class jexDialog;

jexDialog* newMainDialog();
