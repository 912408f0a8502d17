#include "platform/print/printjob.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/codepage.h"
#include "platform/print/printers.h"
#include "platform/core/lasterror.h"

namespace {

thread_local std::string lastError;

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

struct InfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, InfoFree>;

// The job's IPP options, freed with it.
class Options {
 public:
  explicit Options(const platform::print::JobOptions& job) {
    add("copies", std::to_string(job.copies < 1 ? 1 : job.copies));
    if (job.copies > 1) {
      add("multiple-document-handling",
          job.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    }
    if (!job.pageRanges.empty()) add("page-ranges", job.pageRanges);
  }
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  ~Options() { cupsFreeOptions(count_, options_); }
  int count() const { return count_; }
  cups_option_t* options() const { return options_; }

 private:
  void add(const char* name, const std::string& value) {
    count_ = cupsAddOption(name, value.c_str(), count_, &options_);
  }
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

BOOL fail(DWORD error) {
  lastError = cupsLastErrorString() != nullptr ? cupsLastErrorString() : "";
  SetLastError(error);
  return FALSE;
}

// The Win32 error for CUPS's last status.
DWORD refusal() {
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_DEVICE:
    case IPP_STATUS_ERROR_TIMEOUT:
      return ERROR_NOT_READY;
    case IPP_STATUS_ERROR_NOT_FOUND:
      return ERROR_INVALID_PRINTER_NAME;
    default:
      return ERROR_PRINT_CANCELLED;
  }
}

bool sendDocument(http_t* http, int document) {
  return platform::print::forEachChunk(document, [http](const char* data, std::size_t size) {
    return cupsWriteRequestData(http, data, size) == HTTP_STATUS_CONTINUE;
  });
}

// A printer busy with another job is asked again once a second for this long.
constexpr auto kBusyWait = std::chrono::seconds(60);

bool createJob(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const std::string& name, const Options& options,
               int* jobId) {
  const auto giveUp = std::chrono::steady_clock::now() + kBusyWait;
  for (;;) {
    const ipp_status_t status =
        cupsCreateDestJob(http, dest, info, jobId, name.c_str(), options.count(), options.options());
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return true;
    if (status != IPP_STATUS_ERROR_BUSY || std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}

// Creates the job on the destination, sends the document and closes it.
BOOL submit(cups_dest_t* dest, unsigned flags, int document, const std::string& title,
            const platform::print::JobOptions& job) {
  Http http(cupsConnectDest(dest, flags, 30000, nullptr, nullptr, 0, nullptr, nullptr));
  // A connection that failed may still answer an http_t, without a socket.
  if (!http || httpGetFd(http.get()) < 0) return fail(ERROR_NOT_READY);
  DestInfo info(cupsCopyDestInfo(http.get(), dest));
  const std::string name = platform::cp1252ToUtf8(title);
  const Options options(job);
  int jobId = 0;
  if (!createJob(http.get(), dest, info.get(), name, options, &jobId)) return fail(refusal());
  if (cupsStartDestDocument(http.get(), dest, info.get(), jobId, name.c_str(), job.format.c_str(), 0, nullptr, 1) !=
      HTTP_STATUS_CONTINUE) {
    return fail(refusal());
  }
  const bool sent = sendDocument(http.get(), document);
  const ipp_status_t finished = cupsFinishDestDocument(http.get(), dest, info.get());
  if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
    cupsCancelDestJob(http.get(), dest, jobId);
    return fail(ERROR_PRINT_CANCELLED);
  }
  lastError.clear();
  return TRUE;
}

BOOL submitByUri(const std::string& uri, unsigned flags, int document, const std::string& title,
                 const platform::print::JobOptions& job) {
  Dest dest(cupsGetDestWithURI(nullptr, uri.c_str()));
  if (!dest) return fail(ERROR_INVALID_PRINTER_NAME);
  return submit(dest.get(), flags, document, title, job);
}

struct Share {
  std::string host;
  std::string queue;
};

// "\\host\queue" or "//host/queue".
std::optional<Share> parseShare(const std::string& share) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (share.size() < 5 || !separator(share[0]) || !separator(share[1])) return std::nullopt;
  const std::size_t split = share.find_first_of("\\/", 2);
  if (split == std::string::npos || split == 2 || split + 1 >= share.size()) return std::nullopt;
  Share parsed{share.substr(2, split - 2), share.substr(split + 1)};
  if (parsed.queue.find_first_of("\\/") != std::string::npos) return std::nullopt;
  return parsed;
}

}  // namespace

namespace platform::print {

BOOL submitToQueue(const std::string& queue, int document, const std::string& title, const JobOptions& options) {
  const std::size_t slash = queue.find('/');
  const std::string name = queue.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : queue.substr(slash + 1);
  Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!dest) return fail(ERROR_INVALID_PRINTER_NAME);
  return submit(dest.get(), CUPS_DEST_FLAGS_NONE, document, title, options);
}

BOOL submitToHostQueue(const std::string& host, const std::string& queue, int document, const std::string& title,
                       const JobOptions& options) {
  char uri[1024];
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, host.c_str(), ippPort(), "/printers/%s",
                       queue.c_str()) != HTTP_URI_STATUS_OK) {
    return fail(ERROR_INVALID_PRINTER_NAME);
  }
  return submitByUri(uri, CUPS_DEST_FLAGS_NONE, document, title, options);
}

BOOL submitToPrinterUri(const std::string& uri, int document, const std::string& title, const JobOptions& options) {
  return submitByUri(uri, CUPS_DEST_FLAGS_DEVICE, document, title, options);
}

BOOL submitRawToShare(const std::string& share, const std::string& path, const std::string& title) {
  const auto parsed = parseShare(share);
  if (!parsed) return fail(ERROR_INVALID_PRINTER_NAME);
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    SetLastError(windowsErrorFromErrno(errno, path.c_str()));
    return FALSE;
  }
  JobOptions options;
  options.format = kFormatRaw;
  const BOOL sent = submitToHostQueue(parsed->host, parsed->queue, file, title, options);
  const DWORD error = GetLastError();
  ::close(file);
  SetLastError(error);
  return sent;
}

std::string lastJobError() { return lastError; }

bool forEachChunk(int from, const std::function<bool(const char*, std::size_t)>& take) {
  if (::lseek(from, 0, SEEK_SET) < 0) {
    SetLastError(windowsErrorFromErrno(errno));
    return false;
  }
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      SetLastError(ERROR_READ_FAULT);
      return false;
    }
    if (got == 0) return true;
    if (!take(buffer.data(), static_cast<std::size_t>(got))) return false;
  }
}

bool writeAll(int to, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t put = ::write(to, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      SetLastError(windowsErrorFromErrno(errno));
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool copyFileData(int from, int to) {
  return forEachChunk(from, [to](const char* data, std::size_t size) { return writeAll(to, data, size); });
}

}  // namespace platform::print
