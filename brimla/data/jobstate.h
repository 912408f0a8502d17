// The state of the background-job runner that the record layer and the error display read.
//
// The job runner (the dialog room) owns the protocol: it raises busyCount while a job runs, marks its worker
// thread with markJobWorker, and installs the wait-dialog closer. The session start clears busyCount. The error
// display reads them to route a fatal message: on a marked worker it throws JobAbort, which the job's thread
// entry catches; once every guard on the way has given back what it took and the caught exception is done
// with, busyCount goes down, the wait dialog closes and the stop is posted (errordisplay.h). The entry leaves
// its handler by returning, never by ending the thread inside it.
#pragma once

#include <atomic>
#include <cstdint>

// Number of jobs running (0 or 1 in practice); written by the window thread and the worker.
extern std::atomic<std::int16_t> busyCount;
// Lowers busyCount by one unless it is 0 already (the session start may have cleared it meanwhile).
void lowerBusyCount();

// Marks (or unmarks) the calling thread as a job worker. The mark is per thread: the window thread pumping
// messages during a lock wait is never a worker.
void markJobWorker(bool worker);
bool isJobWorker();

// Thrown on a worker to end the job at once; every guard on the way undoes what it took. Caught only at the
// job's thread entry, which then ends the thread with exit code 0. stopTakenOver is set by the error display
// after a fatal message: it lowers busyCount and closes the wait dialog itself, so the entry does neither.
struct JobAbort {
  bool stopTakenOver = false;
};

// The cancel flag of the current background job. The dialog that started the job asks for the stop (its
// abort handler, a forced stop); the job checks the flag between units of work, and a lock wait on a worker
// that sees it throws JobAbort (lockwait.h). The job runner clears it when it starts a job. Any thread.
void requestJobCancel();
void clearJobCancel();
bool jobCancelRequested();
// On a marked worker with the cancel flag set: throws JobAbort (no message). Elsewhere it returns.
void throwIfJobCancelled();

// Posts WM_CLOSE to the wait dialog's parent, when a wait dialog is up, and forgets the wait dialog. Installed
// by the job runner through the dialog room's installDialogHooks; the default (also after installDataHooks,
// datahooks.h) does nothing. Any thread may call.
using WaitDialogCloser = void (*)();
WaitDialogCloser setWaitDialogCloser(WaitDialogCloser closer);
void closeWaitDialog();
