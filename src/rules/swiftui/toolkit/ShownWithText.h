#pragma once

#include "rules/framework/Rule.h"

// Whether a view always appears together with text that names it.
namespace kestrivane::rules {

// True when `view` (an image, or a use of a property or function that builds one) is shown
// in the same piece of content as text: in the nearest stack (`HStack`, `VStack`, `ZStack`,
// lazy ones included) that holds it (below it, in a vertical stack: an image above a heading
// illustrates it, one below is content of its own), or in a view it overlays or lies behind,
// there is a
// `Text`, a `Label`, a control or view with a title (`Toggle("Wi-Fi", ...)`), or a property,
// function or view type of the file that shows one. Text in an `if` without `else` is not
// always shown and does not count; text in every branch does. The search stops at controls
// and at containers of separate items (`List`, `ForEach`, `ScrollView`, ...). A view built in
// a property or function of its own is judged where the file uses it, every use alike; a map
// `Annotation` with a title names what it shows.
bool isShownWithText(SyntaxNode view);

}  // namespace kestrivane::rules
