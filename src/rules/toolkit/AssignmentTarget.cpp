/*
 * Recognises assignments in the flat sequence-expression form, where the target is the first
 * element and the operator the second.
 */
#include "rules/toolkit/AssignmentTarget.h"

#include <string_view>
#include <vector>

namespace kestrivane::rules {

namespace {

bool isCompoundAssignment(std::string_view op) {
  return op == "+=" || op == "-=" || op == "*=" || op == "/=";
}

}  // namespace

SyntaxNode assignmentTarget(SyntaxNode sequence) {
  if (!sequence.is(NodeKind::SequenceExpr)) return {};
  std::vector<SyntaxNode> elements = sequence.elements();
  if (elements.size() < 3) return {};
  SyntaxNode op = elements[1];
  const bool assigns = op.is(NodeKind::AssignmentOperator) ||
                       (op.is(NodeKind::BinaryOperator) && isCompoundAssignment(op.operatorText()));
  return assigns ? elements[0] : SyntaxNode{};
}

}  // namespace kestrivane::rules
