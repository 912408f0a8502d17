// The framework's exceptions: thrown by value, each carrying a signed 32-bit status. Catch JEXexcept to catch
// any of them (a module's main dialog does so during its initialisation).
#pragma once

#include <cstdint>

class JEXexcept {
 public:
  explicit JEXexcept(std::int32_t status) : status_(status) {}
  virtual ~JEXexcept() = default;
  std::int32_t status() const { return status_; }

 private:
  std::int32_t status_;
};
