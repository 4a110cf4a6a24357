#include "rules/uikit/UIKitImageDecorativeRule.h"

#include <string_view>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/project/ProjectFacts.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/uikit/toolkit/SetupClosure.h"
#include "rules/words/ControlNames.h"

namespace kestrivane::rules {

namespace {

// The file shows text too (a label, a text view, a title): a picture loaded beside it, such
// as a thumbnail or an avatar in a cell, illustrates what the text names.
bool showsText(std::string_view source) {
  for (std::string_view marker :
       {"UILabel", "UITextView", ".text =", "attributedText", "setTitle"}) {
    if (source.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

const RuleInfo& UIKitImageDecorativeRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.IMAGE_DECORATIVE",
      .name = "UIImageView Missing Accessibility Configuration",
      .description =
          "UIImageView should have an accessibility label or be marked as not an "
          "accessibility element",
      .severity = Severity::major,
      .category = IssueCategory::semantics,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::nonTextContent()},
  };
  return info;
}

void UIKitImageDecorativeRule::visit(SyntaxNode node) {
  if (node.is(NodeKind::VariableDecl)) {
    if (context().precise()) linkSetupClosures(node);
    const auto owned = ownedLocals_.find(node.fullStart());
    for (const std::string_view name : variablesOfType(node, "UIImageView")) {
      if (owned != ownedLocals_.end() && owned->second == name) continue;
      std::string key(name);
      imageViews_.insert(key);
      imageViewDeclarations_[std::move(key)] = placeOf(node);
    }
  } else if (const auto configuration = configurationOf(node)) {
    record(*configuration);
  }
}

// Precise mode: a property set up by a closure that builds an image view in a local and
// returns it is one image view. A typed property is reported and its local is not; what the
// closure does to the local configures the property. An untyped property leaves the local
// reported, and what the file does to the property configures it.
void UIKitImageDecorativeRule::linkSetupClosures(SyntaxNode declaration) {
  const std::vector<std::string_view> typed = variablesOfType(declaration, "UIImageView");
  for (const SyntaxNode binding : declaration.bindings()) {
    const SyntaxNode pattern = binding.pattern();
    if (!pattern.is(NodeKind::IdentifierPattern)) continue;
    const auto local = setupClosureLocalOf(binding);
    if (!local || !containsWord(variablesOfType(local->declaration, "UIImageView"), local->name)) {
      continue;
    }
    const std::string property(pattern.name());
    if (!containsWord(typed, pattern.name())) {
      aliases_[std::string(local->name)] = property;
      continue;
    }
    ownedLocals_[local->declaration.fullStart()] = std::string(local->name);
    for (const SyntaxNode node : local->closure.descendants()) {
      const auto configuration = configurationOf(node);
      if (configuration && configuration->name == local->name) {
        record(Configuration{property, configuration->kind});
      }
    }
  }
}

std::optional<UIKitImageDecorativeRule::Configuration> UIKitImageDecorativeRule::configurationOf(
    SyntaxNode node) {
  if (node.is(NodeKind::SequenceExpr)) return assignedConfiguration(node);
  if (node.is(NodeKind::CallExpr)) {
    if (auto gesture = gestureConfiguration(node)) return gesture;
    return remoteImageConfiguration(node);
  }
  return std::nullopt;
}

// `name.addGestureRecognizer(...)` makes the view respond to touch.
std::optional<UIKitImageDecorativeRule::Configuration>
UIKitImageDecorativeRule::gestureConfiguration(SyntaxNode call) {
  const SyntaxNode callee = call.calledExpression();
  if (!callee.is(NodeKind::MemberAccess) || callee.memberName() != "addGestureRecognizer") {
    return std::nullopt;
  }
  const auto name = extractVariableName(callee.base());
  if (!name) return std::nullopt;
  return Configuration{*name, ConfigurationKind::tappable};
}

// `name.kf.setImage(with: url)`, `name.sd_setImage(with: url)`, `name.af.setImage(...)`: an
// image loaded from the network.
std::optional<UIKitImageDecorativeRule::Configuration>
UIKitImageDecorativeRule::remoteImageConfiguration(SyntaxNode call) {
  const SyntaxNode callee = call.calledExpression();
  if (!callee.is(NodeKind::MemberAccess)) return std::nullopt;
  const std::string_view member = callee.memberName();
  if (member != "setImage" && member != "sd_setImage" && member != "af_setImage") {
    return std::nullopt;
  }
  SyntaxNode view = callee.base();
  if (view.is(NodeKind::MemberAccess) &&
      (view.memberName() == "kf" || view.memberName() == "af" || view.memberName() == "sd")) {
    view = view.base();
  }
  const auto name = extractVariableName(view);
  if (!name || !argumentLabeled(call, "with")) return std::nullopt;
  return Configuration{*name, ConfigurationKind::informative};
}

std::optional<UIKitImageDecorativeRule::Configuration>
UIKitImageDecorativeRule::assignedConfiguration(SyntaxNode sequence) {
  const auto assignment = simpleAssignment(sequence);
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return std::nullopt;
  const SyntaxNode target = assignment->target;
  if (!target.base()) return std::nullopt;  // `.member = value` names no variable
  const auto name = extractVariableName(target.base());
  if (!name) return std::nullopt;
  const std::string_view member = target.memberName();
  if (member == "accessibilityLabel") {
    if (!isEmptyOrNil(assignment->value)) return Configuration{*name, ConfigurationKind::labelled};
  } else if (member == "image") {
    // Made from data, a pixel buffer or a file read at run time: content, not an asset.
    const std::string_view made = calleeName(assignment->value);
    const bool fromData =
        made == "UIImage" && (argumentLabeled(assignment->value, "data") ||
                              argumentLabeled(assignment->value, "cgImage") ||
                              argumentLabeled(assignment->value, "ciImage") ||
                              argumentLabeled(assignment->value, "contentsOfFile"));
    if (fromData) return Configuration{*name, ConfigurationKind::informative};
  } else if (member == "isAccessibilityElement" || member == "isUserInteractionEnabled") {
    const SyntaxNode value = assignment->value;
    if (!value.is(NodeKind::BooleanLiteral)) return std::nullopt;
    if (value.trimmedText() == "true") {
      return Configuration{*name, member == "isAccessibilityElement" ? ConfigurationKind::exposed
                                                                     : ConfigurationKind::tappable};
    }
    if (member == "isAccessibilityElement" && value.trimmedText() == "false") {
      return Configuration{*name, ConfigurationKind::notElement};
    }
  }
  return std::nullopt;
}

void UIKitImageDecorativeRule::record(const Configuration& configuration) {
  switch (configuration.kind) {
    case ConfigurationKind::labelled:
      hasAccessibilityLabel_.emplace(configuration.name);
      break;
    case ConfigurationKind::notElement:
      notAccessibilityElement_.emplace(configuration.name);
      break;
    case ConfigurationKind::exposed:
      exposed_.emplace(configuration.name);
      break;
    case ConfigurationKind::tappable:
      tappable_.emplace(configuration.name);
      break;
    case ConfigurationKind::informative:
      informative_.emplace(configuration.name);
      break;
  }
}

bool UIKitImageDecorativeRule::has(const std::unordered_set<std::string>& names,
                                   const std::string& name) const {
  const auto alias = aliases_.find(name);
  return names.contains(name) || (alias != aliases_.end() && names.contains(alias->second));
}

bool UIKitImageDecorativeRule::isConfiguredHere(const std::string& name) const {
  return has(hasAccessibilityLabel_, name) || has(notAccessibilityElement_, name);
}

bool UIKitImageDecorativeRule::isExposed(const std::string& name) const {
  if (has(exposed_, name)) return true;
  return context().precise() &&
         (has(tappable_, name) || (has(informative_, name) && !showsText(context().sourceCode())));
}

void UIKitImageDecorativeRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile)) return;
  std::vector<NamedPlace> places;
  for (const std::string& name : imageViews_) {
    // Exposure is the file's own to tell; a label from another file is asked about after it.
    if ((context().precise() && !isExposed(name)) || isConfiguredHere(name)) continue;
    if (auto it = imageViewDeclarations_.find(name); it != imageViewDeclarations_.end()) {
      places.push_back({name, &it->second});
    }
  }
  sortByPlace(places);
  for (const NamedPlace& entry : places) {
    const std::string name(entry.name);
    const bool tappableOnly = context().precise() && has(tappable_, name) && !has(exposed_, name);
    emitFinding(name, *entry.place, tappableOnly);
  }
}

