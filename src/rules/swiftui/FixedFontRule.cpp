#include "rules/swiftui/FixedFontRule.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "rules/framework/FindingBuilder.h"
#include "rules/project/ProjectFacts.h"
#include "rules/swiftui/toolkit/GlyphText.h"
#include "rules/swiftui/toolkit/UserAdjustedFontSize.h"
#include "rules/toolkit/IconFont.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/toolkit/ScalingFontSize.h"

namespace kestrivane::rules {

namespace {

struct FixedFontInfo {
  std::string_view form;
  double confidence;
  std::string_view suggestion;
  // `.custom(_:size:)`: SwiftUI scales it with the body text style after all.
  bool scalesWithBody = false;
};

bool hasArgumentLabeled(SyntaxNode call, std::string_view label) {
  return static_cast<bool>(argumentLabeled(call, label));
}

bool hasFixedSizeArgument(SyntaxNode call) {
  return hasArgumentLabeled(call, "size") || hasArgumentLabeled(call, "fixedSize");
}

// Recognises `.system(size:)` and `.custom(_, size:/fixedSize:)` without `relativeTo:`.
std::optional<FixedFontInfo> detectFixedFont(SyntaxNode expression) {
  if (!expression.is(NodeKind::CallExpr)) return std::nullopt;
  SyntaxNode callee = expression.calledExpression();
  if (!callee.is(NodeKind::MemberAccess)) return std::nullopt;
  std::string_view member = callee.memberName();
  if (member == "system" && hasFixedSizeArgument(expression)) {
    return FixedFontInfo{
        ".system(size:)", 0.9,
        "Use .system(.body) or another text style, or use .dynamicTypeSize(...) for relative "
        "scaling"};
  }
  if (member == "custom") {
    if (hasArgumentLabeled(expression, "relativeTo")) return std::nullopt;
    if (!hasFixedSizeArgument(expression)) return std::nullopt;
    constexpr std::string_view kCustomSuggestion =
        "Use .custom(..., relativeTo: .body) to scale with Dynamic Type";
    if (hasArgumentLabeled(expression, "fixedSize")) {
      return FixedFontInfo{".custom(..., fixedSize:)", 0.95, kCustomSuggestion};
    }
    return FixedFontInfo{".custom(..., size:)", 0.85, kCustomSuggestion, true};
  }
  return std::nullopt;
}

// Methods of `Font` that return the same font restyled: `.system(size: 10).bold()` keeps the
// fixed size.
constexpr std::array<std::string_view, 10> kFontModifiers{
    "bold",
    "italic",
    "weight",
    "width",
    "leading",
    "monospaced",
    "monospacedDigit",
    "smallCaps",
    "lowercaseSmallCaps",
    "uppercaseSmallCaps",
};

SyntaxNode withoutFontModifiers(SyntaxNode font) {
  while (font.is(NodeKind::CallExpr)) {
    SyntaxNode callee = font.calledExpression();
    if (!callee.is(NodeKind::MemberAccess) || !callee.base() ||
        std::find(kFontModifiers.begin(), kFontModifiers.end(), callee.memberName()) ==
            kFontModifiers.end()) {
      break;
    }
    font = callee.base();
  }
  return font;
}

// `Image(systemName: "gear").resizable().font(...)`: the font sizes a symbol, not text.
bool appliesToImage(SyntaxNode fontModifier) {
  SyntaxNode view = fontModifier.calledExpression().base();
  while (view.is(NodeKind::CallExpr) && view.calledExpression().is(NodeKind::MemberAccess) &&
         view.calledExpression().base()) {
    view = view.calledExpression().base();
  }
  return isCallNamed(view, "Image");
}

// Whether `name` says it holds a glyph rather than words: `emoji`, `iconGlyph`, `symbol`.
bool namesAGlyph(std::string_view name) {
  const std::string lowered = lowercased(name);
  for (std::string_view word : {"emoji", "icon", "glyph", "symbol"}) {
    if (lowered.find(word) != std::string::npos) return true;
  }
  return false;
}

// The view the font styles, below its other modifiers.
SyntaxNode styledView(SyntaxNode fontModifier) {
  SyntaxNode view = fontModifier.calledExpression().base();
  while (view.is(NodeKind::CallExpr) && view.calledExpression().is(NodeKind::MemberAccess) &&
         view.calledExpression().base()) {
    view = view.calledExpression().base();
  }
  return view;
}

// `Text(emoji)`, `Text(verbatim: icon.unicode)`: a text whose value names a glyph (an emoji,
// an icon font's character) is not reading text.
bool stylesNamedGlyph(SyntaxNode fontModifier) {
  const SyntaxNode text = styledView(fontModifier);
  if (!isCallNamed(text, "Text")) return false;
  const SyntaxNode argument = text.firstArgument();
  if (!argument) return false;
  SyntaxNode value = argument.expression();
  while (value.is(NodeKind::MemberAccess) && value.base()) {
    if (namesAGlyph(value.memberName())) return true;
    value = value.base();
  }
  return value.is(NodeKind::DeclRef) && namesAGlyph(value.baseName());
}

// A font inside a view type whose name says it draws an image, an icon, an avatar or an
// emoji (`AssetImageView`, `EmojiView`): its letters are glyphs or initials in a fixed frame.
bool isInsideImageLikeView(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (!ancestor.is(NodeKind::StructDecl) && !ancestor.is(NodeKind::ClassDecl)) continue;
    const std::string lowered = lowercased(ancestor.name());
    for (std::string_view word : {"image", "icon", "avatar", "emoji", "symbol"}) {
      if (lowered.find(word) != std::string::npos) return true;
    }
    return false;
  }
  return false;
}

// A view type every place of the project hides from VoiceOver: its text is not read.
// The struct or class the node is declared in (empty when none).
std::string_view enclosingStructOrClassName(SyntaxNode node) {
  for (SyntaxNode ancestor = node.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::StructDecl) || ancestor.is(NodeKind::ClassDecl)) {
      return ancestor.name();
    }
  }
  return {};
}

