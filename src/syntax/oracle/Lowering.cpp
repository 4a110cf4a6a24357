/*
 * Parses source text with tree-sitter's Swift grammar and lowers the result into the flat
 * pre-order node vector of a SyntaxTree. SymbolTable maps each grammar symbol to a Sym category
 * once per process. Lowering walks the tree-sitter tree with a cursor and pushes a Frame for each
 * visited node. enter() decides what each node emits and whether to descend. token() gives start
 * offsets to nodes waiting for their first token, and close() gives end offsets. beforeChild() and
 * afterChild() open and close pseudo nodes that no tree-sitter node stands for. Trailing trivia
 * ends are filled in lazily, once the next token's leading trivia is known.
 */
#include <tree_sitter/api.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/SyntaxTree.h"
#include "syntax/oracle/ParserInput.h"
#include "syntax/oracle/TreeSitterOracle.h"
#include "syntax/oracle/TreeSitterParser.h"

// Language entry point of the Swift grammar. SymbolTable reads symbol and field names through it.
extern "C" const TSLanguage* tree_sitter_swift();

namespace kestrivane::syntax {

namespace {

// Marks a span offset not filled yet. A node's start stays kUnset until a token reaches it, and
// close() drops nodes still in that state.
constexpr uint32_t kUnset = 0xffffffffu;
// The same cap TreeBuilder::finish applies: damage() stops counting at 21.
constexpr int kDamageCap = 21;

// What a tree-sitter symbol means to the lowering.
enum class Sym : uint8_t {
  Token,  // anonymous token with no meaning of its own
  Named,  // a named node without special handling: an Other node
  // A named node that emits nothing: its children attach to whatever the enclosing node attaches
  // to.
  Collapse,
  // Emits an Other node covering the whole node as one token, unless the parser reported errors
  // inside it.
  AtomicOther,
  Comment,
  // An ERROR node or an out-of-range symbol: it is counted as damage and lowered to
  // UnexpectedText.
  Error,
  SimpleIdentifier,
  SelfExpr,
  SuperExpr,
  IntegerLit,
  FloatLit,
  BoolLit,
  NilTok,
  StringLit,
  RegexLit,
  CallExpr,
  ConstructorExpr,
  CallSuffix,
  ValueArguments,
  ValueArgument,
  ValueArgumentLabel,
  LambdaLiteral,
  CaptureList,
  LambdaFunctionType,
  LambdaParameter,
  Statements,
  NavigationExpr,
  NavigationSuffix,
  PrefixExpr,
  PostfixExpr,
  Bang,
  Binary,
  Ternary,
  DirectlyAssignable,
  AsOperator,
  CustomOperator,
  TupleExpr,
  ArrayLit,
  DictLit,
  TryExpr,
  TryOperator,
  AwaitExpr,
  IfStmt,
  SwitchStmt,
  SwitchEntry,
  Statement,
  MacroInvocation,
  SelectorExpr,
  KeyPath,
  SpecialLit,
  Type,
  PropertyDecl,
  ValueBindingPattern,
  Pattern,
  WildcardPattern,
  TypeAnnotation,
  AccessorBlock,
  ClassDecl,
  ProtocolDecl,
  InheritanceSpecifier,
  MemberBlock,
  FunctionDecl,
  InitDecl,
  Parameter,
  FunctionBody,
  Modifiers,
  Attribute,
  Modifier,
  OtherDeclAtomic,
  OtherDecl,
  InterpolationStart,
  RawInterpolation,
  InterpolatedExpr,
  // From here on, anonymous tokens recognised by their text in kAnonymous. Their position among a
  // parent's children opens or closes pseudo nodes.
  Question,
  Colon,
  Comma,
  Equal,
  LBracket,
  RParen,
  Dot,
  KwIn,
};

// Built once per process and indexed by TSSymbol. The field ids are looked up by name, so
// beforeChild() and enter() compare plain integers.
struct SymbolTable {
  std::vector<Sym> syms;
  TSFieldId fieldName = 0;
  TSFieldId fieldOp = 0;
  TSFieldId fieldOperator = 0;
  TSFieldId fieldValue = 0;
  TSFieldId fieldElement = 0;
  TSFieldId fieldBoundIdentifier = 0;
  TSFieldId fieldExternalName = 0;

  static const SymbolTable& get() {
    static const SymbolTable table;
    return table;
  }

