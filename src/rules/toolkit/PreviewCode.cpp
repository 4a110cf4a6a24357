/*
 * Finds the line spans of a Swift file that hold preview-only code, and drops findings that start
 * inside them. previewCodeSpans walks the tree once to gather `#Preview` macros and type
 * declarations. A second pass over the gathered declarations then decides, by the last component
 * of each name, whether a whole declaration counts or only its `previews` properties. Both filters
 * go through withoutFindingsIn; withoutPreviewFindings may add spans of types the project facts
 * show are made only in previews, and withoutTypesMadeOnlyInPreviews applies just that part to
 * saved candidate types.
 */
#include "rules/toolkit/PreviewCode.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace kestrivane {
namespace {

bool isTypeDeclaration(SyntaxNode node) {
  switch (node.kind()) {
    case NodeKind::StructDecl:
    case NodeKind::ClassDecl:
    case NodeKind::EnumDecl:
    case NodeKind::ExtensionDecl:
      return true;
    default:
      return false;
  }
}

// `Outer.Inner` and `SwiftUI.PreviewProvider` name `Inner` and `PreviewProvider`.
std::string_view lastComponent(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

bool inherits(SyntaxNode declaration, std::string_view type) {
  const auto inherited = declaration.inheritedTypes();
  return std::any_of(inherited.begin(), inherited.end(),
                     [&](SyntaxNode node) { return lastComponent(node.trimmedText()) == type; });
}

// Declared a PreviewProvider and not a View: the whole declaration is preview code.
bool isPreviewOnly(SyntaxNode declaration) {
  return inherits(declaration, "PreviewProvider") && !inherits(declaration, "View");
}

LineSpan spanOf(SyntaxNode node) {
  const auto& tree = node.tree();
  return {tree.position(node.start()).line, tree.position(node.end()).line};
}

// The `previews` properties declared directly in the declaration's member block.
void addPreviewsProperties(SyntaxNode declaration, std::vector<LineSpan>& spans) {
  const SyntaxNode members = declaration.memberBlock();
  if (!members) return;
  for (SyntaxNode member : members.children()) {
    if (!member.is(NodeKind::VariableDecl)) continue;
    for (SyntaxNode binding : member.bindings()) {
      // A member such as `static var previews: some View { ... }` adds the lines of the whole
      // member, with one push for each binding named `previews`.
      if (binding.pattern().name() == "previews") spans.push_back(spanOf(member));
    }
  }
}

}  // namespace

std::vector<LineSpan> previewCodeSpans(SyntaxNode root) {
  std::vector<LineSpan> spans;
  // Cheap exit for the many files without any preview.
  if (root.tree().source().find("Preview") == std::string_view::npos) return spans;

  // Declarations are gathered first because an extension may come before, or lie apart from, the
  // declaration that makes its type a PreviewProvider; the name sets are complete only after the
  // whole walk.
  std::vector<SyntaxNode> declarations;
  std::set<std::string_view> providers;    // types some declaration makes a PreviewProvider
  std::set<std::string_view> previewOnly;  // types declared as a PreviewProvider, not a View
  for (SyntaxNode node : root.descendants()) {
    if (node.is(NodeKind::MacroExpansion) && node.name() == "Preview") {
      spans.push_back(spanOf(node));
    } else if (isTypeDeclaration(node)) {
      declarations.push_back(node);
      // An extension that adds PreviewProvider registers its type as a provider but never marks it
      // preview-only. The type's own declaration therefore keeps its code, and only its `previews`
      // properties count.
      if (!inherits(node, "PreviewProvider")) continue;
      providers.insert(lastComponent(node.name()));
      if (isPreviewOnly(node) && !node.is(NodeKind::ExtensionDecl)) {
        previewOnly.insert(lastComponent(node.name()));
      }
    }
  }
  for (SyntaxNode declaration : declarations) {
    const std::string_view name = lastComponent(declaration.name());
    // Example: `struct Foo_Previews: PreviewProvider` puts Foo_Previews in previewOnly, so it and
    // any `extension Foo_Previews` become whole spans. An extension that adds PreviewProvider
    // without View is whole by its own test. `struct Card: View, PreviewProvider` falls to the
    // next branch.
    if (previewOnly.contains(name) || isPreviewOnly(declaration)) {
      spans.push_back(spanOf(declaration));
    } else if (providers.contains(name)) {
      addPreviewsProperties(declaration, spans);
    }
  }
  // Ordered by first line, with the longer span first on a tie, so a span that encloses another
  // comes before it.
  std::sort(spans.begin(), spans.end(), [](const LineSpan& a, const LineSpan& b) {
    return a.first != b.first ? a.first < b.first : a.last > b.last;
  });
  return spans;
}

// Every struct, class and extension, nested ones included, under the last component of its name;
// enums are left out.
std::vector<DeclaredType> previewCandidateTypes(SyntaxNode root) {
  std::vector<DeclaredType> types;
  for (SyntaxNode node : root.descendants()) {
    if (!isTypeDeclaration(node) || node.is(NodeKind::EnumDecl)) continue;
    types.push_back({std::string(lastComponent(node.name())), spanOf(node)});
  }
  return types;
}

// Both ends are inclusive, so a finding on a span's last line counts as inside.
bool startsInAny(const Finding& finding, const std::vector<LineSpan>& spans) {
  const int64_t line = finding.location().startLine;
  return std::any_of(spans.begin(), spans.end(), [line](const LineSpan& span) {
    return span.first <= line && line <= span.last;
  });
}

namespace {

std::vector<Finding> withoutFindingsIn(std::vector<Finding> findings,
                                       const std::vector<LineSpan>& spans) {
  // With no spans the findings come back untouched, without a scan.
  if (spans.empty()) return findings;
  // erase_if keeps the remaining findings in their order.
  std::erase_if(findings, [&](const Finding& finding) { return startsInAny(finding, spans); });
  return findings;
}

// The spans of those of `types` that only preview code of the project makes.
void addTypesMadeOnlyInPreviews(const std::vector<DeclaredType>& types,
                                const rules::ProjectFacts& facts, std::vector<LineSpan>& spans) {
  for (const DeclaredType& type : types) {
    if (facts.isMadeOnlyInPreviews(type.name)) spans.push_back(type.span);
  }
}

}  // namespace

std::vector<Finding> withoutPreviewFindings(std::vector<Finding> findings, SyntaxNode root,
                                            const rules::ProjectFacts* facts) {
  // With no findings the tree walk is skipped altogether.
  if (findings.empty()) return findings;
  std::vector<LineSpan> spans = previewCodeSpans(root);
  // Without facts, only the file's own preview code counts.
  if (facts) addTypesMadeOnlyInPreviews(previewCandidateTypes(root), *facts, spans);
  return withoutFindingsIn(std::move(findings), spans);
}

std::vector<Finding> withoutTypesMadeOnlyInPreviews(std::vector<Finding> findings,
                                                    const std::vector<DeclaredType>& types,
                                                    const rules::ProjectFacts& facts) {
  if (findings.empty()) return findings;
  std::vector<LineSpan> spans;
  addTypesMadeOnlyInPreviews(types, facts, spans);
  return withoutFindingsIn(std::move(findings), spans);
}

}  // namespace kestrivane
