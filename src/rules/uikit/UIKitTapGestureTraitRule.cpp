/*
 * Reports `addGestureRecognizer` calls that add a tap recognizer to a view the file never
 * announces as a button or link; this happens in precise mode only. `visit` only collects
 * single-argument `addGestureRecognizer` calls. At the end of the file, `visitPost` walks the
 * whole tree once into a `FileFacts` of announced paths and types, passive recognizers and
 * declared variable types. It then runs each collected call through a chain of exclusions that can
 * each skip it. Paths are compared as text keys from `pathKey`, with `self` keys scoped to their
 * enclosing type. Variables are looked up by their last name component, so same-named variables in
 * different scopes share facts.
 */
#include "rules/uikit/UIKitTapGestureTraitRule.h"

#include <map>
#include <set>
#include <string>

#include "rules/framework/FindingBuilder.h"
#include "rules/toolkit/AssignmentTarget.h"
#include "rules/toolkit/EnclosingScope.h"
#include "rules/toolkit/RuleSupport.h"
#include "rules/uikit/toolkit/ElementPath.h"
#include "rules/uikit/toolkit/UIKitViewTracking.h"
#include "rules/uikit/toolkit/VariableTypes.h"

namespace kestrivane::rules {

namespace {

constexpr std::string_view kSelf = "self";

// The text is lowercased before searching, so the words must be given in lower case; `"dismiss"`
// matches `configureDismissRecognizer`.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  const std::string lowered = lowercased(text);
  for (std::string_view word : words) {
    if (lowered.find(word) != std::string::npos) return true;
  }
  return false;
}

// Case-sensitive suffix test; callers lowercase first where case should not matter.
bool endsWithAny(std::string_view text, std::initializer_list<std::string_view> endings) {
  for (std::string_view ending : endings) {
    if (text.ends_with(ending)) return true;
  }
  return false;
}

// A name for the object a path expression reaches; "self" for `self`.
std::string pathKey(SyntaxNode expression) {
  // `self` is caught before `elementPath`. An expression with no element path gives an empty key,
  // which callers treat as unknown.
  if (expression.is(NodeKind::DeclRef) && expression.baseName() == kSelf) {
    return std::string(kSelf);
  }
  const auto path = elementPath(expression);
  return path ? path->key : std::string();
}

// `"self.card.icon"` gives `"icon"`; a key without dots comes back whole.
std::string_view lastName(std::string_view key) {
  const size_t dot = key.rfind('.');
  return dot == std::string_view::npos ? key : key.substr(dot + 1);
}

// What the file says about its views and recognizers, gathered in one pass.
struct FileFacts {
  std::set<std::string> announced;       // paths given a button or link trait, or custom actions
  std::set<std::string> announcedTypes;  // types that declare their own traits or actions
  std::set<std::string> passive;         // recognizers letting touches through or multi-tap
  std::map<std::string, std::string> declaredText;  // variable -> type and initializer text
  std::map<std::string, std::string> typeOf;        // variable -> declared or built type

