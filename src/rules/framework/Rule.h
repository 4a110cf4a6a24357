#pragma once

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/framework/RuleContext.h"
#include "rules/framework/WCAGReference.h"
#include "shared/Finding.h"
#include "syntax/SyntaxTree.h"

namespace kestrivane {

namespace rules {
class ProjectFacts;  // rules/project/ProjectFacts.h
}

using syntax::NodeKind;
using syntax::SyntaxNode;

// Type-level metadata of a rule, readable without making an instance.
struct RuleInfo {
  std::string id;
  std::string name;
  std::string description;
  Severity severity;
  IssueCategory category;
  Framework framework;
  int version = 1;
  std::vector<const WCAGReference*> wcagReferences;
};

// The node kinds a rule wants to see; the shared walk hands it only those.
class NodeKindSet {
 public:
  NodeKindSet() = default;
  NodeKindSet(std::initializer_list<NodeKind> kinds) {
    for (auto kind : kinds) bits_.set(static_cast<size_t>(kind));
  }
  bool contains(NodeKind kind) const { return bits_.test(static_cast<size_t>(kind)); }
  NodeKindSet& operator|=(const NodeKindSet& other) {
    bits_ |= other.bits_;
    return *this;
  }

 private:
  std::bitset<256> bits_;
};

// Precise mode: whether a finding holds once the project table is known. It is answered from
// what the rule copied out of the file (names, never nodes): the tree may be gone by then.
using ProjectCondition = std::function<bool(const rules::ProjectFacts&)>;

// One check. An instance sees exactly one file: begin(), then visit/visitPost for every node
// of an interesting kind in source order (visitPost of the source file node comes last),
// then takeFindings(). Rules never fail and keep all per-file state in the instance.
class Rule {
 public:
  virtual ~Rule() = default;

  virtual const RuleInfo& info() const = 0;
  // Asked once per file, after begin(): a rule may want nothing from a file that cannot
  // concern it.
  virtual NodeKindSet interests() const = 0;

  void begin(const RuleContext& context, SyntaxNode root) {
    context_ = &context;
    root_ = root;
  }
  virtual void visit(SyntaxNode node) { (void)node; }
  virtual void visitPost(SyntaxNode node) { (void)node; }
  std::vector<Finding> takeFindings() { return std::move(findings_); }
  // The conditions of the findings takeFindings() hands over, by finding; empty when none has
  // one (a condition waits only while the table is still to come).
  std::vector<ProjectCondition> takeConditions() { return std::move(conditions_); }

  // Runs this rule alone over one file.
  std::vector<Finding> analyze(SyntaxNode root, const RuleContext& context);

 protected:
  const RuleContext& context() const { return *context_; }
  SyntaxNode root() const { return root_; }
  void report(Finding finding);
  // Reports `finding` when `holds` says so of the project table (at once when there is no
  // table). While the table is still to come the finding waits with its condition, so a
  // question that only names things of the file spares the file a second walk.
  void reportIf(Finding finding, ProjectCondition holds);

 private:
  const RuleContext* context_ = nullptr;
  SyntaxNode root_;
  std::vector<Finding> findings_;
  std::vector<ProjectCondition> conditions_;  // empty, or one per finding
};

// A rule type: its metadata and its constructors.
// Plain rules: `static const RuleInfo& staticInfo()` and a default constructor.
// Configurable rules also declare `struct Options` with `static Options fromJson(const
// nlohmann::json&)` (missing keys keep defaults) and `nlohmann::json toJson() const`,
// `static Options defaultOptions()` and a constructor taking Options.
struct RuleType {
  const RuleInfo& (*info)();
  std::unique_ptr<Rule> (*create)();
  // Null for plain rules; for configurable rules builds an instance from JSON options.
  std::unique_ptr<Rule> (*createWithOptions)(const nlohmann::json& options) = nullptr;
  // Null for plain rules; the default options as JSON.
  nlohmann::json (*defaultOptionsJson)() = nullptr;

  template <typename T>
  static RuleType of();
};

template <typename T>
concept ConfigurableRuleType = requires {
  typename T::Options;
};

}  // namespace kestrivane

#include "rules/framework/RuleTypeImpl.h"
