#include "rules/framework/WCAGReference.h"

#include <utility>

namespace kestrivane {

std::string_view toText(WCAGLevel level) {
  switch (level) {
    case WCAGLevel::a:
      return "A";
    case WCAGLevel::aa:
      return "AA";
    case WCAGLevel::aaa:
      return "AAA";
  }
  return {};
}

std::optional<WCAGLevel> wcagLevelFromText(std::string_view text) {
  if (text == "A") return WCAGLevel::a;
  if (text == "AA") return WCAGLevel::aa;
  if (text == "AAA") return WCAGLevel::aaa;
  return std::nullopt;
}

std::string_view toText(WCAGPrinciple principle) {
  switch (principle) {
    case WCAGPrinciple::perceivable:
      return "Perceivable";
    case WCAGPrinciple::operable:
      return "Operable";
    case WCAGPrinciple::understandable:
      return "Understandable";
    case WCAGPrinciple::robust:
      return "Robust";
  }
  return {};
}

std::string WCAGReference::formatted() const {
  std::string text = "WCAG ";
  text += criterion;
  text += ' ';
  text += successCriterion;
  text += " (Level ";
  text += toText(level);
  text += ')';
  return text;
}

namespace WCAGReferences {
namespace {

constexpr std::string_view kHost = "https://www.w3.org";

WCAGReference make(std::string criterion, WCAGLevel level, WCAGPrinciple principle,
                   std::string guideline, std::string successCriterion, std::string_view path) {
  std::string url(kHost);
  url += path;
  return WCAGReference{std::move(criterion),        level,         principle, std::move(guideline),
                       std::move(successCriterion), std::move(url)};
}

}  // namespace

// Function-local statics: built once, thread-safe on first use.
const WCAGReference& nonTextContent() {
  static const WCAGReference value =
      make("1.1.1", WCAGLevel::a, WCAGPrinciple::perceivable, "Text Alternatives",
           "Non-text Content", "/WAI/WCAG21/Understanding/non-text-content.html");
  return value;
}

const WCAGReference& infoAndRelationships() {
  static const WCAGReference value =
      make("1.3.1", WCAGLevel::a, WCAGPrinciple::perceivable, "Adaptable", "Info and Relationships",
           "/WAI/WCAG21/Understanding/info-and-relationships.html");
  return value;
}

const WCAGReference& meaningfulSequence() {
  static const WCAGReference value =
      make("1.3.2", WCAGLevel::a, WCAGPrinciple::perceivable, "Adaptable", "Meaningful Sequence",
           "/WAI/WCAG21/Understanding/meaningful-sequence.html");
  return value;
}

const WCAGReference& orientation() {
  static const WCAGReference value =
      make("1.3.4", WCAGLevel::aa, WCAGPrinciple::perceivable, "Adaptable", "Orientation",
           "/WAI/WCAG21/Understanding/orientation.html");
  return value;
}

const WCAGReference& contrastMinimum() {
  static const WCAGReference value =
      make("1.4.3", WCAGLevel::aa, WCAGPrinciple::perceivable, "Distinguishable",
           "Contrast (Minimum)", "/WAI/WCAG21/Understanding/contrast-minimum.html");
  return value;
}

const WCAGReference& resizeText() {
  static const WCAGReference value =
      make("1.4.4", WCAGLevel::aa, WCAGPrinciple::perceivable, "Distinguishable", "Resize Text",
           "/WAI/WCAG21/Understanding/resize-text.html");
  return value;
}

const WCAGReference& keyboard() {
  static const WCAGReference value =
      make("2.1.1", WCAGLevel::a, WCAGPrinciple::operable, "Keyboard Accessible", "Keyboard",
           "/WAI/WCAG21/Understanding/keyboard.html");
  return value;
}

const WCAGReference& animationFromInteractions() {
  static const WCAGReference value = make(
      "2.3.3", WCAGLevel::aaa, WCAGPrinciple::operable, "Seizures and Physical Reactions",
      "Animation from Interactions", "/WAI/WCAG21/Understanding/animation-from-interactions.html");
  return value;
}

const WCAGReference& pageTitled() {
  static const WCAGReference value =
      make("2.4.2", WCAGLevel::a, WCAGPrinciple::operable, "Navigable", "Page Titled",
           "/WAI/WCAG21/Understanding/page-titled.html");
  return value;
}

const WCAGReference& labelInName() {
  static const WCAGReference value =
      make("2.5.3", WCAGLevel::a, WCAGPrinciple::operable, "Input Modalities", "Label in Name",
           "/WAI/WCAG21/Understanding/label-in-name.html");
  return value;
}

const WCAGReference& targetSize() {
  static const WCAGReference value =
      make("2.5.5", WCAGLevel::aaa, WCAGPrinciple::operable, "Input Modalities", "Target Size",
           "/WAI/WCAG21/Understanding/target-size.html");
  return value;
}

const WCAGReference& targetSizeMinimum() {
  static const WCAGReference value =
      make("2.5.8", WCAGLevel::aa, WCAGPrinciple::operable, "Input Modalities",
           "Target Size (Minimum)", "/WAI/WCAG22/Understanding/target-size-minimum.html");
  return value;
}

const WCAGReference& nameRoleValue() {
  static const WCAGReference value =
      make("4.1.2", WCAGLevel::a, WCAGPrinciple::robust, "Compatible", "Name, Role, Value",
           "/WAI/WCAG21/Understanding/name-role-value.html");
  return value;
}

const WCAGReference& labelsOrInstructions() {
  static const WCAGReference value =
      make("3.3.2", WCAGLevel::a, WCAGPrinciple::understandable, "Input Assistance",
           "Labels or Instructions", "/WAI/WCAG21/Understanding/labels-or-instructions.html");
  return value;
}

const std::vector<const WCAGReference*>& all() {
  static const std::vector<const WCAGReference*> value{
      &nonTextContent(),     &infoAndRelationships(),
      &meaningfulSequence(), &orientation(),
      &contrastMinimum(),    &resizeText(),
      &keyboard(),           &animationFromInteractions(),
      &pageTitled(),         &labelInName(),
      &targetSize(),         &targetSizeMinimum(),
      &nameRoleValue()};
  return value;
}

}  // namespace WCAGReferences
}  // namespace kestrivane
