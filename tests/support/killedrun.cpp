/*
 * Replays a list of commands in fresh child processes, each ended one file write later than the
 * last, and collects the files left behind. A run sends commands until the child stops answering,
 * then reads the folder once the child has ended. The folder is captured once and restored before
 * each run, so all runs start from the same files and a visitor may change them freely.
 */
#include "tests/support/killedrun.h"

#include <link.h>
#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/killatwrite.h"
#include "tests/support/tempdir.h"
#include "tests/support/workstationclient.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// The path of the AddressSanitizer runtime this process runs with, or empty.
std::string sanitizerRuntime() {
  std::string found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* result) {
        const std::string name = info->dlpi_name == nullptr ? "" : info->dlpi_name;
        if (fs::path(name).filename().string().starts_with("libasan.so")) {
          *static_cast<std::string*>(result) = name;
          // A nonzero result ends the iteration at the first match.
          return 1;
        }
        return 0;
      },
      &found);
  return found;
}

std::vector<std::string> killPointEnvironment(int killAtWrite) {
  const std::string runtime = sanitizerRuntime();
  std::string preload = runtime.empty() ? KILLATWRITE_LIBRARY_PATH : runtime + ":" + KILLATWRITE_LIBRARY_PATH;
  return {"LD_PRELOAD=" + preload, std::string(killAtWriteVariable) + "=" + std::to_string(killAtWrite)};
}

}  // namespace

FolderState readFolder(const std::string& folder) {
  FolderState files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readFile(entry.path().string());
  }
  return files;
}

void restoreFolder(const std::string& folder, const FolderState& files) {
  // Collected first and removed afterwards, because deleting during the iteration leaves it
  // unspecified what the iterator still sees.
  std::vector<fs::path> strangers;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && files.count(fs::relative(entry.path(), folder).string()) == 0) {
      strangers.push_back(entry.path());
    }
  }
  for (const fs::path& stranger : strangers) fs::remove(stranger);
  for (const auto& [name, bytes] : files) {
    const fs::path path = fs::path(folder) / name;
    // The run may have removed a subfolder. Subfolders it added stay, as only regular files are
    // compared.
    fs::create_directories(path.parent_path());
    writeFile(path.string(), bytes);
  }
}

KilledRun runWithKillPoint(const std::vector<std::string>& commands, int killAtWrite, const std::string& folder) {
  KilledRun run;
  int status = 0;
  {
    WorkstationClient child(killPointEnvironment(killAtWrite));
    try {
      for (const std::string& command : commands) run.answers.push_back(child.send(command));
    } catch (const std::runtime_error&) {
      // the child ended before it answered; its status tells how
    }
    status = child.finish();
  }
  // The special exit code separates the kill point from a crash. A signal, another code, or exit 0
  // with answers missing counts as neither outcome and throws.
  run.killed = WIFEXITED(status) && WEXITSTATUS(status) == killAtWriteExitCode;
  const bool quit = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.answers.size() == commands.size();
  if (!run.killed && !quit) {
    throw std::runtime_error("the workstation ended after " + std::to_string(run.answers.size()) +
                             " commands with wait status " + std::to_string(status));
  }
  run.files = readFolder(folder);
  return run;
}

int forEachKillPoint(const std::vector<std::string>& commands, const std::string& folder,
                     const std::function<void(int killAtWrite, const KilledRun& run)>& visit) {
  const FolderState before = readFolder(folder);
  for (int killAtWrite = 1; killAtWrite <= maxKillPoints; ++killAtWrite) {
    restoreFolder(folder, before);
    const KilledRun run = runWithKillPoint(commands, killAtWrite, folder);
    visit(killAtWrite, run);
    // Commands that make 3 writes are killed in runs 1, 2 and 3; run 4 finishes and the answer is
    // 3.
    if (!run.killed) return killAtWrite - 1;
  }
  // Reached when run 1000 is still killed, so 999 writes is the most the commands may make.
  throw std::runtime_error("the commands still write after " + std::to_string(maxKillPoints) + " kill points");
}

}  // namespace testsupport
