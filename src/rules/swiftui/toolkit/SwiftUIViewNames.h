#pragma once

#include <string_view>

namespace kestrivane::rules {

// Views that SwiftUI (with MapKit, AVKit and the shapes) provides. A capitalised call that is
// not one of them is taken to be a view the app defines itself.
bool isSwiftUIBuiltInView(std::string_view name);

// Built-in views that only pass their content through (`Group { X }`, `AnyView(X)`).
bool isTransparentSwiftUIView(std::string_view name);

// Built-in views that only arrange the views of their content (stacks, `TabView`, `ForEach`),
// adding nothing of their own to read.
bool isArrangingSwiftUIView(std::string_view name);

}  // namespace kestrivane::rules