  // `announced` key for a path under the type it is written in (`self` paths of two types
  // differ).
  static std::string scoped(const std::string& key, SyntaxNode at) {
    // Keys other than `self` stay unscoped, so `card` set in one type matches `card` in another.
    // `self` inside `class Tile` becomes `self@Tile`, and outside any type it becomes `self@`.
    if (key != kSelf) return key;
    const SyntaxNode type = enclosingTypeDeclaration(at);
    return std::string(kSelf) + "@" + std::string(type ? type.name() : "");
  }
};

// `x.accessibilityTraits` -> "x"; `accessibilityTraits` -> "self"; nothing for other members.
std::optional<std::string> ownerOf(SyntaxNode target, std::string_view member) {
  // For member `accessibilityTraits`, the key `card.icon.accessibilityTraits` gives `card.icon`
  // and the key `accessibilityTraits` alone gives `self`. The key `myaccessibilityTraits` fails
  // the dot check and gives nothing.
  const std::string key = pathKey(target);
  if (key == member) return std::string(kSelf);
  if (key.size() > member.size() + 1 && key.ends_with(member) &&
      key[key.size() - member.size() - 1] == '.') {
    return key.substr(0, key.size() - member.size() - 1);
  }
  return std::nullopt;
}

// Case-sensitive substring tests, so `.button`, `UIButton` and `.link` match, while a lowercase
// `link` with no dot before it does not.
bool namesButtonOrLink(std::string_view text) {
  return text.find("button") != std::string_view::npos ||
         text.find("Button") != std::string_view::npos ||
         text.find(".link") != std::string_view::npos ||
         text.find("Link") != std::string_view::npos;
}

void gatherAssignment(SyntaxNode sequence, FileFacts& facts) {
  // Sequences with no assignment target are ignored.
  const SyntaxNode target = assignmentTarget(sequence);
  if (!target) return;
  const std::string_view text = sequence.trimmedText();
  // The whole statement text is tested, so `x.accessibilityTraits = .button` announces `x`, but `=
  // .staticText` does not.
  if (auto owner = ownerOf(target, "accessibilityTraits"); owner && namesButtonOrLink(text)) {
    facts.announced.insert(FileFacts::scoped(*owner, sequence));
  }
  // Any assignment of custom actions announces the owner, whatever value is assigned.
  if (auto owner = ownerOf(target, "accessibilityCustomActions")) {
    facts.announced.insert(FileFacts::scoped(*owner, sequence));
  }
  // `false` anywhere in the lowercased text marks the recognizer passive, under its unscoped key.
  if (auto owner = ownerOf(target, "cancelsTouchesInView"); owner && containsAny(text, {"false"})) {
    facts.passive.insert(*owner);
  }
  // Any tap count other than an explicit `= 1` or `=1`, such as `numberOfTapsRequired = 2`, marks
  // the recognizer passive.
  if (auto owner = ownerOf(target, "numberOfTapsRequired");
      owner && !containsAny(text, {"= 1"}) && !text.ends_with("=1")) {
    facts.passive.insert(*owner);
  }
}

// `publisher.assign(to: \.accessibilityTraits, on: x)`: traits bound from a model, which
// the file cannot read; a view whose traits a model drives is taken as announced.
void gatherTraitBinding(SyntaxNode call, FileFacts& facts) {
  const SyntaxNode keyPath = argumentLabeled(call, "to");
  const SyntaxNode on = argumentLabeled(call, "on");
  // Only key paths whose text ends with `.accessibilityTraits` count, such as
  // `\.accessibilityTraits`; the `on:` object is recorded only when it yields a key.
  if (!keyPath || !on || !keyPath.expression().trimmedText().ends_with(".accessibilityTraits")) {
    return;
  }
  const std::string key = pathKey(on.expression());
  if (!key.empty()) facts.announced.insert(FileFacts::scoped(key, call));
}

// `x.accessibilityTraits.insert(.button)`, `formUnion([.button])`.
void gatherTraitInsertion(SyntaxNode call, FileFacts& facts) {
  const std::string_view member = calleeMemberName(call);
  if (member == "assign") return gatherTraitBinding(call, facts);
  // `insert`, `formUnion` and `update` on a traits member count only when the argument text names
  // a button or link.
  if (member != "insert" && member != "formUnion" && member != "update") return;
  const SyntaxNode base = call.calledExpression().base();
  if (!base) return;
  const SyntaxNode arguments = call.argumentList();
  if (auto owner = ownerOf(base, "accessibilityTraits");
      owner && arguments && namesButtonOrLink(arguments.text())) {
    facts.announced.insert(FileFacts::scoped(*owner, call));
  }
}

void gatherDeclaration(SyntaxNode node, FileFacts& facts) {
  // A type implementing `accessibilityActivate` handles activation itself, so additions on `self`
  // inside it are skipped.
  if (node.is(NodeKind::FunctionDecl) && node.name() == "accessibilityActivate") {
    if (const SyntaxNode type = enclosingTypeDeclaration(node)) {
      facts.announcedTypes.insert(std::string(type.name()));
    }
    return;
  }
  if (!node.is(NodeKind::VariableDecl)) return;
  for (const SyntaxNode binding : node.bindings()) {
    const SyntaxNode pattern = binding.pattern();
    if (!pattern.is(NodeKind::IdentifierPattern)) continue;
    const std::string name(pattern.trimmedText());
    // Declaring either property, as an override for example, announces the whole type, and no
    // variable is recorded.
    if (name == "accessibilityTraits" || name == "accessibilityCustomActions") {
      if (const SyntaxNode type = enclosingTypeDeclaration(node)) {
        facts.announcedTypes.insert(std::string(type.name()));
      }
      continue;
    }
    std::string text(binding.trimmedText());
    // `+=` joins the text of every binding with this name in the file, so same-named variables
    // share one entry.
    facts.declaredText[name] += text;
    if (const SyntaxNode annotation = binding.typeAnnotation()) {
      // The annotation text starts with its colon, so `substr(1)` drops it before trimming. A
      // later declaration with the same name overwrites the type.
      facts.typeOf[name] =
          std::string(bareTypeName(trimWhitespace(annotation.trimmedText().substr(1))));
    } else if (const SyntaxNode value = binding.initializerValue()) {
      // Without an annotation, the type comes from an initializer that builds one, such as
      // `UITapGestureRecognizer(target:action:)`; otherwise no type is recorded.
      const std::string_view built = constructedType(value);
      if (!built.empty()) facts.typeOf[name] = std::string(built);
    }
  }
}

FileFacts gatherFacts(SyntaxNode root) {
  FileFacts facts;
  // Every node is visited once. Nodes that are neither sequences nor calls go to
  // `gatherDeclaration`, which ignores all but functions and variables.
  for (const SyntaxNode node : root.descendants()) {
    if (node.is(NodeKind::SequenceExpr)) {
      gatherAssignment(node, facts);
    } else if (node.is(NodeKind::CallExpr)) {
      gatherTraitInsertion(node, facts);
    } else {
      gatherDeclaration(node, facts);
    }
  }
  return facts;
}

// A control's type (`UIButton`, `PrimaryButton`) or a name that says it is one (`button`,
// `actionButton`).
bool isControlType(std::string_view type) {
  // The name is lowercased and then suffix-tested, so `PrimaryButton`, `actionButton` and
  // `UISwitch` match, while `buttonStack` does not.
  return endsWithAny(lowercased(type), {"button", "control", "switch", "slider", "stepper",
                                        "textfield", "textview", "searchbar"});
}

// A screen's, list's or cell's own surface: a tap there dismisses or selects, and the
// elements on it are reached one by one.
bool isBackgroundSurface(std::string_view key, std::string_view type) {
  // The key's last component must equal a surface name, as in `self.view` or `cell.contentView`.
  // The type suffixes are case-sensitive.
  const std::string_view name = lastName(key);
  for (std::string_view surface : {"view", "tableView", "collectionView", "scrollView", "window",
                                   "contentView", "backgroundView", "navigationBar", "tabBar"}) {
    if (name == surface) return true;
  }
  return endsWithAny(type, {"TableView", "CollectionView", "ScrollView", "Cell", "Window"});
}

// The recognizer an `addGestureRecognizer` call adds, when it is a tap recognizer: its
// variable name (empty when built in place) and the text that builds it.
struct TapRecognizer {
  std::string name;
  std::string text;
};

std::optional<TapRecognizer> tapRecognizerOf(SyntaxNode argument, const FileFacts& facts) {
  // A recognizer built in place has an empty name, so the passive check is skipped for it.
  if (argument.is(NodeKind::CallExpr)) {
    if (!isTypeConstruction(argument, "UITapGestureRecognizer")) return std::nullopt;
    return TapRecognizer{{}, std::string(argument.trimmedText())};
  }
  // A path argument counts only when the type recorded for its last component is exactly
  // `UITapGestureRecognizer`.
  const std::string key = pathKey(argument);
  if (key.empty()) return std::nullopt;
  const std::string name(lastName(key));
  const auto type = facts.typeOf.find(name);
  if (type == facts.typeOf.end() || type->second != "UITapGestureRecognizer") return std::nullopt;
  const auto text = facts.declaredText.find(name);
  // The building text is empty when no declaration text was gathered for the name.
  return TapRecognizer{key, text == facts.declaredText.end() ? "" : text->second};
}

// Set up in a function about dismissing (`configureDismissRecognizer`): a tap that closes a
// toast or overlay, which also goes away by itself or through its own button.
bool isInDismissal(SyntaxNode call) {
  // Only the nearest enclosing function decides, and closures in between are passed through. A
  // call outside any function is no dismissal.
  for (SyntaxNode ancestor = call.parent(); ancestor; ancestor = ancestor.parent()) {
    if (ancestor.is(NodeKind::FunctionDecl)) {
      return containsAny(ancestor.name(), {"dismiss"});
    }
  }
  return false;
}

}  // namespace

