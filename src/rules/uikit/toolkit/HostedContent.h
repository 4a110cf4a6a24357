#pragma once

#include <set>
#include <string>

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// Names of the file's classes whose screen is content that carries its own title: a SwiftUI
// root in a `UIHostingController` they embed (`addChild(host)`) or whose view they take
// (`view = host.view`), or a web page in the `WKWebView` they make their view.
std::set<std::string> controllersHostingTitledContent(SyntaxNode root);

}  // namespace kestrivane::rules
