#pragma once

#include <cstdint>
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

// `findings` without those that start inside preview code of the file `root` parsed, in
// their order. With the project's facts, the declarations of types that only preview code
// makes (a view that exists to be previewed) count as preview code too.
std::vector<Finding> withoutPreviewFindings(std::vector<Finding> findings, SyntaxNode root,
                                            const rules::ProjectFacts* facts = nullptr);

}  // namespace kestrivane
