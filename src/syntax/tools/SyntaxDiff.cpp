// kestrivane-syntax-diff [--groups N] [--damaged | --damage-only] DIR...: parses every .swift
// file under the directories with tree-sitter (through the lowering) and with the native
// parser, and compares the node lists. Prints the share of identical trees, recall and
// precision per node kind (nodes matched by kind and span), the differences grouped by shape
// with one example each, and, with --damaged, every file the native parser found damage in
// with its first damage. --damage-only skips tree-sitter and the comparison: the native
// parser alone, each damaged file with its first damage and the text of that line, then the
// counts (what bench/damage-report.py reads).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "syntax/NativeParser.h"
#include "syntax/SyntaxTree.h"
#include "syntax/oracle/TreeSitterOracle.h"

using namespace kestrivane::syntax;
namespace fs = std::filesystem;

namespace {

// Per node kind: nodes the lowering produced, nodes the native parser produced, and lowered nodes
// that found a native partner with the same kind and span; print derives recall as matched/lowered
// and precision as matched/native.
struct KindCounts {
  size_t lowered = 0;
  size_t native = 0;
  size_t matched = 0;
};

// One difference shape: how often it occurred and where its first occurrence was, with its text.
struct Group {
  size_t count = 0;
  std::string example;
};

// Keeps the first `limit` characters and turns line breaks and tabs into spaces so each report
// stays on one line; "..." is added only when text was cut. "a\nb" with limit 40 gives "a b".
std::string oneLine(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  if (text.size() > limit) out += "...";
  return out;
}

uint64_t spanKey(const NodeData& d) {
  // Start goes in the high 32 bits and end in the low ones, then the kind is mixed in; different
  // nodes can still share a key, so compare checks kind and span again on every candidate.
  return (uint64_t{d.start} << 32 | d.end) * 131 + static_cast<uint64_t>(d.kind);
}

// Includes parent and subtreeEnd, so two trees count as identical only when every node sits at the
// same index with the same shape, not just when they hold the same spans.
bool sameNode(const NodeData& a, const NodeData& b) {
  return a.kind == b.kind && a.flags == b.flags && a.parent == b.parent &&
         a.subtreeEnd == b.subtreeEnd && a.fullStart == b.fullStart && a.start == b.start &&
         a.end == b.end && a.fullEnd == b.fullEnd && a.auxStart == b.auxStart &&
         a.auxLength == b.auxLength;
}

class Differ {
 public:
  void compare(const std::string& path, const std::string& text) {
    auto lowered = parseWithOracle(text);
    auto native = parseNative(text);
    ++files_;
    // Identical needs equal node counts and equal nodes at each index; the loop stops at the first
    // mismatch.
    bool identical = lowered->nodeCount() == native->nodeCount();
    for (uint32_t i = 0; identical && i < lowered->nodeCount(); ++i) {
      identical = sameNode(lowered->node(i), native->node(i));
    }
    if (identical) ++identical_;
    if (lowered->damageCount() > 0) ++loweredDamaged_;
    if (native->damageCount() > 0) {
      ++nativeDamaged_;
      // Only native damage is listed for --damaged; damage in the lowered tree is just counted.
      damaged_.push_back(path + ": " + firstDamage(*native));
    }

    // Match nodes by kind and span; what is left over on either side is a difference.
    std::unordered_map<uint64_t, std::vector<uint32_t>> byKey;
    // Index 0 is skipped on both sides, so it never enters the per-kind counts or the differences.
    for (uint32_t i = 1; i < native->nodeCount(); ++i) {
      NodeData d = native->node(i);
      byKey[spanKey(d)].push_back(i);
      ++kinds_[d.kind].native;
    }
    std::vector<bool> nativeMatched(native->nodeCount(), false);
    // Each lowered node takes the first still-unmatched native candidate with the same kind, start
    // and end; nativeMatched stops a native node from pairing twice, so two equal lowered spans
    // need two native ones.
    for (uint32_t i = 1; i < lowered->nodeCount(); ++i) {
      NodeData d = lowered->node(i);
      ++kinds_[d.kind].lowered;
      auto it = byKey.find(spanKey(d));
      uint32_t match = kNoNode;
      if (it != byKey.end()) {
        for (uint32_t candidate : it->second) {
          NodeData n = native->node(candidate);
          if (!nativeMatched[candidate] && n.kind == d.kind && n.start == d.start &&
              n.end == d.end) {
            match = candidate;
            break;
          }
        }
      }
      // An unmatched lowered node becomes a "-" shape named by its kind and its parent's kind.
      if (match == kNoNode) {
        record("- " + describe(*lowered, i), path, *lowered, i);
        continue;
      }
      nativeMatched[match] = true;
      ++kinds_[d.kind].matched;
      NodeData n = native->node(match);
      // Trivia is checked first, so a pair that differs in both trivia and flags or name is
      // recorded only as a trivia difference.
      if (n.fullStart != d.fullStart || n.fullEnd != d.fullEnd) {
        record("~ trivia of " + std::string(toText(d.kind)), path, *lowered, i);
      } else if (n.flags != d.flags || lowered->auxText(i) != native->auxText(match)) {
        record("~ flags/name of " + std::string(toText(d.kind)), path, *lowered, i);
      }
    }
    // Native nodes no lowered node claimed are the "+" differences.
    for (uint32_t i = 1; i < native->nodeCount(); ++i) {
      if (!nativeMatched[i]) record("+ " + describe(*native, i), path, *native, i);
    }
  }

