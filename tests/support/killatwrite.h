// The kill point of a child process: the killatwrite library, preloaded into a child (LD_PRELOAD), ends the
// process with _exit(killAtWriteExitCode) at its Nth write to a regular file, before that write lands, as a
// workstation killed there would leave its files. N comes from the environment variable killAtWriteVariable
// (unset, 0 or not a number: never). Writes count in the order they are issued (write, pwrite and pwrite64,
// from any thread); writes to the standard streams, pipes, sockets and terminals do not count. Nothing is
// flushed or synced.
#pragma once

inline constexpr const char* killAtWriteVariable = "KILL_AT_WRITE";
inline constexpr int killAtWriteExitCode = 86;
