// The macro player: plays a macro script (host/macroscript.h, described in host/README.md) against the
// program's windows as a user would, through the layer's input (platform/win/testinput.h), so that a whole
// session runs without a person and without a display.
//
// Call it on the window thread, from inside its message loop: playMacro creates a hidden helper window on
// the calling thread and runs a message loop of its own (with the thread's idle processing) until the
// script has ended, while a player thread takes the steps one by one. Whatever a step does with a window
// (finding it, reading it, choosing a menu item, saving its picture) runs on the window thread, through the
// helper; the waits run on the player thread. So the steps go on while the window thread sits in a modal
// loop that a step started (a dialog, a menu, the file dialog), exactly as a user's input would.
//
//   - Before each step but the waits (idle, window), and after the last, the player waits until every
//     thread's queue is idle (the input of the step before handled; settleMilliseconds at most).
//   - On the first failing step the player stops and playMacro answers false with "line N: <reason>";
//     a script that does not parse plays no step. After a failure the player presses Escape in the
//     foreground window (at most 20 times) while a modal loop the script opened still holds the window
//     thread, so that playMacro can return.
//   - playMacro returns when its own loop gets control back: a script that ends successfully closes the
//     modal dialogs it opened.
//   - WM_QUIT ends the playing (false unless every step was done) and is posted again for the loop outside.
//   - One macro at a time on a thread: a second call while one plays answers false.
#pragma once

#include <functional>
#include <string>

#include "platform/core/wintypes.h"

struct MacroOptions {
  // Where echo and log steps write their text (one call a step, no line end); null: standard output, a
  // line each. Called on the player thread.
  std::function<void(const std::string& text)> output;
  // Whether a background job runs: the idle step waits until it answers false. Null: the job state of the
  // framework linked with the player (busyCount, brimla/data/jobstate.h). A program whose jobs run in
  // other copies of the framework (the launcher's modules) gives its own. Called on the player thread.
  std::function<bool()> jobRunning;
  // The folder that relative paths in the script start from; empty: the script's folder (playMacro), the
  // current folder as playing starts (playMacroText).
  std::string folder;
  // How long the player waits before a step for the program to handle the input of the step before.
  DWORD settleMilliseconds = 30000;
};

// Plays the script in the file `path`; false with "line N: <reason>" on the first failing step, or with
// the reason when the file cannot be read.
bool playMacro(const char* path, std::string& error, const MacroOptions& options = {});
// Plays a script given as text.
bool playMacroText(const std::string& script, std::string& error, const MacroOptions& options = {});
