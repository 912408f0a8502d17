// Another workstation for multi-process tests: WorkstationClient starts the workstation child program
// (env WORKSTATION_PROGRAM), sends it one command line at a time and reads its one-line answer. The
// destructor asks the child to quit and waits for it, killing it when it does not end in time.
// Not copyable; one thread at a time. Failures to start or to hear an answer throw std::runtime_error.
//
// The child's file commands (ids name the files it holds open, from 1):
//   open <path> <mode>                -> "ok <id>" | "error <windows error>"   mode: recordOpenFlags below
//   read <id> <offset> <length>       -> "ok <hex bytes read>" (fewer at the end of the file) | "error <code>"
//   write <id> <offset> <hex>         -> "ok" | "error <code>"
//   lock <id> <offset> <length>       -> "ok" | "error <code>"   an exclusive lock, failing at once
//   lockshared <id> <offset> <length> -> "ok" | "error <code>"   a shared lock, failing at once
//   lockwait <id> <offset> <length>   -> "ok" | "error <code>"   an exclusive lock, answered once granted
//   unlock <id> <offset> <length>     -> "ok" | "error <code>"   a lock of either kind
//   close <id>                        -> "ok" | "error <code>"
//   ping                              -> "ok pong"
//   quit                              ends the child (so does the end of its input)
// Its record-engine commands (slots of its own open-file table, taken from 0 on in the order files are opened;
// statuses as numbers; messages go to its standard error):
//   keyfile <path> <record length>    -> "ok <slot>" | "error <status>"   opened read-write as a key file
//   insertkey <slot> <hex key>        -> "ok <status>"                    insertKey
//   deletekey <slot> <hex key>        -> "ok <status>"                    deleteKey
//   fileset <prefix> <company> <file number>...
//                                     -> "ok <slot>..." | "error <status>"
//                                        openFileSet of the files, read-write, without throwing, key files
//                                        checked (the register from AUSER, as the child's environment says)
//   add <slot> <hex record>           -> "ok <status> <record number>"    the bytes into the data file's
//                                                                         record buffer, then recordOp A
//   delete <slot> <record number>     -> "ok <status>"                    recordOp D
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/core/wintypes.h"

namespace testsupport {

// The CFile open flags of the record files' open modes: 0 read, sharing all; 1 read and write, sharing
// all; 2 read and write, others may only read; 3 read and write, exclusive.
UINT recordOpenFlags(int mode);

// Bytes as upper-case hex pairs, and back (throws std::invalid_argument on a bad text).
std::string toHex(const std::string& bytes);
std::string fromHex(const std::string& hex);

class WorkstationClient {
 public:
  // environment: "NAME=value" entries that the child gets beside (or instead of) this process's.
  explicit WorkstationClient(const std::vector<std::string>& environment = {});
  ~WorkstationClient();
  WorkstationClient(const WorkstationClient&) = delete;
  WorkstationClient& operator=(const WorkstationClient&) = delete;

  // Sends one command and answers the child's reply line (without its line end).
  std::string send(const std::string& command);
  // Ends the child at once, as a crash would, and waits for it.
  void kill();
  // Asks the child to quit and waits for it to end (killing it when it does not end in time); answers its
  // wait status (sys/wait.h), also when it had ended before.
  int finish();

  pid_t pid() const { return pid_; }

 private:
  std::string readLine();
  void waitForExit(int graceMilliseconds);

  pid_t pid_ = -1;
  int waitStatus_ = 0;
  int socket_ = -1;
  std::string pending_;  // bytes received after the last answered line
};

}  // namespace testsupport
