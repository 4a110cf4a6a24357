#include "rules/project/ProjectFacts.h"

#include <algorithm>
#include <map>

#include "shared/Fingerprint.h"

namespace kestrivane::rules {

namespace {

std::vector<std::string> splitList(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    if (comma != 0) items.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return items;
}

// Adds to `names` every name that `users` says uses one of them, however indirectly.
void closeOver(std::set<std::string, std::less<>>& names,
               const std::map<std::string, std::vector<std::string>, std::less<>>& users) {
  std::vector<std::string> pending(names.begin(), names.end());
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    const auto found = users.find(name);
    if (found == users.end()) continue;
    for (const std::string& user : found->second) {
      if (names.insert(user).second) pending.push_back(user);
    }
  }
}

// Deep enough for any real hierarchy; stops a cycle of declarations (two types of one name).
constexpr int kMaxSuperclassDepth = 16;

}  // namespace

ProjectFacts ProjectFacts::merge(const std::vector<FileFacts>& files) {
  ProjectFacts table;
  std::map<std::string, std::vector<std::string>, std::less<>> shownBy;    // view -> its makers
  std::map<std::string, std::vector<std::string>, std::less<>> relayedBy;  // name -> its users
  FileFacts all;
  for (const FileFacts& file : files) {
    all.facts.insert(all.facts.end(), file.facts.begin(), file.facts.end());
  }
  all.settle();
  for (const Fact& fact : all.facts) {
    switch (fact.kind) {
      case FactKind::typeDeclared: {
        auto& supertypes = table.supertypes_[fact.name];
        for (std::string& type : splitList(fact.detail)) supertypes.push_back(std::move(type));
        break;
      }
      case FactKind::shownAsScreen:
        table.shown_.insert(fact.name);
        break;
      case FactKind::notAScreen:
        table.embedded_.insert(fact.name);
        break;
      case FactKind::titled:
        table.titled_.insert(fact.name);
        break;
      case FactKind::labelledMember:
        table.labelledMembers_.insert(fact.name);
        break;
      case FactKind::instantiated:
        table.instantiated_.insert(fact.name);
        break;
      case FactKind::labelledInstance:
        table.labelledInstances_.insert(fact.name);
        break;
      case FactKind::previewInstance:
        table.previewInstances_.insert(fact.name);
        break;
      case FactKind::hiddenInstance:
        table.hiddenInstances_.insert(fact.name);
        break;
      case FactKind::motionCheck:
        table.motionChecks_.insert(fact.name);
        break;
      case FactKind::motionRelay:
        relayedBy[fact.detail].push_back(fact.name);
        break;
      case FactKind::announcedView:
        table.announcedViews_.insert(fact.name);
        break;
      case FactKind::titledView:
        table.titledViews_.insert(fact.name);
        break;
      case FactKind::showsView:
        shownBy[fact.detail].push_back(fact.name);
        break;
    }
  }
  // A view that makes a titled view is titled too: follow "made by" back from every titled one.
  closeOver(table.titledViews_, shownBy);
  // An animation made or run through a helper that reads the setting reads it too.
  closeOver(table.motionChecks_, relayedBy);
  table.digest_ = Fingerprint::sha256Hex(all.serialize());
  return table;
}

bool ProjectFacts::receivesTitle(std::string_view type) const {
  std::vector<std::string_view> pending{type};
  for (int depth = 0; depth < kMaxSuperclassDepth && !pending.empty(); ++depth) {
    std::vector<std::string_view> next;
    for (std::string_view name : pending) {
      if (titled_.contains(name)) return true;
      if (auto found = supertypes_.find(name); found != supertypes_.end()) {
        next.insert(next.end(), found->second.begin(), found->second.end());
      }
    }
    pending = std::move(next);
  }
  return false;
}

bool ProjectFacts::inheritsAny(std::string_view type, const NameSet& bases) const {
  std::vector<std::string_view> pending{type};
  for (int depth = 0; depth < kMaxSuperclassDepth && !pending.empty(); ++depth) {
    std::vector<std::string_view> next;
    for (std::string_view name : pending) {
      if (depth > 0 && bases.contains(name)) return true;
      if (auto found = supertypes_.find(name); found != supertypes_.end()) {
        next.insert(next.end(), found->second.begin(), found->second.end());
      }
    }
    pending = std::move(next);
  }
  return false;
}

}  // namespace kestrivane::rules
