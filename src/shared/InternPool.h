#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace kestrivane {

// Keeps one shared, immutable copy of each distinct value handed to it. Findings repeat their
// rule's texts (title, description, fix) thousands of times in a run; holding them once keeps
// memory and allocation proportional to the distinct texts, not to the findings. Safe to use
// from several threads. Values stay for the life of the process.
template <typename T, typename Hash>
class InternPool {
 public:
  std::shared_ptr<const T> intern(T value) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(value); it != values_.end()) return *it;
    return *values_.insert(std::make_shared<const T>(std::move(value))).first;
  }

 private:
  struct ByValueHash {
    using is_transparent = void;
    size_t operator()(const T& value) const { return Hash{}(value); }
    size_t operator()(const std::shared_ptr<const T>& value) const { return Hash{}(*value); }
  };
  struct ByValueEqual {
    using is_transparent = void;
    bool operator()(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) const {
      return *a == *b;
    }
    bool operator()(const T& a, const std::shared_ptr<const T>& b) const { return a == *b; }
    bool operator()(const std::shared_ptr<const T>& a, const T& b) const { return *a == b; }
  };

  std::mutex mutex_;
  std::unordered_set<std::shared_ptr<const T>, ByValueHash, ByValueEqual> values_;
};

}  // namespace kestrivane
