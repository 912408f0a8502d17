// The launcher program: what `launcher` does from its command line to its end, as one function the
// executable's main calls (and tests call in their own process).
//
// launcherMain reads the command line (commandline.h): --help prints the usage on stdout and answers 0; a bad
// command line prints the problem and the usage on stderr and answers launcherExitUsage. Otherwise
// runLauncher:
//   1. makes the calling thread the application's thread, installs the launcher's hooks and identity
//      (launcherhooks.h) and creates the main window (launcherwindow.h), hidden;
//   2. without a macro, starts the session (LauncherWindow::startSession): the module manager logs the user
//      in (JEXLogin) and starts the terminal log, a login that is not completed ending the launcher with
//      launcherExitNoLogin; then the main window shows and the command line's library is loaded from the
//      programs folder and started (startModule) with the login record. With a macro (--macro) it plays the
//      script from the message loop and the session starts inside the playing, so the script answers the
//      login (LauncherWindow::playMacroWhenRunning);
//   3. runs the message loop until the main window is gone, and answers its exit code (launcherExitClosed,
//      launcherExitNoLogin, launcherExitFatal after a fatal message, launcherExitMacroFailed).
// At its end the manager is destroyed (the terminal log deleted), the main window and the application thread
// are taken away and the launcher's resources leave the chain, so it may run again in the same process.
//
// Threads: the thread that calls it becomes the launcher's window thread for the call.
#pragma once

#include "host/launcher/commandline.h"

int runLauncher(const LaunchOptions& options);
int launcherMain(int argc, char** argv);
