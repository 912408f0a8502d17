// The data room's hook installation.
//
// The data room reaches the rooms after it only through hooks it declares, each with a safe default:
//  - the lock wait (lockwait.h): retryWhileLocked on the calling thread;
//  - the error display (errorhooks.h): the message on stderr;
//  - the file-expansion offer (errorhooks.h): declined;
//  - the wait-dialog closer (jobstate.h): nothing;
//  - the report-state reset (session.h): nothing;
//  - the supervisor prompts (rights.h): refused;
//  - the repeat memory's clock (errordisplay.h): the system clock.
// installDataHooks puts every one of them at its default; the data room implements no hook of the platform.
// A product's own installation function calls it first, at the product's start before any file opens or
// job runs, and then the installer of each later room it links, in room order, each replacing the
// defaults it implements. Plain calls, never static objects, so that nothing rests on an object file the
// linker may leave out of a static library. Window thread only, while no other thread uses a hook.
#pragma once

void installDataHooks();