 private:
  // Every symbol starts as Named (regular, visible) or Token (anonymous or auxiliary). It is then
  // matched by name against the table of its kind. Several symbol ids can share one name, and each
  // of them gets the same Sym. This linear scan runs only once, inside get().
  SymbolTable() {
    const TSLanguage* lang = tree_sitter_swift();
    struct Entry {
      std::string_view name;
      Sym sym;
    };
    static constexpr Entry kNamed[] = {
        {"comment", Sym::Comment},
        {"multiline_comment", Sym::Comment},
        {"ERROR", Sym::Error},
        {"simple_identifier", Sym::SimpleIdentifier},
        {"self_expression", Sym::SelfExpr},
        {"super_expression", Sym::SuperExpr},
        {"integer_literal", Sym::IntegerLit},
        {"hex_literal", Sym::IntegerLit},
        {"oct_literal", Sym::IntegerLit},
        {"bin_literal", Sym::IntegerLit},
        {"real_literal", Sym::FloatLit},
        {"boolean_literal", Sym::BoolLit},
        {"line_string_literal", Sym::StringLit},
        {"multi_line_string_literal", Sym::StringLit},
        {"raw_string_literal", Sym::StringLit},
        {"regex_literal", Sym::RegexLit},
        {"call_expression", Sym::CallExpr},
        {"constructor_expression", Sym::ConstructorExpr},
        {"call_suffix", Sym::CallSuffix},
        {"constructor_suffix", Sym::CallSuffix},
        {"value_arguments", Sym::ValueArguments},
        {"value_argument", Sym::ValueArgument},
        {"value_argument_label", Sym::ValueArgumentLabel},
        {"lambda_literal", Sym::LambdaLiteral},
        {"capture_list", Sym::CaptureList},
        {"lambda_function_type", Sym::LambdaFunctionType},
        {"lambda_function_type_parameters", Sym::Collapse},
        {"lambda_parameter", Sym::LambdaParameter},
        {"statements", Sym::Statements},
        {"navigation_expression", Sym::NavigationExpr},
        {"navigation_suffix", Sym::NavigationSuffix},
        {"prefix_expression", Sym::PrefixExpr},
        {"postfix_expression", Sym::PostfixExpr},
        {"bang", Sym::Bang},
        {"assignment", Sym::Binary},
        {"additive_expression", Sym::Binary},
        {"multiplicative_expression", Sym::Binary},
        {"comparison_expression", Sym::Binary},
        {"equality_expression", Sym::Binary},
        {"conjunction_expression", Sym::Binary},
        {"disjunction_expression", Sym::Binary},
        {"nil_coalescing_expression", Sym::Binary},
        {"range_expression", Sym::Binary},
        {"infix_expression", Sym::Binary},
        {"bitwise_operation", Sym::Binary},
        {"check_expression", Sym::Binary},
        {"as_expression", Sym::Binary},
        {"ternary_expression", Sym::Ternary},
        {"directly_assignable_expression", Sym::DirectlyAssignable},
        {"as_operator", Sym::AsOperator},
        {"custom_operator", Sym::CustomOperator},
        {"tuple_expression", Sym::TupleExpr},
        {"array_literal", Sym::ArrayLit},
        {"dictionary_literal", Sym::DictLit},
        {"try_expression", Sym::TryExpr},
        {"try_operator", Sym::TryOperator},
        {"await_expression", Sym::AwaitExpr},
        {"if_statement", Sym::IfStmt},
        {"switch_statement", Sym::SwitchStmt},
        {"switch_entry", Sym::SwitchEntry},
        {"switch_pattern", Sym::Collapse},
        {"guard_statement", Sym::Statement},
        {"for_statement", Sym::Statement},
        {"while_statement", Sym::Statement},
        {"repeat_while_statement", Sym::Statement},
        {"do_statement", Sym::Statement},
        {"control_transfer_statement", Sym::Statement},
        {"macro_invocation", Sym::MacroInvocation},
        {"selector_expression", Sym::SelectorExpr},
        {"key_path_expression", Sym::KeyPath},
        {"key_path_string_expression", Sym::KeyPath},
        {"special_literal", Sym::SpecialLit},
        {"playground_literal", Sym::SpecialLit},
        {"user_type", Sym::Type},
        {"array_type", Sym::Type},
        {"dictionary_type", Sym::Type},
        {"optional_type", Sym::Type},
        {"function_type", Sym::Type},
        {"tuple_type", Sym::Type},
        {"opaque_type", Sym::Type},
        {"existential_type", Sym::Type},
        {"metatype", Sym::Type},
        {"protocol_composition_type", Sym::Type},
        {"type_pack_expansion", Sym::Type},
        {"suppressed_constraint", Sym::Type},
        {"type_identifier", Sym::Type},
        {"property_declaration", Sym::PropertyDecl},
        {"protocol_property_declaration", Sym::PropertyDecl},
        {"value_binding_pattern", Sym::ValueBindingPattern},
        {"pattern", Sym::Pattern},
        {"wildcard_pattern", Sym::WildcardPattern},
        {"type_annotation", Sym::TypeAnnotation},
        {"computed_property", Sym::AccessorBlock},
        {"willset_didset_block", Sym::AccessorBlock},
        {"protocol_property_requirements", Sym::AccessorBlock},
        {"class_declaration", Sym::ClassDecl},
        {"protocol_declaration", Sym::ProtocolDecl},
        {"inheritance_specifier", Sym::InheritanceSpecifier},
        {"class_body", Sym::MemberBlock},
        {"enum_class_body", Sym::MemberBlock},
        {"protocol_body", Sym::MemberBlock},
        {"function_declaration", Sym::FunctionDecl},
        {"protocol_function_declaration", Sym::FunctionDecl},
        {"init_declaration", Sym::InitDecl},
        {"parameter", Sym::Parameter},
        {"function_body", Sym::FunctionBody},
        {"modifiers", Sym::Modifiers},
        {"attribute", Sym::Attribute},
        {"member_modifier", Sym::Modifier},
        {"visibility_modifier", Sym::Modifier},
        {"ownership_modifier", Sym::Modifier},
        {"mutation_modifier", Sym::Modifier},
        {"property_modifier", Sym::Modifier},
        {"function_modifier", Sym::Modifier},
        {"inheritance_modifier", Sym::Modifier},
        {"parameter_modifier", Sym::Modifier},
        {"parameter_modifiers", Sym::Modifier},
        {"property_behavior_modifier", Sym::Modifier},
        {"import_declaration", Sym::OtherDeclAtomic},
        {"operator_declaration", Sym::OtherDeclAtomic},
        {"precedence_group_declaration", Sym::OtherDeclAtomic},
        {"associatedtype_declaration", Sym::OtherDeclAtomic},
        {"typealias_declaration", Sym::OtherDecl},
        {"deinit_declaration", Sym::OtherDecl},
        {"subscript_declaration", Sym::OtherDecl},
        {"enum_entry", Sym::OtherDecl},
        {"macro_declaration", Sym::OtherDecl},
        {"type_parameters", Sym::AtomicOther},
        {"type_constraints", Sym::AtomicOther},
        {"type_arguments", Sym::AtomicOther},
        {"availability_condition", Sym::AtomicOther},
        {"directive", Sym::AtomicOther},
        {"diagnostic", Sym::AtomicOther},
        {"shebang_line", Sym::AtomicOther},
        {"throws", Sym::Token},
        {"line_str_text", Sym::Token},
        {"multi_line_str_text", Sym::Token},
        {"raw_str_part", Sym::Token},
        {"raw_str_end_part", Sym::Token},
        {"raw_str_continuing_indicator", Sym::Token},
        {"raw_str_interpolation_start", Sym::Token},
        {"str_escaped_char", Sym::Token},
        {"else", Sym::Token},
        {"where_keyword", Sym::Token},
        {"default_keyword", Sym::Token},
        {"catch_keyword", Sym::Token},
        {"statement_label", Sym::Token},
        {"getter_specifier", Sym::Token},
        {"setter_specifier", Sym::Token},
        {"modify_specifier", Sym::Token},
        {"raw_str_interpolation", Sym::RawInterpolation},
        {"interpolated_expression", Sym::InterpolatedExpr},
    };
    static constexpr Entry kAnonymous[] = {
        {"nil", Sym::NilTok}, {"\\(", Sym::InterpolationStart},
        {"?", Sym::Question}, {":", Sym::Colon},
        {",", Sym::Comma},    {"=", Sym::Equal},
        {"[", Sym::LBracket}, {")", Sym::RParen},
        {".", Sym::Dot},      {"in", Sym::KwIn},
    };
    uint32_t count = ts_language_symbol_count(lang);
    syms.assign(count, Sym::Token);
    for (uint32_t i = 0; i < count; ++i) {
      auto symbol = static_cast<TSSymbol>(i);
      std::string_view name = ts_language_symbol_name(lang, symbol);
      bool named = ts_language_symbol_type(lang, symbol) == TSSymbolTypeRegular;
      syms[i] = named ? Sym::Named : Sym::Token;
      if (named) {
        for (const Entry& entry : kNamed) {
          if (entry.name == name) syms[i] = entry.sym;
        }
      } else {
        for (const Entry& entry : kAnonymous) {
          if (entry.name == name) syms[i] = entry.sym;
        }
      }
    }
    auto field = [lang](std::string_view name) {
      return ts_language_field_id_for_name(lang, name.data(), static_cast<uint32_t>(name.size()));
    };
    fieldName = field("name");
    fieldOp = field("op");
    fieldOperator = field("operator");
    fieldValue = field("value");
    fieldElement = field("element");
    fieldBoundIdentifier = field("bound_identifier");
    fieldExternalName = field("external_name");
  }
};

}  // namespace

// Turns one tree-sitter tree into the pre-order node vector of a SyntaxTree, in one pass
// with a cursor and explicit stacks. Positions come from tokens: a node starts at its first
// token and ends at its last one; trivia is computed from the text between tokens.
class Lowering {
 public:
  static std::unique_ptr<SyntaxTree> run(std::string source, uint64_t timeoutMicros);

 private:
  // skip pushes no frame (missing tokens, comments); token pushes a frame but treats the node's
  // whole span as one token; descend visits the children.
  enum class Action : uint8_t { skip, token, descend };
  enum FrameFlag : uint8_t {
    // The frame of a binary or ternary expression. Nested binary and ternary children add to its
    // ExprList instead of opening their own SequenceExpr, and bare tokens directly in it become
    // operator nodes.
    kFlatten = 1,
    // The declaration's name is already stored as aux, so later name fields leave it alone.
    kNameSet = 2,
    // A prefix expression whose operand is a sequence. The operator goes onto the first operand
    // only; cursor holds the ExprList that the sequence joins.
    kPrefixSplit = 4,
    // This frame is the first operand of a split prefix. On exit it closes the PrefixOperatorExpr
    // stored in prefix.
    kClosesPrefix = 8,
    // A call whose own node is not emitted. Its trailing closures go into the inner call, reopened
    // by reopenCall().
    kFoldsTrailingClosures = 16,
  };

