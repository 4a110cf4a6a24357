#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrivane::rules {

// What one fact says about a name of the project.
enum class FactKind : char {
  typeDeclared = 'T',      // `name` is a class or struct; `detail`: its inherited types, ','
  shownAsScreen = 'S',     // a controller of type `name` is pushed, presented or made a root
  notAScreen = 'N',        // ... embedded: a child, a page, search results, a popover
  titled = 'L',            // a title reaches controllers of type `name` (`x.title = ...`)
  labelledMember = 'A',    // a view property `name` is given a label, element state or traits
                           // through another value (`cell.iconView.accessibilityLabel = ...`)
  instantiated = 'I',      // `name(...)` is called somewhere outside preview code: the type is made
  previewInstance = 'P',   // `name(...)` is called in preview code (`#Preview`, a PreviewProvider)
  hiddenInstance = 'H',    // `name(...)` is made somewhere with `.accessibilityHidden(true)`
  labelledInstance = 'E',  // `name(...)` is made somewhere with `.accessibilityLabel(...)`
  motionCheck = 'M',       // the function or property `name` reads the Reduce Motion setting
  motionRelay = 'R',       // the function or property `name`, which makes or runs animations,
                           // uses the name `detail`: it reads the setting if `detail` does
  announcedView = 'B',     // the body of view type `name` adds a button or link trait
  titledView = 'V',        // the declaration of view type `name` (an extension of it too) titles
                           // its screen or hides the navigation bar
  showsView = 'W',         // view type `name` makes the project's type `detail` (`Detail(...)`)
};

struct Fact {
  FactKind kind;
  std::string name;
  std::string detail;

  auto operator<=>(const Fact&) const = default;
};

// The small facts one file contributes to the project table: sorted, without repeats.
struct FileFacts {
  std::vector<Fact> facts;

  void add(FactKind kind, std::string_view name, std::string_view detail = {});
  // Sorts and drops repeats; gathering ends with it.
  void settle();

  // One fact a line, fields separated by tabs; parse() reads it back (nothing when the text
  // is not such a list).
  std::string serialize() const;
  static std::optional<FileFacts> parse(std::string_view text);

  bool operator==(const FileFacts&) const = default;
};

}  // namespace kestrivane::rules
