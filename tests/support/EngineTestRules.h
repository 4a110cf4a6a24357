#pragma once

// Small rules for exercising the engine without the real rule catalogue.

#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/framework/Rule.h"
#include "rules/project/ProjectFacts.h"

namespace kestrivane::testing {

inline FindingText testText(std::string title, Severity severity) {
  return FindingText{
      std::move(title),   "description", severity,     0.9,          IssueCategory::semantics,
      Framework::swiftui, "summary",     "suggestion", std::nullopt, {}};
}

// Reports every call expression, on entry.
class CallRule : public Rule {
 public:
  static const RuleInfo& staticInfo() {
    static const RuleInfo info{"A11Y.TEST.CALL",
                               "Call",
                               "Reports calls",
                               Severity::major,
                               IssueCategory::semantics,
                               Framework::swiftui,
                               1,
                               {}};
    return info;
  }
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override {
    report(makeNodeFinding(info(), context(), node, testText("Call", Severity::major)));
  }
};

// Keeps per-file state: reports each string literal after its subtree, with the number of
// declaration references seen so far, and the source file node last.
class StatefulRule : public Rule {
 public:
  static const RuleInfo& staticInfo() {
    static const RuleInfo info{"A11Y.TEST.STATEFUL",
                               "Stateful",
                               "Counts references",
                               Severity::minor,
                               IssueCategory::semantics,
                               Framework::uikit,
                               1,
                               {}};
    return info;
  }
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override {
    return {NodeKind::DeclRef, NodeKind::StringLiteral, NodeKind::SourceFile};
  }
  void visit(SyntaxNode node) override {
    if (node.is(NodeKind::DeclRef)) ++references_;
  }
  void visitPost(SyntaxNode node) override {
    if (node.is(NodeKind::DeclRef)) return;
    report(makeNodeFinding(info(), context(), node,
                           testText("refs " + std::to_string(references_), Severity::minor)));
  }

 private:
  int references_ = 0;
};

// Asks for the project table at every call and reports the call whether or not there is
// one: its findings count as depending on the table.
class AskingRule : public Rule {
 public:
  static const RuleInfo& staticInfo() {
    static const RuleInfo info{"A11Y.TEST.ASKING",
                               "Asking",
                               "Reads the project table",
                               Severity::minor,
                               IssueCategory::semantics,
                               Framework::swiftui,
                               1,
                               {}};
    return info;
  }
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override {
    (void)context().projectFacts();
    report(makeNodeFinding(info(), context(), node, testText("Asking", Severity::minor)));
  }
};

// Reports every call, unless the project table declares a type of the callee's name: the
// question names only what the rule copied out of the file, so it may wait for the table.
class ConditionalRule : public Rule {
 public:
  static const RuleInfo& staticInfo() {
    static const RuleInfo info{"A11Y.TEST.CONDITIONAL",
                               "Conditional",
                               "Reports calls of undeclared types",
                               Severity::minor,
                               IssueCategory::semantics,
                               Framework::swiftui,
                               1,
                               {}};
    return info;
  }
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {NodeKind::CallExpr}; }
  void visit(SyntaxNode node) override {
    reportIf(makeNodeFinding(info(), context(), node, testText("Conditional", Severity::minor)),
             [callee = std::string(node.calledExpression().trimmedText())](
                 const rules::ProjectFacts& facts) { return !facts.declaresType(callee); });
  }
};

// Reports nothing.
class QuietRule : public Rule {
 public:
  static const RuleInfo& staticInfo() {
    static const RuleInfo info{"A11Y.TEST.QUIET",
                               "Quiet",
                               "Reports nothing",
                               Severity::info,
                               IssueCategory::semantics,
                               Framework::swiftui,
                               1,
                               {}};
    return info;
  }
  const RuleInfo& info() const override { return staticInfo(); }
  NodeKindSet interests() const override { return {}; }
};

}  // namespace kestrivane::testing
