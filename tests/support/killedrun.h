// Runs the workstation child with a kill point (killatwrite.h) and answers what it left in a folder: the
// files a workstation killed in the middle of an operation leaves behind, for tests of what the next session
// makes of them.
//
// The child gets the killatwrite library preloaded (behind the sanitizer runtime when this process has one,
// which must come first) and ends at its Nth write to a regular file, before that write lands. The commands
// are the workstation child's (workstationclient.h), sent one after the other; the folder is whatever folder
// the commands' files live in.
// One thread at a time; a child that cannot be started, or that ends other than at its kill point or by
// quitting, throws std::runtime_error.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The regular files below a folder, by their path relative to it, with their bytes.
using FolderState = std::map<std::string, std::string>;

FolderState readFolder(const std::string& folder);
// Makes the folder hold exactly these files: each written back, every other regular file below it removed.
void restoreFolder(const std::string& folder, const FolderState& files);

struct KilledRun {
  bool killed = false;               // the child ended at its kill point
  std::vector<std::string> answers;  // the answers to the commands it finished, in order
  FolderState files;                 // the folder after the child ended
};

// Runs the commands in a fresh child that ends at its killAtWrite-th write (1: before its first; 0: never).
KilledRun runWithKillPoint(const std::vector<std::string>& commands, int killAtWrite, const std::string& folder);

// Runs the commands once per kill point, each run from the folder as it is at the call: killed at write 1,
// then 2, and so on, until a run ends without reaching its kill point. visit sees every run with its kill
// point, the last (finished) one included; the folder is left as that run left it. Answers the number of
// writes the finished run made. Throws std::runtime_error beyond maxKillPoints.
inline constexpr int maxKillPoints = 1000;
int forEachKillPoint(const std::vector<std::string>& commands, const std::string& folder,
                     const std::function<void(int killAtWrite, const KilledRun& run)>& visit);

}  // namespace testsupport
