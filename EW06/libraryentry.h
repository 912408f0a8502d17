// The library's load and unload functions, in place of DllMain, run by the C library when the launcher loads
// and unloads EW06.so. They are a static object of the library's entry, which the build links after every
// other object of the library, so that the load runs once every global of the library (theModule among
// them) is constructed and the unload before any of them is destroyed.
//  - Load: the trace "EW06.DLL Initializing!\n"; the hook installation of every room the library carries
//    (installModuleHooks); the module's resources into the resource chain (AfxInitExtensionModule with the
//    library's handle). A library cannot refuse its own load here: when the resources do not enter the chain
//    the module stays loaded but starts no dialog (ew06module.h).
//  - Unload: the trace "EW06.DLL Terminating!\n" and AfxTermExtensionModule.
// The launcher's thread that loads or unloads the library.
#pragma once

// Installs every hook of the library's copy of the framework, room by room in room order.
void installModuleHooks();
