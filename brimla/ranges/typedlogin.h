// The login texts typed into the login and supervisor dialogs: an edit's first eight characters, justified to
// eight. Used for names and passwords alike, so no copy of the text outlives the call but the caller's.
//
// Window thread of the edit.
#pragma once

class CWnd;

// Reads the edit's first eight characters into text (at least nine bytes: eight characters and a NUL),
// justified by mode as justifyText does (texthelpers.h): 'L' drops leading blanks, then pads; 'P' pads only.
void readLoginText(CWnd& edit, char* text, char mode);

class OmniCtrl;

// Empties a password edit and, for a data-bound one, wipes the texts its field description kept of it.
void wipeLoginField(CWnd& edit, OmniCtrl* field);