void UIKitImageDecorativeRule::emitFinding(const std::string& imageName, const RecordedPlace& place,
                                           bool tappableOnly) {
  std::string description = "UIImageView '" + imageName +
                            "' has no accessibilityLabel and is not marked as non-accessible. "
                            "VoiceOver may announce unhelpful information or skip important "
                            "content.";
  std::string suggestion =
      "Set accessibilityLabel for informative images or "
      "isAccessibilityElement = false for decorative images";
  if (tappableOnly) {
    description = "UIImageView '" + imageName +
                  "' responds to touch but is not an accessibility element: VoiceOver and "
                  "Switch Control cannot reach or activate it.";
    suggestion =
        "Use a UIButton, or make the view an element with a label and the button trait, or "
        "offer its action as an accessibilityCustomAction";
  }
  Finding finding = makeFindingAt(
      staticInfo(), fixedWidthLocation(context().filePath(), place.line, place.column),
      "UIImageView declaration",
      FindingText{
          .title = "UIImageView missing accessibility configuration",
          .description = std::move(description),
          .severity = Severity::major,
          .confidence = 0.75,
          .category = IssueCategory::semantics,
          .framework = Framework::uikit,
          .summary = "UIImageView without accessibility label or decorative marker",
          .suggestion = std::move(suggestion),
          .patch = imageName + ".isAccessibilityElement = false // or set accessibilityLabel",
          .references = {appleReference(
              "Apple Developer - isAccessibilityElement",
              "/documentation/objectivec/nsobject/1615141-isaccessibilityelement")},
      });
  if (!context().precise()) {
    report(std::move(finding));
    return;
  }
  // Configured from another file (a cell configurator, the presenter).
  reportIf(std::move(finding),
           [imageName](const ProjectFacts& facts) { return !facts.isMemberLabelled(imageName); });
}

}  // namespace kestrivane::rules
