/*
 * Hands the arguments to launcherMain and exits with its result.
 */
#include "host/launcher/launcher.h"

int main(int argc, char** argv) { return launcherMain(argc, argv); }
