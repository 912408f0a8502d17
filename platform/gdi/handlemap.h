// Internal to platform/gdi: the calling thread's maps from handles to the MFC objects of CDC and CGdiObject,
// as MFC keeps them. Attached objects are permanent (the owner deletes them); FromHandle makes temporary ones for
// handles with no object, which live until DeleteTempMap (the message loop's idle time) or thread exit.
// Object needs Detach(), which lets go of the handle without deleting it.
// Only the platform/gdi sources include this header.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

namespace platform::gdi {

template <class Object, class Handle>
class HandleMap {
 public:
  // The calling thread's map.
  static HandleMap& current() {
    thread_local HandleMap map;
    return map;
  }

  void attach(Handle handle, Object* object) { permanent_[handle] = object; }
  void detach(Handle handle, const Object* object) {
    auto found = permanent_.find(handle);
    if (found != permanent_.end() && found->second == object) permanent_.erase(found);
  }
  // The permanent object of a handle, else a temporary one made by `make`; null for a null handle.
  Object* fromHandle(Handle handle, const std::function<std::unique_ptr<Object>(Handle)>& make) {
    if (handle == nullptr) return nullptr;
    if (auto found = permanent_.find(handle); found != permanent_.end()) return found->second;
    auto& slot = temporary_[handle];
    if (!slot) slot = make(handle);
    return slot.get();
  }
  // Deletes the temporary objects, each detached from its handle first (the handle stays).
  void deleteTemporary() {
    auto objects = std::move(temporary_);
    temporary_.clear();
    for (auto& entry : objects) entry.second->Detach();
  }

  HandleMap() = default;
  HandleMap(const HandleMap&) = delete;
  HandleMap& operator=(const HandleMap&) = delete;
  ~HandleMap() { deleteTemporary(); }

 private:
  std::unordered_map<Handle, Object*> permanent_;
  std::unordered_map<Handle, std::unique_ptr<Object>> temporary_;
};

}  // namespace platform::gdi
