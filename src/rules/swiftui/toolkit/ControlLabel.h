#pragma once

#include "rules/framework/Rule.h"

// Where a SwiftUI control keeps the views it shows as its label, and what they show.
namespace kestrivane::rules {

// The label part of a control call:
// - `label:` written as an additional trailing closure (`Button { act() } label: { ... }`) or
//   as an argument (`Button(action: act, label: { ... })`): that closure or expression;
// - a first argument without a label that is not a closure (`Button("Save") { ... }`,
//   `NavigationLink(title) { Detail() }`): a title, the trailing closure is something else;
// - otherwise the trailing closure (`Button(action: act) { ... }`,
//   `NavigationLink(destination: D()) { ... }`, `Toggle(isOn: $on) { ... }`).
// Null content when the call has none of these.
struct ControlLabel {
  SyntaxNode content;
  bool isTitle = false;

  // True when `node` is the content or lies inside it.
  bool contains(SyntaxNode node) const;
  // A title, or a `Text` or `Label` view in the content.
  bool showsText() const;
  // An `Image` view in the content and no text.
  bool showsOnlyImages() const;
  // An accessibility label applied inside the content (on the image or a container).
  bool namesItself() const;
};

ControlLabel controlLabelOf(SyntaxNode control);

// `Button`, `Link` or `NavigationLink`, called by name or qualified (`SwiftUI.Button`).
bool isButtonOrLinkCall(SyntaxNode call);

// A button or link whose label shows only images and that no accessibility label names:
// neither inside its label nor on the control or a view around it.
bool isUnnamedImageOnlyControl(SyntaxNode call);

// The nearest button or link around `node` whose label holds it, or null.
SyntaxNode enclosingButtonOrLinkLabelling(SyntaxNode node);

// True when `node` lies in the `icon:` closure or argument of a `Label` view.
bool isInLabelIcon(SyntaxNode node);

}  // namespace kestrivane::rules
