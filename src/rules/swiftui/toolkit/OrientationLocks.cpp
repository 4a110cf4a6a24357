#include "rules/swiftui/toolkit/OrientationLocks.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"

namespace kestrivane::rules {

namespace {

constexpr std::string_view kMaskType = "UIInterfaceOrientationMask";

enum OrientationBits : unsigned { kPortrait = 1, kLandscape = 2, kAll = 4 };

unsigned orientationBit(SyntaxNode node) {
  if (!node.is(NodeKind::MemberAccess)) return 0;
  std::string_view member = node.memberName();
  if (member == "portrait" || member == "portraitUpsideDown") return kPortrait;
  if (member == "landscape" || member == "landscapeLeft" || member == "landscapeRight") {
    return kLandscape;
  }
  if (member == "all" || member == "allButUpsideDown") return kAll;
  return 0;
}

unsigned orientationsIn(SyntaxNode node) {
  if (!node) return 0;
  unsigned bits = orientationBit(node);
  for (SyntaxNode part : node.descendants()) bits |= orientationBit(part);
  return bits;
}

bool restrictsToOneKind(unsigned bits) {
  return bits == kPortrait || bits == kLandscape;
}

// The first portrait or landscape orientation written in `node`.
SyntaxNode firstOrientation(SyntaxNode node) {
  if (orientationBit(node) & (kPortrait | kLandscape)) return node;
  for (SyntaxNode part : node.descendants()) {
    if (orientationBit(part) & (kPortrait | kLandscape)) return part;
  }
  return {};
}

// `orientationLock`, `supportedOrientations`, `allowedOrientationMask`, `lockOrientation`.
bool isLockName(std::string_view name) {
  std::string lower = lowercased(name);
  if (lower.find("orientation") == std::string::npos) return false;
  for (std::string_view word : {"lock", "mask", "supported", "allowed"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

bool mentionsMaskType(SyntaxNode value) {
  for (SyntaxNode part : value.descendants()) {
    if (part.is(NodeKind::DeclRef) && part.baseName() == kMaskType) return true;
  }
  return false;
}

// A variable that holds an orientation mask: by its type, its value or its name.
bool holdsMask(SyntaxNode binding) {
  SyntaxNode annotation = binding.typeAnnotation();
  return (annotation && annotation.typeText().find(kMaskType) != std::string_view::npos) ||
         mentionsMaskType(binding.initializer()) || isLockName(binding.pattern().name());
}

// The name an assignment target ends in: `orientationLock`, `AppDelegate.orientationLock`.
std::string_view targetName(SyntaxNode target) {
  if (target.is(NodeKind::DeclRef)) return target.baseName();
  if (target.is(NodeKind::MemberAccess)) return target.memberName();
  return {};
}

// The callee with a plain base: `AppUtility.lockOrientation`, `OrientationManager.shared.lock`.
std::string calleePath(SyntaxNode call) {
  SyntaxNode callee = call.calledExpression();
  if (callee.is(NodeKind::DeclRef)) return std::string(callee.baseName());
  if (!callee.is(NodeKind::MemberAccess)) return {};
  SyntaxNode base = callee.base();
  std::string path;
  if (base.is(NodeKind::DeclRef) || base.is(NodeKind::MemberAccess)) {
    path = std::string(base.trimmedText()) + ".";
  }
  return path + std::string(callee.memberName());
}

bool returnsMask(SyntaxNode function) {
  SyntaxNode body = function.body();
  if (!body) return false;
  std::string_view header =
      function.tree().source().substr(function.start(), body.start() - function.start());
  size_t arrow = header.rfind("->");
  return arrow != std::string_view::npos && header.find(kMaskType, arrow) != std::string_view::npos;
}

// The function, closure or accessor a node stands in; null at type or file level.
// A variable declared in the function or closure `use` stands in, before it: a local value
// being worked out (`var mask = ...; if x { mask = .portrait }`), not the app's setting.
bool isLocalVariable(SyntaxNode use, std::string_view name) {
  SyntaxNode scope = enclosingLocalScope(use);
  for (SyntaxNode node : scope.descendants()) {
    if (node.start() >= use.start()) break;
    if (node.is(NodeKind::IdentifierPattern) && node.name() == name) return true;
  }
  return false;
}

// A call that sets a mask: its own name says so (`lockOrientation`, `supportedOrientations`),
// or it is a `lock` on an orientation object (`OrientationManager.shared.lock`). Calls on a
// mask-like value (`supportedOrientations.append`, `orientationMask.contains`) are not.
bool isLockCall(SyntaxNode call) {
  std::string_view name = calleeName(call);
  if (name.empty()) name = calleeMemberName(call);
  if (isLockName(name)) return true;
  return lowercased(name).find("lock") != std::string::npos && isLockName(calleePath(call));
}

class LockFinder {
 public:
  explicit LockFinder(SyntaxNode root) {
    for (SyntaxNode node : root.descendants()) {
      if (node.is(NodeKind::PatternBinding) && holdsMask(node)) {
        maskVariables_.emplace(node.pattern().name());
      }
    }
  }

  // Where `node` names a lock, or nothing when it is none.
  SyntaxNode lockAt(SyntaxNode node) const {
    switch (node.kind()) {
      case NodeKind::VariableDecl:
        return variableLock(node);
      case NodeKind::FunctionDecl:
        return functionLock(node);
      case NodeKind::SequenceExpr:
        return assignmentLock(node);
      case NodeKind::CallExpr:
        return callLock(node);
      default:
        return {};
    }
  }

 private:
  // Only properties and globals hold the app's setting; locals are worked out for a call.
  SyntaxNode variableLock(SyntaxNode declaration) const {
    if (enclosingLocalScope(declaration)) return {};
    for (SyntaxNode binding : declaration.bindings()) {
      if (!binding.pattern().is(NodeKind::IdentifierPattern) || !holdsMask(binding)) continue;
      SyntaxNode value = binding.initializerValue();
      if (!value) value = binding.accessorBlock();
      if (restrictsToOneKind(orientationsIn(value))) return binding.pattern();
    }
    return {};
  }

  SyntaxNode functionLock(SyntaxNode function) const {
    if (!returnsMask(function) || !restrictsToOneKind(orientationsIn(function.body()))) return {};
    // The app delegate's method is named by its `supportedInterfaceOrientationsFor` label.
    for (SyntaxNode child : function.children()) {
      if (child.is(NodeKind::Parameter) &&
          child.trimmedText().starts_with("supportedInterfaceOrientations")) {
        return child;
      }
    }
    return function;
  }

  SyntaxNode assignmentLock(SyntaxNode sequence) const {
    auto assignment = simpleAssignment(sequence);
    if (!assignment) return {};
    std::string_view name = targetName(assignment->target);
    if (!maskVariables_.contains(std::string(name)) && !isLockName(name)) return {};
    if (assignment->target.is(NodeKind::DeclRef) && isLocalVariable(sequence, name)) return {};
    if (!restrictsToOneKind(orientationsIn(assignment->value))) return {};
    return firstOrientation(assignment->value);
  }

  SyntaxNode callLock(SyntaxNode call) const {
    SyntaxNode arguments = call.argumentList();
    if (!arguments) return {};
    std::string_view member = calleeMemberName(call);
    bool forcesOrientation =
        member == "requestGeometryUpdate" ||
        (member == "setValue" &&
         extractStringLiteral(argumentLabeled(call, "forKey").expression()) == "orientation");
    if (forcesOrientation) return firstOrientation(arguments);
    if (isLockCall(call) && restrictsToOneKind(orientationsIn(arguments))) {
      return firstOrientation(arguments);
    }
    return {};
  }

  std::unordered_set<std::string> maskVariables_;
};

}  // namespace

std::vector<uint32_t> orientationLockOffsets(SyntaxNode root) {
  LockFinder finder(root);
  std::vector<uint32_t> offsets;
  std::unordered_set<uint32_t> scopesWithLock;
  const syntax::SyntaxTree& tree = root.tree();
  uint32_t end = tree.subtreeEndOf(root.index());
  for (uint32_t index = root.index() + 1; index < end;) {
    SyntaxNode node(&tree, index);
    SyntaxNode lock = finder.lockAt(node);
    if (!lock) {
      ++index;
      continue;
    }
    SyntaxNode scope = enclosingLocalScope(node);
    if (!scope || scopesWithLock.insert(scope.index()).second) offsets.push_back(lock.start());
    // What a lock contains is part of it.
    index = tree.subtreeEndOf(index);
  }
  return offsets;
}

}  // namespace kestrivane::rules