  struct Frame {
    Sym sym;
    uint8_t flags;
    // Field id of this node in its parent. It is 0 unless needsField() asked for it.
    TSFieldId field;
    uint32_t node;         // node emitted for this tree-sitter node, or kNoNode
    uint32_t attach;       // where children go when no pseudo node is open
    uint32_t pseudo;       // inner open node made by this frame (no tree-sitter node of its own)
    uint32_t pseudoOuter;  // outer open node made by this frame
    uint32_t start;
    uint32_t end;
    // A kPrefixSplit frame reuses it for the ExprList that its binary or ternary child attaches
    // to.
    uint32_t cursor;      // string literals: start of the pending plain segment
    uint32_t contentEnd;  // string literals: end of the content
    uint32_t prefix;      // PrefixOperatorExpr this operand completes (kClosesPrefix)
    uint32_t callee;      // kFoldsTrailingClosures: the node lowered from the inner call
  };

  // Working vectors kept per thread from one parse to the next, so that a parse allocates
  // little more than its result. Oversized ones are dropped after use.
  struct Scratch {
    std::vector<NodeData> wide;
    std::vector<Frame> frames;
    std::vector<uint32_t> open;
    std::vector<uint32_t> pendingFullEnd;
  };
  static constexpr size_t kScratchKeepBytes = size_t{4} << 20;

  // All Lowerings on one thread share these vectors, and each clears them on construction. So at
  // most one Lowering may exist per thread at a time.
  static Scratch& threadScratch() {
    thread_local Scratch scratch;
    return scratch;
  }

  // src_ is the original text and is used for every text check. The offsets from tree-sitter,
  // which parsed parsedText, are applied to it directly, so parsedText must keep every byte offset
  // of the source. Clearing keeps capacity for the next parse.
  Lowering(SyntaxTree& tree, std::string_view parsedText, std::vector<DirectiveLine> directives)
      : tree_(tree),
        src_(tree.source_),
        parsed_(parsedText),
        table_(SymbolTable::get()),
        directives_(std::move(directives)),
        scratch_(threadScratch()),
        wide_(scratch_.wide),
        frames_(scratch_.frames),
        open_(scratch_.open),
        pendingFullEnd_(scratch_.pendingFullEnd) {
    wide_.clear();
    frames_.clear();
    open_.clear();
    pendingFullEnd_.clear();
  }
  // Runs after run() has packed wide_. Dropping buffers above 4 MiB keeps one large file from
  // holding its memory for the rest of the thread's life.
  ~Lowering() {
    size_t bytes = wide_.capacity() * sizeof(NodeData) + frames_.capacity() * sizeof(Frame) +
                   (open_.capacity() + pendingFullEnd_.capacity()) * sizeof(uint32_t);
    if (bytes > kScratchKeepBytes) scratch_ = Scratch();
  }
  Lowering(const Lowering&) = delete;
  Lowering& operator=(const Lowering&) = delete;

  void lower(TSTree* tsTree);
  void finishRoot();
  Action enter(const TSTreeCursor& cursor);
  // Whether enter(), beforeChild() or afterChild() look at the field of a `sym` child of `parent`.
  static bool needsField(Sym parent, Sym sym) {
    return sym == Sym::SimpleIdentifier || sym == Sym::Type || parent == Sym::CallSuffix ||
           parent == Sym::TupleExpr || parent == Sym::ArrayLit || parent == Sym::PropertyDecl;
  }
  void exit();
  void beforeChild(Frame& parent, Sym sym, TSFieldId field, uint32_t start, uint32_t end);
  void afterChild(Frame& parent, const Frame& child);

  // The inner pseudo node wins over the outer one. In a PropertyDecl, for example, a value goes
  // into the Initializer rather than its PatternBinding.
  static uint32_t attachOf(const Frame& f) {
    if (f.pseudo != kNoNode) return f.pseudo;
    if (f.pseudoOuter != kNoNode) return f.pseudoOuter;
    return f.attach;
  }

  // The parent is recorded at once. All four span offsets stay kUnset: token() fills the starts
  // and close() fills end; fullEnd waits in pendingFullEnd_.
  uint32_t open(NodeKind kind, uint32_t parent) {
    auto index = static_cast<uint32_t>(nodes().size());
    nodes().push_back(NodeData{kind, 0, parent, 0, kUnset, kUnset, kUnset, kUnset, 0, 0});
    open_.push_back(index);
    return index;
  }
  void close(uint32_t index);
  // Closing a pseudo node also closes any node still open inside it, because close() pops
  // everything down to the given index.
  void closePseudo(Frame& f) {
    if (f.pseudo != kNoNode) close(f.pseudo);
    f.pseudo = kNoNode;
  }
  void closeAllPseudo(Frame& f) {
    closePseudo(f);
    if (f.pseudoOuter != kNoNode) close(f.pseudoOuter);
    f.pseudoOuter = kNoNode;
  }
  // A node with a fixed span and no children (string segments).
  void leaf(NodeKind kind, uint32_t parent, uint32_t start, uint32_t end) {
    auto index = static_cast<uint32_t>(nodes().size());
    nodes().push_back(NodeData{kind, 0, parent, index + 1, start, start, end, end, 0, 0});
  }
  void token(uint32_t start, uint32_t end);
  uint32_t scanTrailing(uint32_t from, uint32_t limit) const;
  uint32_t passSemicolons(uint32_t limit);
  bool foldsTrailingClosures(TSNode call) const;
  uint32_t reopenCall(uint32_t lowered);
  // The count lives in the tree itself, so it survives after the Lowering is gone.
  void damage() {
    if (tree_.damageCount_ < kDamageCap) ++tree_.damageCount_;
  }
  void setAux(uint32_t node, uint32_t start, uint32_t end) {
    nodes()[node].auxStart = start;
    nodes()[node].auxLength = end - start;
  }
  // Decides by the kind of the node a child attaches to: if/switch become IfExpr/SwitchExpr, and
  // types become TypeExpr, only where an expression is expected.
  bool inExpressionContext(uint32_t attach) const {
    NodeKind k = wide_[attach].kind;
    return isExpressionKind(k) || k == NodeKind::ExprList || k == NodeKind::Argument ||
           k == NodeKind::LabeledElement || k == NodeKind::Initializer ||
           k == NodeKind::TernaryOperator || k == NodeKind::Interpolation;
  }
  std::vector<NodeData>& nodes() { return wide_; }
  // ERROR nodes carry a reserved symbol outside the language's table.
  Sym symOf(TSNode node) const {
    TSSymbol symbol = ts_node_symbol(node);
    return symbol < table_.syms.size() ? table_.syms[symbol] : Sym::Error;
  }

