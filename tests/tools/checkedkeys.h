// The keys of a key file as the B-tree checker reads them, for expectations that read like a listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testkeys {

// Each key as its segments, "@" and its record number, in key order; a file the checker finds a fault in
// answers the fault's text alone.
std::vector<std::string> keysOf(std::string_view keyFileBytes);

}  // namespace testkeys
