#pragma once

#include <string>
#include <unordered_set>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Names of the file's properties and variables whose value already follows the user's text
// size: `@ScaledMetric` properties, and variables initialised with a scaling size (below).
std::unordered_set<std::string> scalingSizeNames(SyntaxNode root);

// True when a font size expression already follows the user's text size: it holds a
// `scaledValue(for:)` call (`UIFontMetrics.default.scaledValue(for: 14)`), the point size of
// a preferred font (`UIFont.preferredFont(forTextStyle: .body).pointSize`), or a name of
// `scalingNames`.
bool isScalingSize(SyntaxNode size, const std::unordered_set<std::string>& scalingNames);

// Body text at the third accessibility text size (AX3): fixed text at least this large is as
// large as most people who enlarge text set theirs (a 34 pt date still falls short of it).
inline constexpr double kLargeDisplaySize = 40;

// A literal size (`48`, `40.0`) of at least `kLargeDisplaySize` points.
bool isLargeDisplaySize(SyntaxNode size);

}  // namespace kestrivane::rules
