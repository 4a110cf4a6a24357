#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrivane {

// The app's own Swift packages, kept in a `Packages/` directory of the project: a directory
// below `Packages/` (at any depth) that holds a `Package.swift` manifest. Dependency
// checkouts live elsewhere (`SourcePackages/`, `.build/`, `Pods/`, `Carthage/`).
// Remembers what it found on disk: one object serves one walk, on one thread.
class LocalPackages {
 public:
  // The path fragment of the directory that holds them.
  static constexpr std::string_view kPackagesFragment = "/Packages/";

  // True when `path` lies in such a package below the last `Packages/` of the path.
  bool contains(std::string_view path);

 private:
  bool holdsManifest(const std::string& directory);

  std::unordered_map<std::string, bool> manifests_;  // directory -> holds Package.swift
};

}  // namespace kestrivane
