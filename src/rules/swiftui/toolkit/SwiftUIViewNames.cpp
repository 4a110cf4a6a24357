#include "rules/swiftui/toolkit/SwiftUIViewNames.h"

#include <algorithm>
#include <array>

namespace kestrivane::rules {

namespace {

// Sorted, for binary search.
constexpr auto kBuiltInViews = std::to_array<std::string_view>({
    "AnyView",
    "AsyncImage",
    "Button",
    "Canvas",
    "Capsule",
    "Circle",
    "Color",
    "ColorPicker",
    "ContainerRelativeShape",
    "ContentUnavailableView",
    "ControlGroup",
    "DatePicker",
    "DisclosureGroup",
    "Divider",
    "EditButton",
    "Ellipse",
    "EmptyView",
    "ForEach",
    "Form",
    "Gauge",
    "GeometryReader",
    "Grid",
    "GridRow",
    "Group",
    "GroupBox",
    "HSplitView",
    "HStack",
    "Image",
    "Label",
    "LabeledContent",
    "LazyHGrid",
    "LazyHStack",
    "LazyVGrid",
    "LazyVStack",
    "LinearGradient",
    "Link",
    "List",
    "Map",
    "Menu",
    "MultiDatePicker",
    "NavigationLink",
    "NavigationSplitView",
    "NavigationStack",
    "NavigationView",
    "OutlineGroup",
    "PasteButton",
    "Path",
    "Picker",
    "ProgressView",
    "RadialGradient",
    "Rectangle",
    "RoundedRectangle",
    "ScrollView",
    "ScrollViewReader",
    "Section",
    "SecureField",
    "ShareLink",
    "Slider",
    "Spacer",
    "Stepper",
    "TabView",
    "Table",
    "Text",
    "TextEditor",
    "TextField",
    "TimelineView",
    "Toggle",
    "VSplitView",
    "VStack",
    "VideoPlayer",
    "ViewThatFits",
    "ZStack",
});

static_assert(std::is_sorted(kBuiltInViews.begin(), kBuiltInViews.end()));

constexpr auto kTransparentViews = std::to_array<std::string_view>({"AnyView", "Group"});

constexpr auto kArrangingViews = std::to_array<std::string_view>(
    {"ForEach", "HStack", "LazyHStack", "LazyVStack", "TabView", "VStack", "ZStack"});

}  // namespace

bool isSwiftUIBuiltInView(std::string_view name) {
  return std::binary_search(kBuiltInViews.begin(), kBuiltInViews.end(), name);
}

bool isTransparentSwiftUIView(std::string_view name) {
  return std::find(kTransparentViews.begin(), kTransparentViews.end(), name) !=
         kTransparentViews.end();
}

bool isArrangingSwiftUIView(std::string_view name) {
  return std::find(kArrangingViews.begin(), kArrangingViews.end(), name) != kArrangingViews.end();
}

}  // namespace kestrivane::rules