SyntaxNode sizeArgument(SyntaxNode font) {
  SyntaxNode size = argumentLabeled(font, "size");
  return size ? size : argumentLabeled(font, "fixedSize");
}

}  // namespace

const RuleInfo& FixedFontRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.FIXED_FONT",
      .name = "Fixed Font Size",
      .description = "Fixed font sizes don't scale with Dynamic Type settings",
      .severity = Severity::info,
      .category = IssueCategory::dynamicType,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::resizeText()},
  };
  return info;
}

const std::unordered_set<std::string>& FixedFontRule::scalingSizeNames() {
  if (!scalingSizeNames_) {
    // Sizes the view's own text-size controls change resize the text as well.
    scalingSizeNames_ = rules::scalingSizeNames(root());
    scalingSizeNames_->merge(userAdjustedSizeNames(root()));
  }
  return *scalingSizeNames_;
}

void FixedFontRule::visit(SyntaxNode node) {
  uint32_t key = node.fullStart();
  if (processedPositions_.contains(key)) return;
  SyntaxNode callee = node.calledExpression();
  if (!callee.is(NodeKind::MemberAccess) || callee.memberName() != "font") return;
  SyntaxNode argument = node.firstArgument();
  if (!argument) return;
  SyntaxNode fontExpression = argument.expression();
  if (context().precise()) fontExpression = withoutFontModifiers(fontExpression);
  auto font = detectFixedFont(fontExpression);
  if (!font) return;
  if (context().precise()) {
    // Only `fixedSize:` keeps a custom font's size.
    if (font->scalesWithBody) return;
    if (appliesToImage(node) || stylesOneLetterGlyph(node) || stylesNamedGlyph(node) ||
        namesIconFont(fontExpression) || isInsideImageLikeView(node)) {
      return;
    }
    if (isScalingSize(sizeArgument(fontExpression).expression(), scalingSizeNames()) ||
        isLargeDisplaySize(sizeArgument(fontExpression).expression())) {
      return;
    }
  }

  processedPositions_.insert(key);
  std::string form(font->form);
  Finding finding = makeNodeFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Fixed font size detected",
          .description = "Using " + form +
                         " creates a font that won't scale with the user's Dynamic Type "
                         "settings. Users who need larger text for accessibility won't "
                         "benefit from their system settings.",
          .severity = Severity::info,
          .confidence = font->confidence,
          .category = IssueCategory::dynamicType,
          .framework = Framework::swiftui,
          .summary = "Font with fixed size: " + form,
          .suggestion = std::string(font->suggestion),
          .patch = std::nullopt,
          .references = {appleReference("Apple Developer - Scaling Fonts Automatically",
                                        "/documentation/swiftui/applying-custom-fonts-to-text"),
                         appleReference("Human Interface Guidelines - Typography",
                                        "/design/human-interface-guidelines/typography")},
      },
      kSnippetCap);
  if (!context().precise()) {
    report(std::move(finding));
    return;
  }
  // A view that every caller hides from VoiceOver is not read.
  reportIf(std::move(finding),
           [view = std::string(enclosingStructOrClassName(node))](const ProjectFacts& facts) {
             return view.empty() || !facts.isAlwaysHidden(view);
           });
}

}  // namespace kestrivane::rules
