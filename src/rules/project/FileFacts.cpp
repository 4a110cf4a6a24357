#include "rules/project/FileFacts.h"

#include <algorithm>

namespace kestrivane::rules {

namespace {

// Names come from source text: keep the separators of the serialized form out of them.
std::string cleaned(std::string_view text) {
  std::string result(text);
  std::replace_if(
      result.begin(), result.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
  return result;
}

// Every kind is listed, with no default: a new kind that is not read back fails the build.
bool isKnownKind(char letter) {
  switch (static_cast<FactKind>(letter)) {
    case FactKind::typeDeclared:
    case FactKind::shownAsScreen:
    case FactKind::notAScreen:
    case FactKind::titled:
    case FactKind::labelledMember:
    case FactKind::instantiated:
    case FactKind::previewInstance:
    case FactKind::hiddenInstance:
    case FactKind::labelledInstance:
    case FactKind::motionCheck:
    case FactKind::motionRelay:
    case FactKind::announcedView:
    case FactKind::titledView:
    case FactKind::showsView:
      return true;
  }
  return false;
}

}  // namespace

void FileFacts::add(FactKind kind, std::string_view name, std::string_view detail) {
  if (name.empty()) return;
  facts.push_back(Fact{kind, cleaned(name), cleaned(detail)});
}

void FileFacts::settle() {
  std::sort(facts.begin(), facts.end());
  facts.erase(std::unique(facts.begin(), facts.end()), facts.end());
}

std::string FileFacts::serialize() const {
  std::string text;
  for (const Fact& fact : facts) {
    text += static_cast<char>(fact.kind);
    text += '\t';
    text += fact.name;
    text += '\t';
    text += fact.detail;
    text += '\n';
  }
  return text;
}

std::optional<FileFacts> FileFacts::parse(std::string_view text) {
  FileFacts result;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const size_t nameEnd = line.find('\t', 2);
    if (line.size() < 3 || line[1] != '\t' || !isKnownKind(line[0]) ||
        nameEnd == std::string_view::npos) {
      return std::nullopt;
    }
    result.facts.push_back(Fact{static_cast<FactKind>(line[0]),
                                std::string(line.substr(2, nameEnd - 2)),
                                std::string(line.substr(nameEnd + 1))});
  }
  return result;
}

}  // namespace kestrivane::rules