  SyntaxTree& tree_;
  std::string_view src_;
  std::string_view parsed_;
  const SymbolTable& table_;
  std::vector<DirectiveLine> directives_;
  // token() only moves this forward, so directives_ must be in text order.
  size_t nextDirective_ = 0;
  Scratch& scratch_;
  std::vector<NodeData>& wide_;  // the nodes while they are built; packed into the tree at the end
  std::vector<Frame>& frames_;
  std::vector<uint32_t>& open_;            // open nodes, innermost last
  std::vector<uint32_t>& pendingFullEnd_;  // closed nodes waiting for their trailing trivia
  uint32_t lastEnd_ = 0;                   // end of the last token
  // Before the first token there is no previous trailing trivia: the first token's leading trivia
  // starts at offset 0.
  bool seenToken_ = false;
  // `-a + b`: tree-sitter applies the prefix operator to the whole sequence; the lowered tree
  // applies it to the first operand, as written. The open PrefixOperatorExpr waiting for it:
  uint32_t prefixTarget_ = kNoNode;
};

uint32_t Lowering::scanTrailing(uint32_t from, uint32_t limit) const {
  uint32_t i = from;
  while (i < limit) {
    char c = src_[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '/' && i + 1 < limit && src_[i + 1] == '/') {
      while (i < limit && src_[i] != '\n' && src_[i] != '\r') ++i;
    } else if (c == '/' && i + 1 < limit && src_[i + 1] == '*') {
      uint32_t j = i;
      int depth = 0;
      while (j + 1 < limit) {
        if (src_[j] == '/' && src_[j + 1] == '*') {
          ++depth;
          j += 2;
        } else if (src_[j] == '*' && src_[j + 1] == '/') {
          j += 2;
          if (--depth == 0) break;
        } else {
          ++j;
        }
      }
      // i still points at the `/`, so the comment becomes leading trivia of whatever follows.
      if (depth != 0) break;  // unterminated: not trivia of this token
      i = j;
    } else {
      break;
    }
  }
  return i;
}

// A `;` between statements is a hidden token in tree-sitter's tree: no frame sees it. It is a
// token of the statement before it, so the nodes closed before it end there and the blanks
// after it are its trailing trivia, not leading trivia of the next statement. Returns the end
// of the last token's trailing trivia.
uint32_t Lowering::passSemicolons(uint32_t limit) {
  // Repeats for `;;` and for semicolons on later lines. Example: "a = 1;  b" after the token `1`
  // (end 5), with limit 8. The `;` at 5 gives pending nodes fullEnd 5 and sets lastEnd_ to 6. The
  // next round returns 8, so both blanks are trailing trivia of the semicolon.
  for (;;) {
    uint32_t trailing = scanTrailing(lastEnd_, limit);
    uint32_t next = trailing;
    while (next < limit && (src_[next] == '\n' || src_[next] == '\r')) {
      next = scanTrailing(next + 1, limit);
    }
    if (next >= limit || src_[next] != ';') return trailing;
    for (uint32_t index : pendingFullEnd_) nodes()[index].fullEnd = trailing;
    pendingFullEnd_.clear();
    lastEnd_ = next + 1;
  }
}

// Called once for each frame that acted as a token, with the frame's byte range. The start is
// clamped to lastEnd_ so that overlapping ranges never move a node back. Empty or fully covered
// ranges, such as missing tokens, assign nothing.
void Lowering::token(uint32_t start, uint32_t end) {
  if (seenToken_ && start < lastEnd_) start = lastEnd_;
  if (end <= start) return;
  uint32_t fullStart = 0;
  if (seenToken_) {
    fullStart = passSemicolons(start);
    // The previous token's trailing trivia ends where this token's leading trivia begins.
    for (uint32_t index : pendingFullEnd_) nodes()[index].fullEnd = fullStart;
    pendingFullEnd_.clear();
  }
  // A directive line is not trivia of the code after it: leading trivia starts after it.
  while (nextDirective_ < directives_.size() && directives_[nextDirective_].end <= start) {
    if (directives_[nextDirective_].end >= fullStart) fullStart = directives_[nextDirective_].end;
    ++nextDirective_;
  }
  // Nodes with no start form a suffix of open_: an outer node was opened earlier and so was
  // reached by the same or an earlier token. The first node that already has a start ends the
  // walk.
  for (size_t k = open_.size(); k-- > 0;) {
    NodeData& d = nodes()[open_[k]];
    if (d.start != kUnset) break;
    d.start = start;
    d.fullStart = fullStart;
  }
  lastEnd_ = end;
  seenToken_ = true;
}

// Pops open nodes down to and including index, so inner nodes still open end at the same token.
void Lowering::close(uint32_t index) {
  while (!open_.empty()) {
    uint32_t top = open_.back();
    open_.pop_back();
    NodeData& d = nodes()[top];
    if (d.start == kUnset) {
      // The node is the last open one, so everything after it in the vector lies inside it.
      // Truncating removes it together with any such content.
      nodes().resize(top);  // nothing of it is in the text (only missing tokens)
    } else {
      d.end = lastEnd_;
      d.subtreeEnd = static_cast<uint32_t>(nodes().size());
      // Its fullEnd becomes known only when the next token, or the end of the file, fixes where
      // the trailing trivia stops.
      pendingFullEnd_.push_back(top);
    }
    if (top == index) break;
  }
}

// `let b = Button(action: {}) { Image("x") }`: in some positions tree-sitter reads the trailing
// closures as a call of their own whose callee is the call with the argument list. Swift binds
// them to that call, so the lowering folds them into it. Shape: call(inner, suffix starting
// with a closure), inner being a call whose only suffix is a parenthesised argument list,
// possibly under `try` and `await` (which then cover the whole call).
bool Lowering::foldsTrailingClosures(TSNode call) const {
  // Both the outer and the inner call must have exactly one suffix. An inner suffix that starts
  // with `[` is a subscript and does not qualify.
  if (ts_node_child_count(call) != 2) return false;
  TSNode inner = ts_node_child(call, 0);
  Sym innerSym = symOf(inner);
  if (innerSym != Sym::CallExpr && innerSym != Sym::ConstructorExpr && innerSym != Sym::TryExpr &&
      innerSym != Sym::AwaitExpr) {
    return false;
  }
  if (ts_node_has_error(call)) return false;
  TSNode suffix = ts_node_child(call, 1);
  if (symOf(suffix) != Sym::CallSuffix || ts_node_child_count(suffix) == 0 ||
      symOf(ts_node_child(suffix, 0)) != Sym::LambdaLiteral) {
    return false;
  }
  // try and await keep their operand as last child. Following it finds the call that the closures
  // belong to.
  while (innerSym == Sym::TryExpr || innerSym == Sym::AwaitExpr) {
    uint32_t count = ts_node_child_count(inner);
    if (count == 0) return false;
    inner = ts_node_child(inner, count - 1);
    innerSym = symOf(inner);
  }
  if (innerSym != Sym::CallExpr && innerSym != Sym::ConstructorExpr) return false;
  uint32_t count = ts_node_child_count(inner);
  TSNode innerSuffix = ts_node_child(inner, count - 1);
  if (symOf(innerSuffix) != Sym::CallSuffix || ts_node_child_count(innerSuffix) != 1) {
    return false;
  }
  TSNode arguments = ts_node_child(innerSuffix, 0);
  return symOf(arguments) == Sym::ValueArguments && src_[ts_node_start_byte(arguments)] == '(';
}

// Opens again the just closed node `lowered` (a call, or `try` / `await` around one) so that
// the trailing closures after it become the call's children. Nothing was emitted after it
// and no token came since, so the pre-order vector and the trivia stay right.
uint32_t Lowering::reopenCall(uint32_t lowered) {
  // TryExpr and AwaitExpr each have their operand as the next node in pre-order. Walking forward
  // reaches the call itself, and all of them are reopened so that their ends grow over the
  // closures.
  uint32_t call = lowered;
  while (call + 1 < nodes().size() &&
         (nodes()[call].kind == NodeKind::TryExpr || nodes()[call].kind == NodeKind::AwaitExpr)) {
    ++call;  // their operand is their only child
  }
  for (uint32_t index = lowered; index <= call; ++index) {
    open_.push_back(index);
    // They are open again. Their fullEnd is set after the new close(), not by the next token.
    std::erase(pendingFullEnd_, index);
  }
  return call;
}

// Runs before a child's frame is pushed. It opens pseudo nodes that start at this child, or closes
// ones that end before it.
void Lowering::beforeChild(Frame& p, Sym sym, TSFieldId field, uint32_t start, uint32_t end) {
  switch (p.sym) {
    case Sym::CallExpr:
      if ((p.flags & kFoldsTrailingClosures) && sym == Sym::CallSuffix && p.callee != kNoNode) {
        // Children now attach to the inner call. node is the outermost reopened node (try, await
        // or the call), so exit() closes all of them.
        p.attach = reopenCall(p.callee);
        p.node = p.callee;
      }
      break;
    case Sym::Ternary:
      if (sym == Sym::Question && p.pseudo == kNoNode) {
        // "c ? a : b" lowers to ExprList[c, TernaryOperator[? a :], b]. While the pseudo node is
        // open the parent is not flattened, so the middle operand goes inside it.
        p.pseudo = open(NodeKind::TernaryOperator, p.attach);
      }
      break;
    case Sym::StringLit:
      if (sym == Sym::InterpolationStart || sym == Sym::RawInterpolation) {
        // Example: `"ab\(x)c"` with contentStart 1. At `\(` (offset 3) the segment [1, 3) holds
        // "ab". After `)` the cursor moves to 7, and exit() emits [7, 8) for "c".
        if (start > p.cursor && p.cursor < p.contentEnd) {
          leaf(NodeKind::StringSegment, p.node, p.cursor, std::min(start, p.contentEnd));
        }
        p.cursor = start;
        if (sym == Sym::InterpolationStart) {
          closePseudo(p);
          p.pseudo = open(NodeKind::Interpolation, p.node);
        }
      }
      break;
    case Sym::LambdaLiteral:
      if ((sym == Sym::CaptureList || sym == Sym::LambdaFunctionType) && p.pseudo == kNoNode) {
        p.pseudo = open(NodeKind::ClosureSignature, p.node);
      }
      break;
    case Sym::CallSuffix:
      if (sym == Sym::SimpleIdentifier && field == table_.fieldName) {
        closePseudo(p);
        // The first trailing closure goes straight into the call. Only labeled ones after it share
        // one AdditionalTrailingClosures node, opened at the first label.
        if (p.pseudoOuter == kNoNode) {
          p.pseudoOuter = open(NodeKind::AdditionalTrailingClosures, p.attach);
        }
        p.pseudo = open(NodeKind::AdditionalTrailingClosure, p.pseudoOuter);
        nodes()[p.pseudo].flags |= kFlagHasLabel;
        setAux(p.pseudo, start, end);
      }
      break;
    case Sym::TupleExpr:
      // In "(x: 1, 2)" the label x opens a labeled element. The unlabeled 2 opens a plain one when
      // its value arrives.
      if (field == table_.fieldName || (field == table_.fieldValue && p.pseudo == kNoNode)) {
        closePseudo(p);
        p.pseudo = open(NodeKind::LabeledElement, p.node);
        if (field == table_.fieldName) {
          nodes()[p.pseudo].flags |= kFlagHasLabel;
          setAux(p.pseudo, start, end);
        }
      }
      break;
    case Sym::ArrayLit:
      if (field == table_.fieldElement) {
        closePseudo(p);
        p.pseudo = open(NodeKind::LabeledElement, p.node);
      }
      break;
    case Sym::PropertyDecl:
      // In "let a = 1, b: Int" each pattern opens a new PatternBinding and each comma closes the
      // current one. `=` opens an Initializer inside the binding, which the value then closes.
      if (sym == Sym::Pattern || sym == Sym::Comma) {
        closeAllPseudo(p);
        if (sym == Sym::Pattern) p.pseudoOuter = open(NodeKind::PatternBinding, p.node);
      } else if (sym == Sym::Equal) {
        closePseudo(p);
        if (p.pseudoOuter == kNoNode) p.pseudoOuter = open(NodeKind::PatternBinding, p.node);
        p.pseudo = open(NodeKind::Initializer, p.pseudoOuter);
      } else if (sym == Sym::AccessorBlock) {
        closePseudo(p);
        if (p.pseudoOuter == kNoNode) p.pseudoOuter = open(NodeKind::PatternBinding, p.node);
      }
      break;
    case Sym::ClassDecl:
    case Sym::ProtocolDecl:
      // The clause stays open over inheritance specifiers and commas. Any other child closes it.
      if (sym == Sym::Colon && p.pseudo == kNoNode) {
        p.pseudo = open(NodeKind::InheritanceClause, p.node);
      } else if (sym != Sym::InheritanceSpecifier && sym != Sym::Comma && sym != Sym::Colon) {
        closePseudo(p);
      }
      break;
    case Sym::ValueArguments:
      // ArgumentList's parent is the call, because the call suffix collapses. A `[` list turns
      // that call into a SubscriptCall.
      if (sym == Sym::LBracket && p.node != kNoNode) {
        uint32_t call = nodes()[p.node].parent;
        if (call != kNoNode && nodes()[call].kind == NodeKind::CallExpr) {
          nodes()[call].kind = NodeKind::SubscriptCall;
        }
      }
      break;
    default:
      break;
  }
}

// Runs after a child's frame has been exited and popped, with a copy of that frame.
void Lowering::afterChild(Frame& p, const Frame& c) {
  switch (p.sym) {
    case Sym::CallExpr:
      // The first child of a folding call is the inner call (or the try/await around it). Its
      // lowered node is remembered for reopenCall().
      if ((p.flags & kFoldsTrailingClosures) && p.callee == kNoNode) p.callee = c.node;
      // `?` ends the OptionalChaining pseudo node that wraps the callee.
      if (c.sym == Sym::Question) closePseudo(p);
      break;
    case Sym::NavigationExpr:
      if (c.sym == Sym::Question) closePseudo(p);
      break;
    case Sym::Ternary:
      if (c.sym == Sym::Colon) closePseudo(p);
      break;
    case Sym::StringLit:
      if ((c.sym == Sym::RParen && p.pseudo != kNoNode) || c.sym == Sym::RawInterpolation) {
        closePseudo(p);
        // Plain text resumes after the interpolation's closing parenthesis.
        p.cursor = c.end;
      }
      break;
    case Sym::LambdaLiteral:
      if (c.sym == Sym::KwIn) closePseudo(p);
      break;
    case Sym::CallSuffix:
      if (c.sym == Sym::LambdaLiteral) closePseudo(p);
      break;
    case Sym::TupleExpr:
      if (c.field == table_.fieldValue) closePseudo(p);
      break;
    case Sym::ArrayLit:
      if (c.field == table_.fieldElement) closePseudo(p);
      break;
    case Sym::PropertyDecl:
      if (c.field == table_.fieldValue) closePseudo(p);
      break;
    default:
      break;
  }
}

Lowering::Action Lowering::enter(const TSTreeCursor& cursor) {
  TSNode n = ts_tree_cursor_current_node(&cursor);
  // A missing token has no text and gets no frame: it only adds damage.
  if (ts_node_is_missing(n)) {
    damage();
    return Action::skip;
  }
  Sym sym = symOf(n);
  // Comments get no node. Their text falls into the trivia around the neighbouring tokens.
  if (sym == Sym::Comment) return Action::skip;
  // The field lookup walks tree-sitter's field map: do it only where a field is read.
  TSFieldId field =
      needsField(frames_.back().sym, sym) ? ts_tree_cursor_current_field_id(&cursor) : 0;
  uint32_t start = ts_node_start_byte(n);
  uint32_t end = ts_node_end_byte(n);
  Frame& p = frames_.back();
  beforeChild(p, sym, field, start, end);
  Frame& parent = frames_.back();
  uint32_t attach = attachOf(parent);
  // While a ternary's TernaryOperator is open, its middle operand is treated as an ordinary child,
  // not as part of the sequence.
  bool flattenParent = (parent.flags & kFlatten) && parent.pseudo == kNoNode;

  bool splitParent = parent.flags & kPrefixSplit;
  // The prefix's sequence joins the ExprList kept in cursor instead of going under the
  // PrefixOperatorExpr.
  if (splitParent && (sym == Sym::Binary || sym == Sym::Ternary)) attach = parent.cursor;
  Frame f{sym, 0, field, kNoNode, attach, kNoNode, kNoNode, start, end, 0, 0, kNoNode, kNoNode};
  // The first child of the sequence that is an operand, not an operator token, becomes the
  // prefix's operand and closes it on exit.
  if (flattenParent && !splitParent && prefixTarget_ != kNoNode && sym != Sym::Binary &&
      sym != Sym::Ternary && sym != Sym::Token && sym != Sym::Equal && sym != Sym::CustomOperator &&
      sym != Sym::AsOperator && sym != Sym::Question && sym != Sym::Colon) {
    attach = prefixTarget_;
    f.attach = attach;
    f.flags |= kClosesPrefix;
    f.prefix = prefixTarget_;
    prefixTarget_ = kNoNode;
  }
  Action action = Action::descend;
  auto emit = [&](NodeKind kind) {
    f.node = open(kind, attach);
    f.attach = f.node;
  };
  auto atomic = [&](NodeKind kind) {
    emit(kind);
    // Keep looking inside when the parser had trouble there: damage must be counted.
    action = ts_node_has_error(n) ? Action::descend : Action::token;
  };

  // Inside a flattened sequence, bare tokens are its operators.
  if (flattenParent && !splitParent &&
      (sym == Sym::Token || sym == Sym::Equal || sym == Sym::CustomOperator ||
       sym == Sym::AsOperator || sym == Sym::Question || sym == Sym::Colon || sym == Sym::Bang) &&
      !(parent.sym == Sym::Ternary && (sym == Sym::Question || sym == Sym::Colon))) {
    // Example: in "x as? T" the token as? becomes a CastOperator, in "a = b" the `=` becomes an
    // AssignmentOperator, and in "a + b" the `+` becomes a BinaryOperator. No children follow,
    // because the action is token.
    std::string_view text = src_.substr(start, end - start);
    NodeKind kind = NodeKind::BinaryOperator;
    if (text == "=") {
      kind = NodeKind::AssignmentOperator;
    } else if (sym == Sym::AsOperator || text == "is" || text == "as" || text == "as?" ||
               text == "as!") {
      kind = NodeKind::CastOperator;
    }
    f.node = open(kind, attach);
    action = Action::token;
  } else {
    switch (sym) {
      case Sym::Token:
      case Sym::Question:
      case Sym::Colon:
      case Sym::Comma:
      case Sym::Equal:
      case Sym::LBracket:
      case Sym::RParen:
      case Sym::Dot:
      case Sym::KwIn:
      case Sym::InterpolationStart:
      case Sym::Bang:
      case Sym::TryOperator:
      case Sym::ValueBindingPattern:
        // The binding keyword is the token where the pattern starts. Only text starting with "let"
        // marks the VariableDecl.
        if (sym == Sym::ValueBindingPattern && parent.node != kNoNode &&
            nodes()[parent.node].kind == NodeKind::VariableDecl && src_.substr(start, 3) == "let") {
          nodes()[parent.node].flags |= kFlagIsLet;
        }
        action = Action::token;
        break;
      case Sym::Named:
        emit(NodeKind::Other);
        break;
      // These emit nothing. Their children attach to the enclosing node, so call suffixes and
      // argument lists land directly in the call.
      case Sym::Collapse:
      case Sym::CallSuffix:
      case Sym::NavigationSuffix:
      case Sym::LambdaFunctionType:
      case Sym::Modifiers:
      case Sym::InterpolatedExpr:
      case Sym::DirectlyAssignable:
        break;
      case Sym::AtomicOther:
        atomic(NodeKind::Other);
        break;
      case Sym::Error:
        damage();
        // It descends, so missing tokens and further ERROR nodes inside still add damage.
        emit(NodeKind::UnexpectedText);
        break;
      case Sym::SimpleIdentifier: {
        bool declaredName = field == table_.fieldName || field == table_.fieldBoundIdentifier ||
                            field == table_.fieldExternalName;
        // The macro's name is stored as the MacroExpansion's aux rather than as a node.
        if (parent.sym == Sym::MacroInvocation && parent.node != kNoNode) {
          setAux(parent.node, start, end);
          action = Action::token;
        } else if ((parent.sym == Sym::FunctionDecl || parent.sym == Sym::OtherDecl) &&
                   field == table_.fieldName) {
          // Only the first name field counts, through kNameSet.
          if (!(parent.flags & kNameSet) && parent.node != kNoNode) {
            setAux(parent.node, start, end);
            parent.flags |= kNameSet;
          }
          action = Action::token;
        } else if (declaredName || parent.sym == Sym::ValueArgumentLabel ||
                   parent.sym == Sym::Parameter || parent.sym == Sym::LambdaParameter) {
          action = Action::token;
        } else {
          atomic(NodeKind::DeclRef);
        }
        break;
      }
      case Sym::SelfExpr:
        atomic(NodeKind::DeclRef);
        break;
      case Sym::SuperExpr:
        atomic(NodeKind::OtherExpr);
        break;
      case Sym::IntegerLit:
        atomic(NodeKind::IntegerLiteral);
        break;
      case Sym::FloatLit:
        atomic(NodeKind::FloatLiteral);
        break;
      case Sym::BoolLit:
        atomic(NodeKind::BooleanLiteral);
        break;
      case Sym::NilTok:
        atomic(NodeKind::NilLiteral);
        break;
      case Sym::RegexLit:
        atomic(NodeKind::OtherExpr);
        break;
      case Sym::StringLit: {
        emit(NodeKind::StringLiteral);
        uint32_t hashes = 0;
        while (start + hashes < end && src_[start + hashes] == '#') ++hashes;
        bool multiline = src_.compare(start + hashes, 3, "\"\"\"") == 0 && end - start >= 3;
        uint32_t quotes = multiline ? 3 : 1;
        uint32_t contentStart = std::min(end, start + hashes + quotes);
        uint32_t contentEnd = end;
        uint32_t closing = quotes + hashes;
        if (end - contentStart >= closing) {
          std::string_view tail = src_.substr(end - closing, closing);
          bool closed = tail.find_first_not_of('#', quotes) == std::string_view::npos &&
                        tail.substr(0, quotes).find_first_not_of('"') == std::string_view::npos;
          if (closed) contentEnd = end - closing;
        }
        setAux(f.node, contentStart, contentEnd);
        if (multiline) nodes()[f.node].flags |= kFlagMultilineString;
        if (hashes > 0) nodes()[f.node].flags |= kFlagRawString;
        // cursor tracks the start of text not yet covered by a segment. beforeChild() and exit()
        // turn the gaps between interpolations into StringSegment leaves.
        f.cursor = contentStart;
        f.contentEnd = contentEnd;
        break;
      }
      case Sym::RawInterpolation:
        emit(NodeKind::Interpolation);
        break;
      case Sym::CallExpr:
      case Sym::ConstructorExpr: {
        f.sym = Sym::CallExpr;
        if (foldsTrailingClosures(n)) {
          // No node is emitted: the inner call, reopened in beforeChild(), takes the closures.
          f.flags |= kFoldsTrailingClosures;  // the inner call's node takes the closures
          break;
        }
        emit(NodeKind::CallExpr);
        TSNode second = ts_node_child(n, 1);
        // "f?(1)" wraps the callee and `?` in OptionalChaining; afterChild() closes it at the `?`.
        if (!ts_node_is_null(second) && symOf(second) == Sym::Question) {
          f.pseudo = open(NodeKind::OptionalChaining, f.node);
        }
        break;
      }
      case Sym::ValueArguments:
        emit(NodeKind::ArgumentList);
        break;
      case Sym::ValueArgument:
        emit(NodeKind::Argument);
        break;
      case Sym::ValueArgumentLabel:
        if (parent.node != kNoNode && nodes()[parent.node].kind == NodeKind::Argument) {
          nodes()[parent.node].flags |= kFlagHasLabel;
          setAux(parent.node, start, end);
        }
        action = Action::token;
        break;
      case Sym::LambdaLiteral:
        emit(NodeKind::ClosureExpr);
        break;
      case Sym::CaptureList:
        atomic(NodeKind::Other);
        break;
      case Sym::LambdaParameter:
      case Sym::Parameter:
        atomic(NodeKind::Parameter);
        break;
      case Sym::Statements:
        emit(NodeKind::CodeBlockItemList);
        break;
      case Sym::NavigationExpr: {
        TSNode first = ts_node_child(n, 0);
        // A navigation starting with a key path is lowered whole as one KeyPathExpr token.
        if (!ts_node_is_null(first) && symOf(first) == Sym::KeyPath) {
          atomic(NodeKind::KeyPathExpr);
          break;
        }
        emit(NodeKind::MemberAccess);
        TSNode second = ts_node_child(n, 1);
        if (!ts_node_is_null(second) && symOf(second) == Sym::Question) {
          f.pseudo = open(NodeKind::OptionalChaining, f.node);
        }
        break;
      }
      case Sym::PrefixExpr: {
        TSNode first = ts_node_child(n, 0);
        uint32_t count = ts_node_child_count(n);
        TSNode target = count > 1 ? ts_node_child(n, count - 1) : TSNode{};
        Sym targetSym = count > 1 ? symOf(target) : Sym::Token;
        // A leading `.` makes an implicit member access such as ".red".
        if (!ts_node_is_null(first) && symOf(first) == Sym::Dot) {
          emit(NodeKind::MemberAccess);
        } else if (targetSym == Sym::Binary || targetSym == Sym::Ternary) {
          uint32_t list = attach;
          // Inside an already flattened sequence, the existing ExprList is reused.
          if (!flattenParent) {
            f.node = open(NodeKind::SequenceExpr, attach);
            list = open(NodeKind::ExprList, f.node);
          }
          uint32_t prefix = open(NodeKind::PrefixOperatorExpr, list);
          setAux(prefix, ts_node_start_byte(first), ts_node_end_byte(first));
          f.flags |= kFlatten | kPrefixSplit;
          f.attach = prefix;
          f.cursor = list;
          prefixTarget_ = prefix;
        } else {
          emit(NodeKind::PrefixOperatorExpr);
          if (!ts_node_is_null(first)) {
            setAux(f.node, ts_node_start_byte(first), ts_node_end_byte(first));
          }
        }
        break;
      }
      case Sym::PostfixExpr: {
        uint32_t count = ts_node_child_count(n);
        TSNode last = count > 0 ? ts_node_child(n, count - 1) : TSNode{};
        // A trailing `!` is a force unwrap. Any other last token is recorded as the postfix
        // operator.
        if (count > 0 && symOf(last) == Sym::Bang) {
          emit(NodeKind::ForceUnwrap);
        } else {
          emit(NodeKind::PostfixOperatorExpr);
          if (count > 0) setAux(f.node, ts_node_start_byte(last), ts_node_end_byte(last));
        }
        break;
      }
      case Sym::Binary:
      case Sym::Ternary:
        f.flags |= kFlatten;
        // "a + b * c" becomes one ExprList [a, +, b, *, c]. Only the outermost binary or ternary
        // opens SequenceExpr and ExprList; nested ones attach to that list.
        if (!flattenParent) {
          f.node = open(NodeKind::SequenceExpr, attach);
          f.attach = open(NodeKind::ExprList, f.node);
        }
        break;
      case Sym::AsOperator:
      case Sym::CustomOperator:
        atomic(NodeKind::Other);
        break;
      case Sym::TupleExpr:
        emit(NodeKind::TupleExpr);
        break;
      case Sym::ArrayLit:
        emit(NodeKind::ArrayExpr);
        break;
      case Sym::DictLit:
        emit(NodeKind::DictionaryExpr);
        break;
      case Sym::TryExpr:
        emit(NodeKind::TryExpr);
        break;
      case Sym::AwaitExpr:
        emit(NodeKind::AwaitExpr);
        break;
      case Sym::IfStmt:
      case Sym::SwitchStmt:
        if (inExpressionContext(attach)) {
          emit(sym == Sym::IfStmt ? NodeKind::IfExpr : NodeKind::SwitchExpr);
        } else {
          emit(NodeKind::Statement);
        }
        break;
      case Sym::SwitchEntry:
        emit(NodeKind::Other);
        break;
      case Sym::Statement:
        emit(NodeKind::Statement);
        break;
      case Sym::MacroInvocation:
      case Sym::SelectorExpr:
        emit(NodeKind::MacroExpansion);
        // A selector is treated as a macro, so its name identifier is stored as aux like a
        // macro's.
        f.sym = Sym::MacroInvocation;
        break;
      case Sym::KeyPath:
        atomic(NodeKind::KeyPathExpr);
        break;
      case Sym::SpecialLit:
        atomic(NodeKind::MacroExpansion);
        break;
      case Sym::Type:
        if ((parent.sym == Sym::ClassDecl || parent.sym == Sym::ProtocolDecl ||
             parent.sym == Sym::OtherDecl) &&
            field == table_.fieldName) {
          // The type in the name field of a class, protocol or other declaration is that
          // declaration's name, stored once as aux.
          if (!(parent.flags & kNameSet) && parent.node != kNoNode) {
            setAux(parent.node, start, end);
            parent.flags |= kNameSet;
          }
          action = Action::token;
        } else {
          atomic(inExpressionContext(attach) ? NodeKind::TypeExpr : NodeKind::Other);
        }
        break;
      case Sym::PropertyDecl:
        emit(NodeKind::VariableDecl);
        break;
      case Sym::Pattern: {
        uint32_t namedCount = ts_node_named_child_count(n);
        TSNode first = namedCount > 0 ? ts_node_named_child(n, 0) : TSNode{};
        Sym firstSym = namedCount > 0 ? symOf(first) : Sym::Token;
        // Requiring the identifier to begin at the pattern's own start keeps patterns with
        // something before the name out of IdentifierPattern.
        if (namedCount == 1 && firstSym == Sym::SimpleIdentifier &&
            ts_node_start_byte(first) == start) {
          atomic(NodeKind::IdentifierPattern);
          setAux(f.node, ts_node_start_byte(first), ts_node_end_byte(first));
        } else if (namedCount == 1 && firstSym == Sym::WildcardPattern) {
          atomic(NodeKind::WildcardPattern);
        } else if (namedCount > 0 && firstSym == Sym::Pattern && src_[start] == '(') {
          emit(NodeKind::TuplePattern);
        } else {
          emit(NodeKind::OtherPattern);
        }
        break;
      }
      case Sym::WildcardPattern:
        atomic(NodeKind::WildcardPattern);
        break;
      case Sym::TypeAnnotation:
        emit(NodeKind::TypeAnnotation);
        break;
      case Sym::AccessorBlock:
        emit(NodeKind::AccessorBlock);
        break;
      case Sym::ClassDecl:
      case Sym::ProtocolDecl: {
        NodeKind kind = NodeKind::ProtocolDecl;
        if (sym == Sym::ClassDecl) {
          // The introducer keyword follows attributes and modifiers; tree-sitter names it.
          TSNode keyword = ts_node_child_by_field_name(n, "declaration_kind", 16);
          std::string_view word =
              ts_node_is_null(keyword)
                  ? std::string_view("class")
                  : src_.substr(ts_node_start_byte(keyword),
                                ts_node_end_byte(keyword) - ts_node_start_byte(keyword));
          // struct, enum and extension get their own kinds. actor becomes OtherDecl, and any other
          // word becomes ClassDecl.
          kind = word == "struct"      ? NodeKind::StructDecl
                 : word == "enum"      ? NodeKind::EnumDecl
                 : word == "extension" ? NodeKind::ExtensionDecl
                 : word == "actor"     ? NodeKind::OtherDecl
                                       : NodeKind::ClassDecl;
        }
        emit(kind);
        break;
      }
      case Sym::InheritanceSpecifier:
        atomic(NodeKind::InheritedType);
        break;
      case Sym::MemberBlock:
        emit(NodeKind::MemberBlock);
        break;
      case Sym::FunctionDecl:
        emit(NodeKind::FunctionDecl);
        break;
      case Sym::InitDecl:
        emit(NodeKind::InitializerDecl);
        break;
      case Sym::FunctionBody:
        emit(NodeKind::CodeBlock);
        break;
      case Sym::Attribute:
        atomic(NodeKind::Attribute);
        break;
      case Sym::Modifier:
        atomic(NodeKind::DeclModifier);
        break;
      case Sym::OtherDeclAtomic:
        atomic(NodeKind::OtherDecl);
        break;
      case Sym::OtherDecl:
        emit(NodeKind::OtherDecl);
        break;
      case Sym::Comment:
        break;
    }
  }
  frames_.push_back(f);
  return action;
}

void Lowering::exit() {
  // Pseudo nodes are closed first; their indices follow the frame's node, so close(f.node) would
  // otherwise close them as well.
  closeAllPseudo(frames_.back());
  // A copy, because pop_back() below would invalidate a reference and afterChild() still needs the
  // child.
  Frame f = frames_.back();
  if (f.sym == Sym::StringLit && f.node != kNoNode && f.cursor < f.contentEnd) {
    leaf(NodeKind::StringSegment, f.node, f.cursor, f.contentEnd);
  }
  // A statement list ends with the semicolon of its last statement, if written.
  if (f.sym == Sym::Statements && seenToken_ && f.end > lastEnd_) passSemicolons(f.end);
  if (f.flags & kClosesPrefix) {
    // Closes the operand, then the PrefixOperatorExpr around it, so the sequence continues with
    // the next operator in the ExprList.
    if (f.node != kNoNode) close(f.node);
    close(f.prefix);
    f.node = kNoNode;
  } else if ((f.flags & kPrefixSplit) && prefixTarget_ == f.attach) {
    close(prefixTarget_);  // no operand came (damaged input)
    prefixTarget_ = kNoNode;
  }
  if (f.node != kNoNode) close(f.node);
  frames_.pop_back();
  if (!frames_.empty()) afterChild(frames_.back(), f);
}

void Lowering::lower(TSTree* tsTree) {
  TSNode root = ts_tree_root_node(tsTree);
  // The base frame stands for the tree-sitter root. Its node and attach are 0, the SourceFile
  // opened next, and it is never exited.
  frames_.push_back(Frame{Sym::Named, 0, 0, 0, 0, kNoNode, kNoNode, 0, 0, 0, 0, kNoNode, kNoNode});
  open(NodeKind::SourceFile, kNoNode);
  TSTreeCursor cursor = ts_tree_cursor_new(root);
  // The tree-sitter root itself is not entered: its children go straight under SourceFile. depth
  // counts cursor levels below the root.
  if (ts_tree_cursor_goto_first_child(&cursor)) {
    size_t depth = 1;
    for (;;) {
      Action action = enter(cursor);
      if (action == Action::descend && ts_tree_cursor_goto_first_child(&cursor)) {
        ++depth;
        continue;
      }
      // A token, or a node to descend into that has no children, is passed to token() and exited
      // at once.
      if (action != Action::skip) {
        token(frames_.back().start, frames_.back().end);  // the frame enter() pushed
        exit();
      }
      bool done = false;
      while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
        // Climbing back to depth 1 without a sibling means the last top-level child is done. Each
        // level climbed exits that node's frame.
        if (depth == 1 || !ts_tree_cursor_goto_parent(&cursor)) {
          done = true;
          break;
        }
        --depth;
        exit();
      }
      if (done) break;
    }
  }
  ts_tree_cursor_delete(&cursor);
  while (frames_.size() > 1) exit();
}

