/*
 * Reports a `.dynamicTypeSize(...)` modifier whose largest allowed size is below the accessibility
 * sizes, when the view it modifies may show text and the file does not import WidgetKit. `visit`
 * accepts only a single unlabelled argument and passes its text to `largestAllowedSize`, which
 * finds the range operator and uses `sizeIndex` to turn the written bound into an index into
 * `kSizes`. It then checks the modified view with `showsText` and looks up the imports once per
 * rule instance, caching the answer in `inWidget_`. The finding names the bound through
 * `sizeName`.
 */
#include "rules/swiftui/DynamicTypeClampRule.h"

#include <array>
#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/swiftui/toolkit/SwiftUIControls.h"
#include "rules/toolkit/ImportedModules.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

// The sizes in order; the accessibility sizes start at index 7.
constexpr std::array<std::string_view, 12> kSizes{
    "xSmall",         "small",          "medium",         "large",
    "xLarge",         "xxLarge",        "xxxLarge",       "accessibility1",
    "accessibility2", "accessibility3", "accessibility4", "accessibility5",
};
// Index of "accessibility1" in `kSizes`; any largest allowed index below it is reported.
constexpr int kFirstAccessibilitySize = 7;

// The size a written bound names (`.large`, `DynamicTypeSize.large`, `(.large)`); -1 otherwise.
int sizeIndex(std::string_view text) {
  while (!text.empty() && (text.back() == ')' || text.back() == ' ')) text.remove_suffix(1);
  // The last dot splits qualifier from name, so `DynamicTypeSize.large` yields "large"; the
  // trailing `)` and spaces were already stripped, so `(.large)` becomes `(.large`.
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return -1;
  const std::string_view prefix = text.substr(0, dot);
  // The qualifier may be only parentheses and spaces (`(` in `(.large`) or must contain
  // `DynamicTypeSize`; anything else is a computed value and gives -1.
  if (prefix.find_first_not_of("( ") != std::string_view::npos &&
      prefix.find("DynamicTypeSize") == std::string_view::npos) {
    return -1;  // `settings.size`: computed, not written
  }
  const std::string_view name = text.substr(dot + 1);
  // Exact match only, e.g. "accessibility1" returns 7, while a misspelt or unknown name returns
  // -1.
  for (size_t i = 0; i < kSizes.size(); ++i) {
    if (kSizes[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The largest size the argument allows, or nothing when it sets no upper bound or is computed.
std::optional<int> largestAllowedSize(std::string_view argument) {
  // `..<` is tried first, and "..." never matches inside "..<", so the operator that is found
  // decides whether the bound is inclusive.
  const size_t halfOpen = argument.find("..<");
  const size_t closed = argument.find("...");
  const size_t op = halfOpen != std::string_view::npos ? halfOpen : closed;
  // No operator means a single fixed size: `.large` gives 3.
  if (op == std::string_view::npos) {
    const int size = sizeIndex(argument);
    return size < 0 ? std::nullopt : std::optional<int>(size);
  }
  const std::string_view upper = argument.substr(op + 3);
  // A range with nothing after the operator (`.large...`) has no upper bound and is not judged.
  if (upper.find_first_not_of(" )") == std::string_view::npos) return std::nullopt;
  const int size = sizeIndex(upper);
  if (size < 0) return std::nullopt;
  // A half-open bound excludes itself: `.xSmall ..< .accessibility1` gives 7 - 1 = 6 (`xxxLarge`)
  // and is reported, and `..< .xSmall` gives -1.
  return halfOpen != std::string_view::npos ? size - 1 : size;
}

bool isTextView(SyntaxNode node) {
  return isCallNamedAny(
      node, {"Text", "Label", "TextField", "SecureField", "TextEditor", "LabeledContent"});
}

bool isPictureView(SyntaxNode node) {
  return isCallNamedAny(node, {"Image", "AsyncImage", "Circle", "Rectangle", "RoundedRectangle",
                               "Capsule", "ProgressView"});
}

// A view of the app's own, or the content of a modifier, hides its text from this file, but
// clamping a whole screen is the common case: only a view made of images and shapes is known
// to show no text.
bool showsText(SyntaxNode view) {
  if (isTextView(view)) return true;
  // The view itself counts too, so a bare `Image(...)` is taken as showing no text.
  bool pictures = isPictureView(view);
  for (SyntaxNode node : view.descendants()) {
    if (isTextView(node)) return true;
    pictures = pictures || isPictureView(node);
  }
  // Text anywhere wins; a view with neither text nor pictures is treated as showing text.
  return !pictures;
}

// Appended rather than `"." + std::string(...)`, which GCC 12 at -O3 misreads as an
// overlapping copy (-Wrestrict).
std::string sizeName(int index) {
  std::string name = ".";
  name += kSizes[static_cast<size_t>(index)];
  return name;
}

}  // namespace

const RuleInfo& DynamicTypeClampRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.SWIFTUI.DYNAMIC_TYPE_CLAMP",
      .name = "Dynamic Type Clamped Below Accessibility Sizes",
      .description = "Text must keep growing up to the accessibility text sizes",
      .severity = Severity::minor,
      .category = IssueCategory::dynamicType,
      .framework = Framework::swiftui,
      .wcagReferences = {&WCAGReferences::resizeText()},
  };
  return info;
}

void DynamicTypeClampRule::visit(SyntaxNode node) {
  if (!context().precise() || !isModifierCall(node, "dynamicTypeSize")) return;
  const SyntaxNode argument = node.firstArgument();
  if (!argument || argument.hasLabel() || node.arguments().size() != 1) return;
  const std::optional<int> largest = largestAllowedSize(argument.expression().trimmedText());
  if (!largest || *largest >= kFirstAccessibilitySize) return;
  // The modified view is the base of the member access; with no base the modifier is treated as
  // applying to text.
  const SyntaxNode view = node.calledExpression().base();
  if (view && !showsText(view)) return;
  // `inWidget_` is empty until first needed, then holds whether any imported module is WidgetKit.
  if (!inWidget_) {
    inWidget_ = false;
    for (std::string_view module : importedModules(root())) {
      if (module == "WidgetKit") inWidget_ = true;
    }
  }
  if (*inWidget_) return;
  // `std::max` turns the -1 from `..< .xSmall` into index 0, so the message names `.xSmall`.
  const std::string largestName = sizeName(std::max(*largest, 0));
  report(makeModifierFinding(
      staticInfo(), context(), node,
      FindingText{
          .title = "Text size clamped below the accessibility sizes",
          .description = "This .dynamicTypeSize(...) lets text grow only up to " + largestName +
                         ". People who set one of the larger accessibility text sizes get "
                         "text that stops growing here.",
          .severity = Severity::minor,
          .confidence = 0.8,
          .category = IssueCategory::dynamicType,
          .framework = Framework::swiftui,
          .summary = "dynamicTypeSize limited to " + largestName,
          .suggestion = "Let the text grow to the accessibility sizes: raise the upper bound to "
                        "at least .accessibility1, or remove the limit and let the layout "
                        "adapt (ViewThatFits, a vertical stack at accessibility sizes)",
          .patch = ".dynamicTypeSize(...DynamicTypeSize.accessibility3)",
          .references = {appleReference("Apple Developer - dynamicTypeSize(_:)",
                                        "/documentation/swiftui/view/dynamictypesize(_:)-26aj0")},
      }));
}

}  // namespace kestrivane::rules