const RuleInfo& UIKitTapGestureTraitRule::staticInfo() {
  static const RuleInfo info{
      .id = "A11Y.UIKIT.TAP_GESTURE_TRAIT",
      .name = "Tap Gesture Without Button Trait",
      .description =
          "A view with a tap gesture recognizer must be announced as a button or "
          "link, or offer custom actions",
      .severity = Severity::major,
      .category = IssueCategory::traits,
      .framework = Framework::uikit,
      .wcagReferences = {&WCAGReferences::nameRoleValue(), &WCAGReferences::keyboard()},
  };
  return info;
}

void UIKitTapGestureTraitRule::visit(SyntaxNode node) {
  // Only precise mode collects calls, so outside it `additions_` stays empty and `visitPost`
  // returns at once.
  if (!context().precise() || !node.is(NodeKind::CallExpr)) return;
  const SyntaxNode callee = node.calledExpression();
  // `view.addGestureRecognizer(tap)` and a bare `addGestureRecognizer(tap)` both count; any other
  // argument count is ignored.
  const bool adds = callee.is(NodeKind::MemberAccess)
                        ? callee.memberName() == "addGestureRecognizer"
                        : calleeName(node) == "addGestureRecognizer";
  if (adds && node.arguments().size() == 1) additions_.push_back(node);
}

