/*
 * Reports UIKit text elements that are given a fixed-size font without
 * `adjustsFontForContentSizeCategory = true`. visit learns text-element names from variable
 * declarations. From assignments it records each fixed-font assignment and each enabling
 * assignment, under the element's path key. The findings are decided only in visitPost on the
 * source file node, so an enabling line anywhere in the file cancels a font assignment. Precise
 * mode reads assignments more widely, and gives a bar item's custom view Large Content Viewer
 * advice instead, or nothing when the view already has it.
 */
#include "rules/uikit/FixedFontDynamicTypeRule.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/IconFont.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/toolkit/ScalingFontSize.h"
#include "rules/uikit/toolkit/ElementPath.h"
#include "rules/words/ControlNames.h"

namespace kestrivane::rules {

namespace {

std::string_view trimSpacesAndTabs(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool hasArgumentLabeled(SyntaxNode call, std::string_view label) {
  return static_cast<bool>(argumentLabeled(call, label));
}

// `.systemFont(ofSize:)` and its bold/italic siblings on any base, or `UIFont(name:size:)`.
// The value must be the call itself: a force-unwrapped or optional-chained call is not one.
bool isFixedFont(SyntaxNode expression) {
  if (!expression.is(NodeKind::CallExpr)) return false;
  SyntaxNode callee = expression.calledExpression();
  if (callee.is(NodeKind::MemberAccess)) {
    std::string_view member = callee.memberName();
    // Any base counts, `.systemFont(ofSize: 17)` as well as `UIFont.systemFont(ofSize: 17, weight:
    // .bold)`, as long as the `ofSize` label is present.
    if ((member == "systemFont" || member == "boldSystemFont" || member == "italicSystemFont") &&
        hasArgumentLabeled(expression, "ofSize")) {
      return true;
    }
  }
  // Any `UIFont(...)` call with a `size:` label counts, whatever its other arguments.
  return callee.is(NodeKind::DeclRef) && callee.baseName() == "UIFont" &&
         hasArgumentLabeled(expression, "size");
}

// `target = value` and `target = value ?? fallback`: the value a custom font is read from
// first decides.
std::optional<Assignment> leadingAssignment(SyntaxNode sequence) {
  if (!sequence.is(NodeKind::SequenceExpr)) return std::nullopt;
  std::vector<SyntaxNode> elements = sequence.elements();
  if (elements.size() < 3 || !elements[1].is(NodeKind::AssignmentOperator)) return std::nullopt;
  if (elements.size() > 3 && elements[3].operatorText() != "??") return std::nullopt;
  return Assignment{elements[0], elements[2]};
}

SyntaxNode fontSize(SyntaxNode font) {
  SyntaxNode size = argumentLabeled(font, "ofSize");
  // `ofSize` is looked up first. Callers pass only fonts that isFixedFont accepted, and those
  // carry one of the two labels.
  return size ? size.expression() : argumentLabeled(font, "size").expression();
}

bool looksLikeTextElementName(std::string_view name) {
  std::string lower = lowercased(name);
  // A plain variable passes when its name holds either word anywhere, in any case, as in
  // `titleLabel` or `TextView`.
  return lower.find("label") != std::string::npos || lower.find("text") != std::string::npos;
}

// A property reached through another object names a text element only at its end
// (`cell.detailTextLabel`, `searchBar.searchTextField`); `style.labelCustomization` is none.
bool endsLikeTextElementName(std::string_view name) {
  std::string lower = lowercased(name);
  for (std::string_view ending : {"label", "text", "textfield", "textview"}) {
    // The name is lowercased first, so `detailTextLabel` ends with `label` and `searchTextField`
    // ends with `textfield`.
    if (lower.ends_with(ending)) return true;
  }
  return false;
}

// The rule's finding with its advice: what is wrong, and the one change that mends it.
FindingText fixedFontText(std::string description, std::string summary, std::string suggestion,
                          std::string patch, std::vector<Reference> references) {
  // Every finding of the rule shares this title, severity, confidence, category and framework;
  // only the texts and references vary.
  return FindingText{
      .title = "Fixed font without Dynamic Type support",
      .description = std::move(description),
      .severity = Severity::major,
      .confidence = 0.85,
      .category = IssueCategory::dynamicType,
      .framework = Framework::uikit,
      .summary = std::move(summary),
      .suggestion = std::move(suggestion),
      .patch = std::move(patch),
      .references = std::move(references),
  };
}

// A text element: let its font follow the user's text size.
FindingText dynamicTypeAdvice(const std::string& elementName) {
  // The element name goes into the description, the suggestion and the patch line.
  return fixedFontText(
      "'" + elementName +
          "' uses a fixed font size but adjustsFontForContentSizeCategory is not enabled. Users "
          "who need larger text won't benefit from their accessibility settings.",
      "Fixed font assigned without enabling adjustsFontForContentSizeCategory",
      "Use UIFont.preferredFont(forTextStyle:) or set " + elementName +
          ".adjustsFontForContentSizeCategory = true",
      elementName + ".adjustsFontForContentSizeCategory = true",
      {appleReference("Apple Developer - adjustsFontForContentSizeCategory",
                      "/documentation/uikit/uicontentsizecategoryadjusting/"
                      "1771731-adjustsfontforcontentsizecategor"),
       appleReference("Human Interface Guidelines - Typography",
                      "/design/human-interface-guidelines/typography")});
}

// A bar item's custom view: bars keep their size, the Large Content Viewer shows what is in
// them enlarged.
FindingText largeContentViewerAdvice(const std::string& viewName) {
  // The advice names the bar item's view, not the element whose font was set.
  return fixedFontText(
      "'" + viewName +
          "' is a bar item's custom view with a fixed font size, and it is not shown in the "
          "Large Content Viewer. Bars keep their size at large text sizes, so users who need "
          "larger text cannot read it.",
      "Bar item with a fixed font and no Large Content Viewer",
      "Set " + viewName +
          ".showsLargeContentViewer = true and give it a largeContentTitle, so that a long press "
          "shows it enlarged",
      viewName + ".showsLargeContentViewer = true",
      {appleReference("Apple Developer - showsLargeContentViewer",
                      "/documentation/uikit/uilargecontentvieweritem/showslargecontentviewer"),
       appleReference("Human Interface Guidelines - Typography",
                      "/design/human-interface-guidelines/typography")});
}

}  // namespace

const RuleInfo& FixedFontDynamicTypeRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.FIXED_FONT_DYNAMIC_TYPE",
      .name = "Fixed Font Without Dynamic Type",
      .description = "Text element uses fixed font without enabling Dynamic Type",
      .severity = Severity::major,
      .category = IssueCategory::dynamicType,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::resizeText()},
  };
  return info;
}

