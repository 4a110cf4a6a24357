#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// The file's own functions and the closures it keeps in variables (`let apply = { ... }`),
// by name: what a call of `apply()`, `expand()` or `self.expand()` runs, when the file says.
class OwnCallables {
 public:
  explicit OwnCallables(SyntaxNode root);

  // The name `call` invokes on the file's own code: `expand` of `expand()`, `self.expand()`
  // or `self?.expand()`; empty for any other call.
  static std::string_view calledName(SyntaxNode call);

  // The function bodies and stored closures of the file named like what `call` invokes.
  std::vector<SyntaxNode> bodiesCalledBy(SyntaxNode call) const;
  std::vector<SyntaxNode> bodiesNamed(std::string_view name) const;

 private:
  std::multimap<std::string_view, SyntaxNode> bodies_;
};

}  // namespace kestrivane::rules
