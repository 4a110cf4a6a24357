#pragma once

#include <span>
#include <string_view>

// Constant word lists shared by the touch-target, reduce-motion and fixed-font rules.
namespace kestrivane::rules {

// SwiftUI controls whose content is tappable: "Button", "Link", "NavigationLink", "Toggle",
// "Slider", "Stepper".
std::span<const std::string_view> swiftUIInteractiveControlNames();

// Texts whose presence anywhere in a SwiftUI file shows it consults Reduce Motion.
std::span<const std::string_view> swiftUIReduceMotionMarkers();

// Texts whose presence anywhere in a UIKit file shows it consults Reduce Motion.
std::span<const std::string_view> uiKitReduceMotionMarkers();

// `UIView` class methods that start an animation.
std::span<const std::string_view> uiKitAnimationCallNames();

// Type annotations that mark a UIKit text element (label, text view, text field).
std::span<const std::string_view> uiKitTextElementTypes();

// Constructors of UIKit text elements.
std::span<const std::string_view> uiKitTextElementConstructors();

// True when `word` equals one of `words`.
bool containsWord(std::span<const std::string_view> words, std::string_view word);

// True when `text` contains one of `markers` as a case-sensitive substring.
bool containsAnyMarker(std::string_view text, std::span<const std::string_view> markers);

}  // namespace kestrivane::rules