void FixedFontDynamicTypeRule::visit(SyntaxNode node) {
  // Declarations teach text-element names, and sequence expressions may be assignments of a font
  // or of the enabling flag.
  if (node.is(NodeKind::VariableDecl)) {
    visitDeclaration(node);
  } else if (node.is(NodeKind::SequenceExpr)) {
    visitAssignment(node);
  }
}

void FixedFontDynamicTypeRule::visitDeclaration(SyntaxNode declaration) {
  for (SyntaxNode binding : declaration.bindings()) {
    SyntaxNode pattern = binding.pattern();
    if (!pattern.is(NodeKind::IdentifierPattern)) continue;
    std::string name(pattern.name());
    SyntaxNode annotation = binding.typeAnnotation();
    // A binding is a text element by its annotated type (`let title: UILabel`) or by the
    // constructor it calls (`let title = UILabel()`).
    if (annotation &&
        containsWord(uiKitTextElementTypes(), trimSpacesAndTabs(annotation.typeText()))) {
      // Stored by bare name with no scope, so the same last name in any later assignment matches.
      textElements_.insert(name);
    }
    SyntaxNode value = binding.initializerValue();
    if (value.is(NodeKind::CallExpr)) {
      SyntaxNode callee = value.calledExpression();
      if (callee.is(NodeKind::DeclRef) &&
          containsWord(uiKitTextElementConstructors(), callee.baseName())) {
        textElements_.insert(name);
      }
    }
  }
}

