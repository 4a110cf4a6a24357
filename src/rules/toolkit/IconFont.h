#pragma once

#include "rules/framework/Rule.h"

namespace kestrivane::rules {

// A custom font call (`UIFont(name: "FontAwesome", size: 14)`, `.custom("MaterialIcons",
// size: 20)`) whose font name, as written, says it draws icons: its characters are pictures,
// not reading text.
bool namesIconFont(SyntaxNode fontCall);

}  // namespace kestrivane::rules
