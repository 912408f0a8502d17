// The module's main dialog as the module object sees it (ew06module.h): a new dialog object, owning itself,
// that the module object hands the init data and creates modeless from template 29014 without a parent.
// Its post-destroy step deletes the object and then calls moduleInstance->mainDialogDestroyed().
//
// newMainDialog is the seam between the module object and the dialog it makes: whatever dialog it answers
// is the module's main dialog. Here it answers a stand-in window that drives the module protocol:
//  - it shows, in static controls of its own, the session user's name (sessionLogin), the init data it was
//    handed, and the count and last lParam (as "%p") of the WM_MODULE_INITDATA messages it received;
//  - its Print button starts a background job (jobs.h, on a worker thread) that runs until the dialog is sent
//    standInEndJobMessage or the job is cancelled; each finished job counts in the run count it shows;
//  - Enter does nothing, Escape and the close box close it.
// Window thread only.
#pragma once

#include "platform/win/messages.h"

class jexDialog;

jexDialog* newMainDialog();

// The stand-in's own controls and message.
inline constexpr int standInUserText = 29090;
inline constexpr int standInInitDataText = 29091;
inline constexpr int standInInitMessageText = 29092;  // "<count> <last lParam>"
inline constexpr int standInRunCountText = 29093;
inline constexpr UINT standInEndJobMessage = WM_APP + 0x0EC6;