void FixedFontDynamicTypeRule::visitAssignment(SyntaxNode sequence) {
  auto assignment = context().precise() ? leadingAssignment(sequence) : simpleAssignment(sequence);
  // Only property assignments such as `label.font = ...` matter; a bare `font = ...` has no
  // element.
  if (!assignment || !assignment->target.is(NodeKind::MemberAccess)) return;
  auto element = assignedElement(assignment->target.base());
  if (!element) return;
  std::string_view member = assignment->target.memberName();

  if (member == "font") {
    if (!(context().precise() ? isFixedFontPrecise(assignment->value)
                              : isFixedFont(assignment->value))) {
      return;
    }
    // Example: the key `cell.detailTextLabel` is reached through `cell`, so its last name must end
    // like a text element; the key `subtitleLabel` only has to contain `label` or `text`.
    bool reachedThroughObject = element->key.find('.') != std::string::npos;
    bool namesTextElement = reachedThroughObject ? endsLikeTextElementName(element->lastName)
                                                 : looksLikeTextElementName(element->lastName);
    // A declared text element passes whatever its name; textElements_ holds only the declarations
    // visited so far.
    if (!textElements_.contains(element->lastName) && !namesTextElement) return;
    auto position = sequence.tree().position(sequence.start());
    // Keyed by element, so a later fixed-font assignment to the same element replaces the earlier
    // one and its position.
    fixedFontAssignments_.insert_or_assign(
        element->key, FontAssignment{position.line, position.column,
                                     std::string(trimWhitespace(sequence.text())), element->text});
  } else if (member == "adjustsFontForContentSizeCategory") {
    SyntaxNode value = assignment->value;
    // Only the literal `true` enables, and its order against the font assignment does not matter,
    // since the two are compared in visitPost.
    if (value.is(NodeKind::BooleanLiteral) && value.trimmedText() == "true") {
      adjustsFontEnabled_.insert(element->key);
    }
  }
}

std::optional<ElementPath> FixedFontDynamicTypeRule::assignedElement(SyntaxNode base) const {
  if (!base) return std::nullopt;
  // Precise mode also follows member chains and optional chains (`button.titleLabel?`).
  if (context().precise()) return elementPath(base);
  // The default reads only `name` and `self.name`. All three parts of the path are that one name,
  // so its key never holds a dot.
  auto variable = extractVariableName(base);
  if (!variable) return std::nullopt;
  std::string name(*variable);
  return ElementPath{name, name, name};
}

// A force-unwrapped custom font (`UIFont(name: "Avenir", size: 14)!`) is as fixed as the call;
// a size read from the user's setting is not fixed.
bool FixedFontDynamicTypeRule::isFixedFontPrecise(SyntaxNode value) {
  if (value.is(NodeKind::ForceUnwrap)) value = value.operand();
  // A force-unwrapped custom font has been unwrapped above; fonts that namesIconFont accepts are
  // skipped.
  if (!isFixedFont(value) || namesIconFont(value)) return false;
  // The scaling names are gathered from the whole file once and reused for later assignments.
  if (!scalingSizeNames_) scalingSizeNames_ = scalingSizeNames(root());
  // Example: `.systemFont(ofSize: 48)` is not reported, since 48 is at least kLargeDisplaySize.
  // Neither is `.systemFont(ofSize: scaled)` when the file declares `@ScaledMetric var scaled`.
  return !isScalingSize(fontSize(value), *scalingSizeNames_) &&
         !isLargeDisplaySize(fontSize(value));
}

