/*
 * Decides whether a path lies inside a Swift package below the last "/Packages/" of the path by
 * looking for a Package.swift in each ancestor directory under it. Each directory's answer is kept
 * in `manifests_`, so within one object each directory is looked up on disk at most once.
 */
#include "engine/LocalPackages.h"

#include <filesystem>
#include <system_error>

namespace kestrivane {

bool LocalPackages::contains(std::string_view path) {
  // `rfind` means only the last fragment counts: for "a/Packages/x/Packages/y/f.swift" only
  // directories below the second one are checked.
  const size_t packages = path.rfind(kPackagesFragment);
  if (packages == std::string_view::npos) return false;
  // Every directory from the one right below `Packages/` down to the path's parent.
  for (size_t slash = path.find('/', packages + kPackagesFragment.size());
       slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
    // For "/p/Packages/Kit/Sources/a.swift" this checks "/p/Packages/Kit", then
    // "/p/Packages/Kit/Sources"; the file's own name is never checked, since no slash follows it.
    if (holdsManifest(std::string(path.substr(0, slash)))) return true;
  }
  return false;
}

bool LocalPackages::holdsManifest(const std::string& directory) {
  const auto known = manifests_.find(directory);
  if (known != manifests_.end()) return known->second;
  std::error_code error;
  // A filesystem error leaves `holds` false, and that answer is cached like a plain absence.
  const bool holds = std::filesystem::is_regular_file(directory + "/Package.swift", error);
  manifests_.emplace(directory, holds);
  return holds;
}

}  // namespace kestrivane
