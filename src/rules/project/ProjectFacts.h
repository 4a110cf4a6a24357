#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rules/project/FileFacts.h"

namespace kestrivane::rules {

// The facts of every file of a project, merged: read-only once made, shared by the file
// tasks of precise mode. Questions about a type look through the project's own superclasses.
class ProjectFacts {
 public:
  ProjectFacts() = default;
  // The files' facts in any order give the same table.
  static ProjectFacts merge(const std::vector<FileFacts>& files);

  // SHA-256 of the table's content: findings that read the table are valid while it holds.
  const std::string& digest() const { return digest_; }

  // The project shows a controller of exactly this type as a screen: pushed, presented, a
  // navigation, tab or window root.
  bool isShownAsScreen(std::string_view type) const { return has(shown_, type); }
  // A controller of this type is a child, a page, search results or a popover somewhere.
  bool isEmbedded(std::string_view type) const { return has(embedded_, type); }
  // A title reaches controllers of this type, or of one of its project superclasses.
  bool receivesTitle(std::string_view type) const;
  // The type inherits, through the project's classes, one of `bases` (bare names).
  bool inheritsAny(std::string_view type, const std::set<std::string, std::less<>>& bases) const;
  // Some value's property of this name is given a label, element state or traits.
  bool isMemberLabelled(std::string_view member) const { return has(labelledMembers_, member); }
  // `type(...)` is called somewhere outside preview code (`false` for types the project never
  // makes).
  bool isInstantiated(std::string_view type) const { return has(instantiated_, type); }
  // Only preview code makes this type (a view that exists to be previewed): it never ships.
  bool isMadeOnlyInPreviews(std::string_view type) const {
    return has(previewInstances_, type) && !has(instantiated_, type) &&
           !has(hiddenInstances_, type) && !has(labelledInstances_, type);
  }
  // The project's own functions and properties that read the Reduce Motion setting
  // (`var animationsAllowed: Bool { !UIAccessibility.isReduceMotionEnabled }`).
  const std::set<std::string, std::less<>>& motionCheckHelpers() const { return motionChecks_; }
  // Every place that makes `type(...)` hides it from VoiceOver (and there is at least one).
  bool isAlwaysHidden(std::string_view type) const {
    return has(hiddenInstances_, type) && !has(instantiated_, type) &&
           !has(labelledInstances_, type);
  }
  // Every place that makes `type(...)` gives it an accessibility label (and there is one).
  bool isAlwaysLabelled(std::string_view type) const {
    return has(labelledInstances_, type) && !has(instantiated_, type) &&
           !has(hiddenInstances_, type);
  }
  // The project declares a class or struct of this name.
  bool declaresType(std::string_view type) const { return supertypes_.contains(type); }
  // This view type titles the screen it is on, itself or through a view it makes (however
  // deep). A controller's title does not count: it does not reach a SwiftUI bar.
  bool titlesItsScreen(std::string_view viewType) const { return has(titledViews_, viewType); }
  // The body of this view type announces a button or link to VoiceOver.
  bool isAnnouncedView(std::string_view type) const { return has(announcedViews_, type); }

 private:
  using NameSet = std::set<std::string, std::less<>>;
  static bool has(const NameSet& names, std::string_view name) { return names.contains(name); }

  NameSet shown_;
  NameSet embedded_;
  NameSet titled_;
  NameSet labelledMembers_;
  NameSet instantiated_;
  NameSet hiddenInstances_;
  NameSet previewInstances_;
  NameSet labelledInstances_;
  NameSet motionChecks_;
  NameSet announcedViews_;
  NameSet titledViews_;
  std::map<std::string, std::vector<std::string>, std::less<>> supertypes_;
  std::string digest_;
};

}  // namespace kestrivane::rules