void FixedFontDynamicTypeRule::findBarItemViews(
    std::unordered_set<std::string>& barItemViews,
    std::unordered_set<std::string>& largeContentViews) const {
  const std::string_view source = context().sourceCode();
  // A file that never mentions `customView` has no bar item view to find, so the walk is skipped.
  if (!mentions(source, "customView")) return;
  for (SyntaxNode node : root().descendants()) {
    if (node.is(NodeKind::CallExpr) && calleeName(node) == "UIBarButtonItem") {
      if (SyntaxNode view = argumentLabeled(node, "customView")) {
        // `UIBarButtonItem(customView: badge)` records the path key of `badge`.
        if (auto path = elementPath(view.expression())) barItemViews.insert(path->key);
      }
    } else if (node.is(NodeKind::CallExpr) && calleeMemberName(node) == "addInteraction") {
      // `view.addInteraction(UILargeContentViewerInteraction())`
      const SyntaxNode callee = node.calledExpression();
      const SyntaxNode argument = node.firstArgument();
      if (argument && argument.expression().trimmedText().starts_with("UILargeContentViewer")) {
        // The interaction is added on the callee's base, so `badge.addInteraction(...)` records
        // `badge`.
        if (auto path = elementPath(callee.base())) largeContentViews.insert(path->key);
      }
    } else if (const auto assignment = simpleAssignment(node)) {
      // Read with the simple three-part form in either mode; only the literal text `true` counts.
      if (assignment->target.is(NodeKind::MemberAccess) &&
          assignment->target.memberName() == "showsLargeContentViewer" &&
          assignment->value.trimmedText() == "true") {
        if (auto path = elementPath(assignment->target.base())) largeContentViews.insert(path->key);
      }
    }
  }
}

void FixedFontDynamicTypeRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile)) return;
  std::unordered_set<std::string> barItemViews;
  std::unordered_set<std::string> largeContentViews;
  // Bar items are looked up only in precise mode, and only when something may be reported.
  // Otherwise both sets stay empty and every entry gets the Dynamic Type advice.
  if (context().precise() && !fixedFontAssignments_.empty()) {
    findBarItemViews(barItemViews, largeContentViews);
  }
  // Report in source order (then by name) so that runs over one file agree.
  std::vector<const std::pair<const std::string, FontAssignment>*> entries;
  for (const auto& entry : fixedFontAssignments_) {
    // Elements that set adjustsFontForContentSizeCategory to true anywhere in the file are
    // dropped.
    if (!adjustsFontEnabled_.contains(entry.first)) entries.push_back(&entry);
  }
  // Pointers to the map entries are sorted by line, then column, then key; the map itself is not
  // reordered.
  std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
    return std::tie(a->second.line, a->second.column, a->first) <
           std::tie(b->second.line, b->second.column, b->first);
  });
  for (const auto* entry : entries) {
    // `button.titleLabel` belongs to `button`.
    const std::string view = entry->first.substr(0, entry->first.find('.'));
    // An element that is not in a bar item view gets plain Dynamic Type advice. A bar item view
    // that already has the Large Content Viewer gets no finding at all.
    if (!barItemViews.contains(view)) {
      emitFinding(entry->second, dynamicTypeAdvice(entry->second.elementName));
    } else if (!largeContentViews.contains(view)) {
      emitFinding(entry->second, largeContentViewerAdvice(view));
    }
  }
}

void FixedFontDynamicTypeRule::emitFinding(const FontAssignment& assignment, FindingText text) {
  Location location = fixedWidthLocation(context().filePath(), assignment.line, assignment.column);
  // The snippet is the assignment's trimmed text, passed along with kSnippetCap.
  report(makeFindingAt(staticInfo(), location, assignment.snippet, std::move(text), kSnippetCap));
}

}  // namespace kestrivane::rules