void UIKitTapGestureTraitRule::visitPost(SyntaxNode node) {
  if (!node.is(NodeKind::SourceFile) || additions_.empty()) return;
  // Facts are gathered only when at least one addition was collected, and they are gathered once
  // for all of them.
  const FileFacts facts = gatherFacts(node);
  for (const SyntaxNode call : additions_) {
    const auto recognizer = tapRecognizerOf(call.firstArgument().expression(), facts);
    if (!recognizer) continue;
    // Passive recognizers are matched by their full path text, as `ownerOf` recorded it.
    if (!recognizer->name.empty() && facts.passive.contains(recognizer->name)) continue;
    // Wording in the name or building text skips the recognizer; `#selector(endEditing)` matches
    // through the lowercased `endediting`.
    if (containsAny(recognizer->name + " " + recognizer->text,
                    {"keyboard", "endediting", "resignfirstresponder", "debug", "developer",
                     "hidden", "secret"})) {
      continue;
    }
    const SyntaxNode callee = call.calledExpression();
    const SyntaxNode base = callee.is(NodeKind::MemberAccess) ? callee.base() : SyntaxNode{};
    // No base means the call is on `self`. A base with no path key cannot be judged and is
    // skipped.
    const std::string key = base ? pathKey(base) : std::string(kSelf);
    if (key.empty()) continue;
    std::string type;
    if (key == kSelf) {
      const SyntaxNode declaration = enclosingTypeDeclaration(call);
      if (!declaration || facts.announcedTypes.contains(std::string(declaration.name()))) {
        continue;
      }
      // The class may be declared in one place and extended in another.
      for (const SyntaxNode same : declarationsOfSameType(node, declaration)) {
        for (const SyntaxNode inherited : same.inheritedTypes()) {
          const std::string_view name = inherited.trimmedText();
          // An inherited control, background surface or view controller type ends the check for
          // this addition. For `class Card: UIView`, `UIView` fails all three, so `type` stays
          // empty.
          if (isControlType(name) || isBackgroundSurface("", name) ||
              name.ends_with("ViewController")) {
            type = std::string(name);
          }
        }
      }
      // The type's own name can also mark it a control, as in `class RoundButton: UIView`.
      if (isControlType(declaration.name()) || !type.empty()) continue;
    } else if (const auto found = facts.typeOf.find(std::string(lastName(key)));
               found != facts.typeOf.end()) {
      // Other paths take the type recorded for their last component, or none.
      type = found->second;
    }
    // `self.tableView` is a surface by name, `card.likeButton` is a control by name, and a
    // variable typed `ProfileCell` is a surface by type.
    if (isControlType(type) || isControlType(lastName(key)) || isBackgroundSurface(key, type)) {
      continue;
    }
    // A view inside an element announced as a button is activated through that element.
    if (facts.announced.contains(FileFacts::scoped(key, call)) ||
        facts.announced.contains(FileFacts::scoped(std::string(kSelf), call))) {
      continue;
    }
    // A dismissal tap is checked last, after the cheaper fact lookups.
    if (isInDismissal(call)) continue;
    // The finding points at the member name in `x.addGestureRecognizer`, or at the bare callee.
    const SyntaxNode name = callee.is(NodeKind::MemberAccess) ? callee.memberNameNode() : callee;
    const RecordedPlace place = placeOf(name);
    // A `self` target is shown as "this view"; any other target is shown as its quoted path.
    const std::string shown = key == kSelf ? "this view" : "'" + key + "'";
    report(makeFindingAt(
        staticInfo(), fixedWidthLocation(context().filePath(), place.line, place.column),
        trimWhitespace(call.text()),
        FindingText{
            .title = "Tappable view not announced as a button",
            .description =
                "A tap gesture recognizer is added to " + shown +
                ", which is not a control, and the file never gives it the .button or .link "
                "trait or custom actions. VoiceOver reads it as plain content, so people do "
                "not learn that it can be activated, and Switch Control and Full Keyboard "
                "Access may not reach it.",
            .severity = Severity::major,
            .confidence = 0.75,
            .category = IssueCategory::traits,
            .framework = Framework::uikit,
            .summary = "Tap gesture recognizer on a view without the button trait",
            .suggestion = "Use a UIButton, or make the view an accessibility element with a "
                          "label and accessibilityTraits including .button",
            .patch = "accessibilityTraits.insert(.button)",
            .references = {appleReference(
                "Apple Developer - accessibilityTraits",
                "/documentation/objectivec/nsobject/1615202-accessibilitytraits")},
        }));
  }
}

}  // namespace kestrivane::rules
