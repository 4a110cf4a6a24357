/*
 * Serves constant name lists as spans over constexpr arrays, valid for the whole program, plus two
 * lookups: exact equality for names and case-sensitive substring search for markers.
 */
#include "rules/words/ControlNames.h"

#include <algorithm>
#include <array>

namespace kestrivane::rules {

namespace {

constexpr std::array<std::string_view, 6> kSwiftUIInteractiveControls = {
    "Button", "Link", "NavigationLink", "Toggle", "Slider", "Stepper"};

// Markers match as substrings, so text holding "UIAccessibility.isReduceMotionEnabled" already
// matches the shorter "isReduceMotionEnabled" entry.
constexpr std::array<std::string_view, 4> kSwiftUIReduceMotionMarkers = {
    "accessibilityReduceMotion", "isReduceMotionEnabled", "UIAccessibility.isReduceMotionEnabled",
    "AccessibilityInfo"};

constexpr std::array<std::string_view, 3> kUIKitReduceMotionMarkers = {
    "isReduceMotionEnabled", "UIAccessibility.isReduceMotionEnabled", "accessibilityReduceMotion"};

// Bare member names with no receiver.
constexpr std::array<std::string_view, 4> kUIKitAnimationCalls = {
    "animate", "animateKeyframes", "transition", "performSystemAnimation"};

// Each optional and implicitly unwrapped spelling is listed on its own because containsWord
// compares whole strings: "UILabel?" matches only itself, and "UILabel ?" matches no entry.
constexpr std::array<std::string_view, 9> kUIKitTextElementTypes = {
    "UILabel",     "UILabel!",    "UILabel?",     "UITextView",  "UITextView!",
    "UITextView?", "UITextField", "UITextField!", "UITextField?"};

// Constructor names carry no '!' or '?' marks.
constexpr std::array<std::string_view, 3> kUIKitTextElementConstructors = {"UILabel", "UITextView",
                                                                           "UITextField"};

}  // namespace

std::span<const std::string_view> swiftUIInteractiveControlNames() {
  return kSwiftUIInteractiveControls;
}

std::span<const std::string_view> swiftUIReduceMotionMarkers() {
  return kSwiftUIReduceMotionMarkers;
}

std::span<const std::string_view> uiKitReduceMotionMarkers() {
  return kUIKitReduceMotionMarkers;
}

std::span<const std::string_view> uiKitAnimationCallNames() {
  return kUIKitAnimationCalls;
}

std::span<const std::string_view> uiKitTextElementTypes() {
  return kUIKitTextElementTypes;
}

std::span<const std::string_view> uiKitTextElementConstructors() {
  return kUIKitTextElementConstructors;
}

bool containsWord(std::span<const std::string_view> words, std::string_view word) {
  // Linear search with exact, case-sensitive equality.
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool containsAnyMarker(std::string_view text, std::span<const std::string_view> markers) {
  // Stops at the first marker found; an empty marker list gives false.
  return std::any_of(markers.begin(), markers.end(), [text](std::string_view marker) {
    return text.find(marker) != std::string_view::npos;
  });
}

}  // namespace kestrivane::rules
