// Finding and opening a program's print-layout file: the company's own file
// "<AUSER><modulePrefix><companyCode>PL.DAT", or, when that does not exist (FS_NOT_FOUND), the module's
// default "<AFILES><modulePrefix>00PL.DAT". Opened read-only with sharing allowed (open mode 0), its slot's
// record length set to the layout records' 36 bytes. Shows nothing. Any thread (the configuration answer is copied at
// once).
#pragma once

#include <cstdint>
#include <string>

#include "brimla/data/filestatus.h"

// What an opening found: the status of the last open tried, its path, whether that was the company's file,
// and the slot (-1 unless the status is 0).
struct LayoutFileOpening {
  FileStatus status = FS_NOT_FOUND;
  std::int16_t slot = -1;
  std::string path;
  bool companyFile = false;

  // The file name of path, without its folder.
  std::string fileName() const;
};

std::string companyLayoutPath();
std::string defaultLayoutPath();

LayoutFileOpening openLayoutFile();

// Closes a slot this code opened, once; a slot of -1 is left alone.
class LayoutFileCloser {
 public:
  explicit LayoutFileCloser(std::int16_t slot) : slot_(slot) {}
  ~LayoutFileCloser();
  LayoutFileCloser(const LayoutFileCloser&) = delete;
  LayoutFileCloser& operator=(const LayoutFileCloser&) = delete;
  void close();

 private:
  std::int16_t slot_;
};