  void print(size_t groupLimit, bool listDamaged) const {
    // An empty denominator gives 100%, so a kind the lowering never produced shows a recall of
    // 100%.
    auto pct = [](size_t a, size_t b) { return b == 0 ? 100.0 : 100.0 * double(a) / double(b); };
    std::printf("files: %zu\nidentical trees: %zu (%.1f%%)\n", files_, identical_,
                pct(identical_, files_));
    std::printf("files with damage: tree-sitter %zu (%.1f%%), native %zu (%.1f%%)\n",
                loweredDamaged_, pct(loweredDamaged_, files_), nativeDamaged_,
                pct(nativeDamaged_, files_));
    KindCounts total;
    for (const auto& [kind, c] : kinds_) {
      total.lowered += c.lowered;
      total.native += c.native;
      total.matched += c.matched;
    }
    std::printf(
        "nodes: tree-sitter %zu, native %zu, matched %zu: recall %.2f%%, precision %.2f%%\n\n",
        total.lowered, total.native, total.matched, pct(total.matched, total.lowered),
        pct(total.matched, total.native));
    std::printf("%-28s %9s %9s %8s %9s\n", "kind", "lowered", "native", "recall", "precision");
    for (const auto& [kind, c] : kinds_) {
      std::printf("%-28s %9zu %9zu %7.2f%% %8.2f%%\n", std::string(toText(kind)).c_str(), c.lowered,
                  c.native, pct(c.matched, c.lowered), pct(c.matched, c.native));
    }
    // The map orders shapes by their text; copying into a vector lets them be sorted by count,
    // most frequent first.
    std::vector<std::pair<std::string, Group>> groups(groups_.begin(), groups_.end());
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    std::printf("\ndifferences by shape (- only tree-sitter, + only native, ~ same span):\n");
    // groupLimit caps how many shapes are printed (40 unless --groups says otherwise).
    for (size_t i = 0; i < groups.size() && i < groupLimit; ++i) {
      std::printf("%7zu  %s\n         e.g. %s\n", groups[i].second.count, groups[i].first.c_str(),
                  groups[i].second.example.c_str());
    }
    if (listDamaged) {
      std::printf("\nfiles the native parser found damage in:\n");
      for (const std::string& line : damaged_) std::printf("  %s\n", line.c_str());
    }
  }

 private:
  // The shape holds only the node's kind and its parent's kind, with no position, so every
  // occurrence of one pattern falls into one group.
  static std::string describe(const SyntaxTree& tree, uint32_t i) {
    uint32_t parent = tree.parentOf(i);
    return std::string(toText(tree.kindOf(i))) + " in " + std::string(toText(tree.kindOf(parent)));
  }

  // Where the first damage is: `line:column unexpected `text`` when a skipped region starts
  // there, `line:column missing token before `text`` when the parser expected something else.
  static std::string firstDamage(const SyntaxTree& tree) {
    uint32_t offset = tree.firstDamageOffset();
    // Scans nodes in index order for the first UnexpectedText node; the missing-token form is used
    // only when that scan finds nothing before the damage offset.
    for (uint32_t i = 0; i < tree.nodeCount(); ++i) {
      if (tree.kindOf(i) != NodeKind::UnexpectedText) continue;
      // When a damage offset exists, an UnexpectedText node starting after it is not the first
      // damage, so the scan gives up there.
      if (offset != kNoNode && tree.startOf(i) > offset) break;
      SourcePosition p = tree.position(tree.startOf(i));
      return std::to_string(p.line) + ":" + std::to_string(p.column) + " unexpected `" +
             oneLine(SyntaxNode(&tree, i).trimmedText(), 40) + "`";
    }
    // The quoted text is at most 20 characters from the offset; substr stops at the end of the
    // source.
    if (offset != kNoNode) {
      SourcePosition p = tree.position(offset);
      return std::to_string(p.line) + ":" + std::to_string(p.column) + " missing token before `" +
             oneLine(tree.source().substr(offset, 20), 20) + "`";
    }
    // Reached only when there is neither a damage offset nor any UnexpectedText node.
    return "damage " + std::to_string(tree.damageCount());
  }

