#include "rules/uikit/toolkit/HostedContent.h"

#include <map>
#include <string_view>
#include <vector>

#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/uikit/toolkit/VariableTypes.h"

namespace kestrivane::rules {

namespace {

class HostedContentFinder {
 public:
  explicit HostedContentFinder(SyntaxNode root) : variables_(variableTypes(root)) {}

  // `addChild(host)` of a hosting controller.
  bool embedsHost(SyntaxNode call) const {
    std::string_view name = calleeName(call);
    if (name.empty()) name = calleeMemberName(call);
    if (name != "addChild" && name != "addChildViewController") return false;
    SyntaxNode argument = call.firstArgument();
    return argument && hasType(argument.expression(), "UIHostingController");
  }

  // `view = host.view`, `self.view = webView`.
  bool takesHostedView(SyntaxNode sequence) const {
    auto assignment = simpleAssignment(sequence);
    if (!assignment || extractVariableName(assignment->target) != "view") return false;
    SyntaxNode value = unwrapped(assignment->value);
    if (value.is(NodeKind::MemberAccess) && value.memberName() == "view" && value.base()) {
      return hasType(value.base(), "UIHostingController");
    }
    return hasType(value, "WKWebView");
  }

 private:
  static SyntaxNode unwrapped(SyntaxNode expression) {
    while (expression.is(NodeKind::ForceUnwrap) || expression.is(NodeKind::OptionalChaining)) {
      expression = expression.operand();
    }
    return expression;
  }

  bool hasType(SyntaxNode expression, std::string_view type) const {
    expression = unwrapped(expression);
    if (constructedType(expression) == type) return true;
    auto variable = extractVariableName(expression);
    if (!variable) return false;
    auto [first, last] = variables_.equal_range(std::string(*variable));
    for (auto it = first; it != last; ++it) {
      if (it->second == type) return true;
    }
    return false;
  }

  std::multimap<std::string, std::string> variables_;
};

}  // namespace

std::set<std::string> controllersHostingTitledContent(SyntaxNode root) {
  HostedContentFinder finder(root);
  std::set<std::string> hosts;
  for (SyntaxNode node : root.descendants()) {
    const bool hostsContent = (node.is(NodeKind::CallExpr) && finder.embedsHost(node)) ||
                              (node.is(NodeKind::SequenceExpr) && finder.takesHostedView(node));
    if (!hostsContent) continue;
    if (SyntaxNode type = enclosingTypeDeclaration(node)) hosts.emplace(type.name());
  }
  return hosts;
}

}  // namespace kestrivane::rules
