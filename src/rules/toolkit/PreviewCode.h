#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/framework/Rule.h"
#include "rules/project/ProjectFacts.h"

namespace kestrivane {

// Lines `first` to `last` (1-based, both included).
struct LineSpan {
  int64_t first = 0;
  int64_t last = 0;
  bool operator==(const LineSpan&) const = default;
};

// Where a file holds code that only Xcode's preview canvas runs, never shipped UI: the
// `#Preview` macros, types declared as `PreviewProvider` (also through an extension), and the
// `previews` property of such a type wherever the file declares it. A type that is both a
// `View` and a `PreviewProvider` keeps its view code: only its `previews` counts. In source
// order; spans may nest.
std::vector<LineSpan> previewCodeSpans(SyntaxNode root);

// Whether `finding` starts on a line of one of `spans`.
bool startsInAny(const Finding& finding, const std::vector<LineSpan>& spans);

// `findings` without those that start inside preview code of the file `root` parsed, in
// their order. With the project's facts, the declarations of types that only preview code
// makes (a view that exists to be previewed) count as preview code too.
std::vector<Finding> withoutPreviewFindings(std::vector<Finding> findings, SyntaxNode root,
                                            const rules::ProjectFacts* facts = nullptr);

// A class or struct declaration (or extension) of a file, by the last component of its name.
struct DeclaredType {
  std::string name;
  LineSpan span;
  bool operator==(const DeclaredType&) const = default;
};

// The file's declarations the project's facts may show to be made only by preview code, in
// source order: what the facts add to the file's own preview code, kept without the tree.
std::vector<DeclaredType> previewCandidateTypes(SyntaxNode root);

// `findings` without those that start inside one of `types` that only preview code of the
// project makes, in their order. With previewCandidateTypes(root), applied to the result of
// withoutPreviewFindings(findings, root), equals withoutPreviewFindings(findings, root, &facts).
std::vector<Finding> withoutTypesMadeOnlyInPreviews(std::vector<Finding> findings,
                                                    const std::vector<DeclaredType>& types,
                                                    const rules::ProjectFacts& facts);

}  // namespace kestrivane