  // The whole line the first damage is on, without its indentation.
  static std::string damagedLine(const SyntaxTree& tree) {
    std::string_view source = tree.source();
    uint32_t offset = tree.firstDamageOffset();
    // Without a damage offset, the first UnexpectedText node's start stands in for it.
    if (offset == kNoNode) {
      for (uint32_t i = 0; i < tree.nodeCount() && offset == kNoNode; ++i) {
        if (tree.kindOf(i) == NodeKind::UnexpectedText) offset = tree.startOf(i);
      }
    }
    // An offset past the source prints an empty line; one exactly at the end has no line to show.
    if (offset == kNoNode || offset > source.size()) return "";
    if (offset == source.size()) return "(end of file)";
    size_t begin = offset;
    while (begin > 0 && source[begin - 1] != '\n') --begin;
    size_t end = source.find('\n', offset);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(begin, end - begin);
    size_t indent = line.find_first_not_of(" \t");
    // A line of only spaces and tabs becomes empty rather than keeping its whitespace.
    line = indent == std::string_view::npos ? std::string_view() : line.substr(indent);
    return oneLine(line, 160);
  }

 public:
  // The native parser alone: prints the file, its first damage and that line if damaged.
  static bool reportDamage(const std::string& path, const std::string& text) {
    auto native = parseNative(text);
    // Undamaged files print nothing, and the false result adds 0 to main's count.
    if (native->damageCount() == 0) return false;
    std::printf("%s:%s\n    %s\n", path.c_str(), firstDamage(*native).c_str(),
                damagedLine(*native).c_str());
    return true;
  }

 private:
  void record(const std::string& shape, const std::string& path, const SyntaxTree& tree,
              uint32_t i) {
    Group& g = groups_[shape];
    // The post-increment tests the old count, so only the first occurrence of a shape stores its
    // example.
    if (g.count++ == 0) {
      SourcePosition p = tree.position(tree.startOf(i));
      g.example = path + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + " `" +
                  oneLine(SyntaxNode(&tree, i).trimmedText(), 60) + "`";
    }
  }

  size_t files_ = 0;
  size_t identical_ = 0;
  size_t loweredDamaged_ = 0;
  size_t nativeDamaged_ = 0;
  // An ordered map, so the per-kind table prints in NodeKind order.
  std::map<NodeKind, KindCounts> kinds_;
  std::map<std::string, Group> groups_;
  std::vector<std::string> damaged_;
};

}  // namespace

int main(int argc, char** argv) {
  size_t groupLimit = 40;
  bool listDamaged = false;
  bool damageOnly = false;
  std::vector<fs::path> roots;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--groups" && i + 1 < argc) {
      groupLimit = std::stoul(argv[++i]);
    } else if (arg == "--damaged") {
      listDamaged = true;
    } else if (arg == "--damage-only") {
      damageOnly = true;
    } else {
      roots.emplace_back(arg);
    }
  }
  if (roots.empty()) {
    std::fprintf(stderr,
                 "usage: kestrivane-syntax-diff [--groups N] [--damaged | --damage-only] DIR...\n");
    // 64 is the conventional exit status for a usage error.
    return 64;
  }
  std::vector<fs::path> files;
  for (const fs::path& root : roots) {
    // A path that names a regular file is taken whatever its extension; only files found by
    // walking directories must end in .swift.
    if (fs::is_regular_file(root)) {
      files.push_back(root);
      continue;
    }
    std::error_code error;
    // With an error_code the walk ends at the first error instead of throwing; files found before
    // that stay in the list.
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_regular_file() && it->path().extension() == ".swift") files.push_back(it->path());
    }
  }
  // Sorting makes the output order the same from run to run, whatever order the directory walk
  // yields.
  std::sort(files.begin(), files.end());
  Differ differ;
  size_t damaged = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (damageOnly) {
      // reportDamage's bool adds 1 for each damaged file.
      damaged += Differ::reportDamage(file.string(), buffer.str());
    } else {
      differ.compare(file.string(), buffer.str());
    }
  }
  if (damageOnly) {
    std::printf("files: %zu, damaged: %zu\n", files.size(), damaged);
    return 0;
  }
  differ.print(groupLimit, listDamaged);
  return 0;
}
