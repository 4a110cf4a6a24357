#include "rules/uikit/UIKitTouchTargetSizeRule.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/toolkit/TouchTargetSupport.h"

namespace kestrivane::rules {

UIKitTouchTargetSizeRule::Options UIKitTouchTargetSizeRule::Options::fromJson(
    const nlohmann::json& json) {
  Options options;
  options.minSize = minSizeFromJson(json, options.minSize);
  return options;
}

nlohmann::json UIKitTouchTargetSizeRule::Options::toJson() const {
  return nlohmann::json{{"minSize", minSize}};
}

UIKitTouchTargetSizeRule::Options UIKitTouchTargetSizeRule::defaultOptions() {
  return Options{.minSize = kDefaultTouchTargetMinSize};
}

UIKitTouchTargetSizeRule::UIKitTouchTargetSizeRule(Options options) : options_(options) {}

const RuleInfo& UIKitTouchTargetSizeRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.TOUCH_TARGET_SIZE",
      .name = "UIKit Touch Target Too Small",
      .description = "Touch targets should be at least 44x44 points for accessibility",
      .severity = Severity::minor,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::targetSize(), &WCAGReferences::targetSizeMinimum()},
  };
  return info;
}

void UIKitTouchTargetSizeRule::visit(SyntaxNode node) {
  if (node.is(NodeKind::VariableDecl)) {
    visitDeclaration(node);
  } else if (node.is(NodeKind::SequenceExpr)) {
    visitAssignment(node);
  }
}

void UIKitTouchTargetSizeRule::visitDeclaration(SyntaxNode declaration) {
  for (SyntaxNode binding : declaration.bindings()) {
    SyntaxNode pattern = binding.pattern();
    if (!pattern.is(NodeKind::IdentifierPattern)) continue;
    std::string name(pattern.name());
    // Any annotation mentioning UIButton counts: `UIButton!`, `UIButton?`, `[UIButton]`.
    SyntaxNode annotation = binding.typeAnnotation();
    if (annotation && annotation.typeText().find("UIButton") != std::string_view::npos) {
      buttonVariables_.insert(name);
    }
    SyntaxNode value = binding.initializerValue();
    if (value.is(NodeKind::CallExpr)) {
      SyntaxNode callee = value.calledExpression();
      if (callee.is(NodeKind::DeclRef) && callee.baseName() == "UIButton") {
        buttonVariables_.insert(name);
      }
    }
  }
}

void UIKitTouchTargetSizeRule::visitAssignment(SyntaxNode sequence) {
  auto assignment = simpleAssignment(sequence);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  if (assignment->target.memberName() != "frame") return;
  SyntaxNode base = assignment->target.base();
  if (!base) return;
  auto variable = extractVariableName(base);
  if (!variable) return;
  std::string name(*variable);
  // Only buttons declared earlier in the file are known here.
  if (!buttonVariables_.contains(name)) return;
  SyntaxNode value = assignment->value;
  if (!value.is(NodeKind::CallExpr)) return;

  // The callee is not checked: any call with width/height arguments gives the size.
  ButtonFrame frame{};
  for (SyntaxNode argument : value.arguments()) {
    if (!argument.hasLabel()) continue;
    if (argument.label() == "width") {
      frame.width = literalDimension(argument.expression());
    } else if (argument.label() == "height") {
      frame.height = literalDimension(argument.expression());
    }
  }
  auto position = sequence.tree().position(sequence.start());
  frame.line = position.line;
  frame.column = position.column;
  buttonFrames_.insert_or_assign(name, frame);
}

void UIKitTouchTargetSizeRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile)) return;
  const int64_t minSize = options_.minSize;
  std::vector<const std::pair<const std::string, ButtonFrame>*> entries;
  for (const auto& entry : buttonFrames_) {
    const ButtonFrame& frame = entry.second;
    if ((frame.width && *frame.width < minSize) || (frame.height && *frame.height < minSize)) {
      entries.push_back(&entry);
    }
  }
  // Report in source order (then by name) so that runs over one file agree.
  std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
    return std::tie(a->second.line, a->second.column, a->first) <
           std::tie(b->second.line, b->second.column, b->first);
  });
  for (const auto* entry : entries) emitFinding(entry->first, entry->second);
}

void UIKitTouchTargetSizeRule::emitFinding(const std::string& name, const ButtonFrame& frame) {
  const std::string size = sizeText(frame.width, frame.height);
  const std::string m = std::to_string(options_.minSize);
  Location location = fixedWidthLocation(context().filePath(), frame.line, frame.column);
  report(makeFindingAt(
      staticInfo(), location, name + ".frame size",
      FindingText{
          .title = "UIButton touch target too small",
          .description = "'" + name + "' has frame size (" + size +
                         ") below the recommended minimum of " + m + "x" + m +
                         " points. This may be difficult for users with motor impairments to "
                         "tap.",
          .severity = Severity::minor,
          .confidence = 0.8,
          .category = IssueCategory::semantics,
          .framework = Framework::uikit,
          .summary = "UIButton " + size + " < " + m + "pt minimum",
          .suggestion = "Increase button size to at least " + m + "x" + m + " points",
          .patch = name + ".frame = CGRect(x: 0, y: 0, width: " + m + ", height: " + m + ")",
          .references = {appleReference(
              "Apple HIG - Touch Targets",
              "/design/human-interface-guidelines/accessibility#Touch-targets")},
      },
      // The snippet is a short made-up text, quoted whole.
      std::numeric_limits<size_t>::max()));
}

}  // namespace kestrivane::rules