void Lowering::finishRoot() {
  auto size = static_cast<uint32_t>(src_.size());
  if (seenToken_) {
    // The trivia after the last token, including any final semicolons, closes the fullEnd of every
    // node still pending.
    uint32_t trailing = passSemicolons(size);
    for (uint32_t index : pendingFullEnd_) nodes()[index].fullEnd = trailing;
    pendingFullEnd_.clear();
  }
  NodeData& root = nodes()[0];
  // With no token, as in an empty or blank file, the root is empty and sits at the end of the
  // text.
  if (root.start == kUnset) {
    root.start = size;
    lastEnd_ = size;
  }
  // SourceFile is never closed through close(). Its end and subtree end are set here instead.
  open_.clear();
  root.end = lastEnd_;
  root.fullStart = 0;
  root.fullEnd = size;
  root.subtreeEnd = static_cast<uint32_t>(nodes().size());
}

std::unique_ptr<SyntaxTree> Lowering::run(std::string source, uint64_t timeoutMicros) {
  std::unique_ptr<SyntaxTree> tree(new SyntaxTree());
  tree->source_ = std::move(source);
  std::string_view text = tree->source_;

  // The line table is built before any early return, so every result has one.
  tree->buildLineTable();

  // An input too large for 32-bit offsets gets a single empty SourceFile node and is marked
  // unparsed.
  if (text.size() >= kNoNode - 1) {  // offsets are 32-bit
    tree->unparsed_ = true;
    tree->pack({NodeData{NodeKind::SourceFile, 0, kNoNode, 1, 0, 0, 0, 0, 0, 0}});
    return tree;
  }
  ParserInput blanked = prepareParserInput(text);
  // An empty prepared text means tree-sitter parses the source as it is.
  std::string_view parsed = blanked.text.empty() ? text : std::string_view(blanked.text);
  TSTree* tsTree = parseWithTreeSitter(parsed, timeoutMicros);
  Lowering lowering(*tree, parsed, std::move(blanked.lines));
  // When the parse returns no tree, the result is a lone SourceFile root marked unparsed.
  // finishRoot() then spans the root over the whole text.
  if (tsTree == nullptr) {
    tree->unparsed_ = true;
    lowering.open(NodeKind::SourceFile, kNoNode);
  } else {
    lowering.lower(tsTree);
    ts_tree_delete(tsTree);
  }
  lowering.finishRoot();
  tree->pack(lowering.wide_);
  return tree;
}

std::unique_ptr<SyntaxTree> parseWithOracle(std::string source, uint64_t timeoutMicros) {
  return Lowering::run(std::move(source), timeoutMicros);
}

}  // namespace kestrivane::syntax
