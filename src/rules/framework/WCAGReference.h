#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrivane {

enum class WCAGLevel { a = 0, aa = 1, aaa = 2 };
enum class WCAGPrinciple { perceivable, operable, understandable, robust };

std::string_view toText(WCAGLevel level);                           // "A", "AA", "AAA"
std::optional<WCAGLevel> wcagLevelFromText(std::string_view text);  // exact, case-sensitive
std::string_view toText(WCAGPrinciple principle);                   // "Perceivable", ...

struct WCAGReference {
  std::string criterion;  // "1.1.1"
  WCAGLevel level;
  WCAGPrinciple principle;
  std::string guideline;         // "Text Alternatives"
  std::string successCriterion;  // "Non-text Content"
  std::string url;               // full https address on the W3C's site

  // "WCAG 1.1.1 Non-text Content (Level A)"
  std::string formatted() const;
  bool operator==(const WCAGReference&) const = default;
};

// The thirteen success criteria the rules refer to; each built once on first use.
namespace WCAGReferences {
const WCAGReference& nonTextContent();
const WCAGReference& infoAndRelationships();
const WCAGReference& meaningfulSequence();
const WCAGReference& orientation();
const WCAGReference& contrastMinimum();
const WCAGReference& resizeText();
const WCAGReference& keyboard();
const WCAGReference& animationFromInteractions();
const WCAGReference& pageTitled();
const WCAGReference& labelInName();
const WCAGReference& targetSize();
const WCAGReference& targetSizeMinimum();
const WCAGReference& nameRoleValue();
// Named by a precise-mode check only; not one of the thirteen.
const WCAGReference& labelsOrInstructions();
// All thirteen, in the catalogue's order.
const std::vector<const WCAGReference*>& all();
}  // namespace WCAGReferences

}  // namespace kestrivane
