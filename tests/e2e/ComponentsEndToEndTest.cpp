// End-to-end runs of the real binary for a team's own components: a wrapped built-in is
// reported exactly like the built-in in both modes, only with the configuration entry.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shared/FindingsIO.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::runKestrivane;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr const char* kComponents = R"({"components": {
  "DSButton": "Button", "AppIcon": "Image", "TitleText": "Text",
  "PrimaryButton": "UIButton", "AppImageView": "UIImageView"
}})";

// The same file written with the built-in and with the team's component.
struct Case {
  const char* name;
  const char* builtIn;
  const char* wrapped;
};

// Nested views sit on lines of their own, so the longer names move no column.
const Case kCases[] = {
    {"IconOnlyButton",
     "import SwiftUI\nstruct V: View {\n  var body: some View {\n"
     "    Button(action: {}) {\n      Image(systemName: \"gear\")\n    }\n  }\n}\n",
     "import SwiftUI\nstruct V: View {\n  var body: some View {\n"
     "    DSButton(action: {}) {\n      Image(systemName: \"gear\")\n    }\n  }\n}\n"},
    {"UnlabelledImage",
     "import SwiftUI\nstruct V: View {\n  var body: some View {\n"
     "    Menu { } label: { Image(\"logo\") }\n  }\n}\n",
     "import SwiftUI\nstruct V: View {\n  var body: some View {\n"
     "    Menu { } label: { AppIcon(\"logo\") }\n  }\n}\n"},
    // The wrapped title names the button: nothing to report, as with `Text`.
    {"IconWithTitle",
     "import SwiftUI\nstruct V: View {\n  var body: some View {\n"
     "    Button(action: {}) {\n      Image(systemName: \"gear\")\n      Text(\"Settings\")\n"
     "    }\n  }\n}\n",
     "import SwiftUI\nstruct V: View {\n  var body: some View {\n"
     "    Button(action: {}) {\n      Image(systemName: \"gear\")\n      TitleText(\"Settings\")\n"
     "    }\n  }\n}\n"},
    {"UntitledUIKitButton",
     "let close = UIButton(type: .system)\nclose.setTitle(\"\", for: .normal)\n",
     "let close = PrimaryButton(type: .system)\nclose.setTitle(\"\", for: .normal)\n"},
    {"ImageViewOutlet",
     "class VC: UIViewController {\n  @IBOutlet weak var photo: UIImageView!\n"
     "  override func viewDidLoad() { photo.isAccessibilityElement = true }\n}\n",
     "class VC: UIViewController {\n  @IBOutlet weak var photo: AppImageView!\n"
     "  override func viewDidLoad() { photo.isAccessibilityElement = true }\n}\n"},
};

// Every finding of the last run as "ID line:column severity title | description", by file.
std::map<std::string, std::multiset<std::string>> reportedByFile(const TempDir& dir) {
  std::map<std::string, std::multiset<std::string>> byFile;
  const auto findings =
      FindingsIO::decode(testing::readFile(dir.path() / "kestrivane-reports/findings.json"));
  for (const auto& finding : findings) {
    const auto& at = finding.location();
    const fs::path file(at.file);
    byFile[file.parent_path().filename().string() + "/" + file.filename().string()].insert(
        finding.id() + " " + std::to_string(at.startLine) + ":" + std::to_string(at.startColumn) +
        " " + std::string(toText(finding.severity())) + " " + finding.title() + " | " +
        finding.description());
  }
  return byFile;
}

std::map<std::string, std::multiset<std::string>> analyze(bool withComponents, bool precise) {
  TempDir dir;
  for (const Case& c : kCases) {
    dir.write(std::string("App/") + c.name + "/BuiltIn.swift", c.builtIn);
    dir.write(std::string("App/") + c.name + "/Wrapped.swift", c.wrapped);
  }
  // A configuration file either way: its preset grades the findings of both runs alike.
  dir.write("App/.kestrivanerc.json", withComponents ? kComponents : "{}");
  std::vector<std::string> arguments{"analyze", "--path", "App", "--no-cache"};
  if (precise) arguments.push_back("--precise");
  const auto run = runKestrivane(arguments, dir.path());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  return reportedByFile(dir);
}

TEST(ComponentsEndToEndTest, WrappedBuiltInsAreReportedLikeTheBuiltIn) {
  for (const bool precise : {false, true}) {
    const auto mapped = analyze(true, precise);
    const auto unmapped = analyze(false, precise);
    for (const Case& c : kCases) {
      const std::string builtIn = std::string(c.name) + "/BuiltIn.swift";
      const std::string wrapped = std::string(c.name) + "/Wrapped.swift";
      const std::string label = std::string(c.name) + (precise ? " (precise)" : "");
      const auto findingsOf = [](const auto& byFile, const std::string& file) {
        auto found = byFile.find(file);
        return found == byFile.end() ? std::multiset<std::string>{} : found->second;
      };
      EXPECT_EQ(findingsOf(mapped, wrapped), findingsOf(mapped, builtIn)) << label;
      EXPECT_NE(findingsOf(unmapped, wrapped), findingsOf(unmapped, builtIn)) << label;
      // The entry changes how the component reads, never the built-in itself.
      EXPECT_EQ(findingsOf(unmapped, builtIn), findingsOf(mapped, builtIn)) << label;
    }
  }
}

TEST(ComponentsEndToEndTest, UnknownBuiltInIsAConfigurationError) {
  TempDir dir;
  dir.write("App/V.swift", "let x = 1\n");
  const auto file = dir.write("App/.kestrivanerc.json", R"({"components": {"DSButton": "Btn"}})");
  const auto run = runKestrivane({"analyze", "--path", "App", "--no-cache"}, dir.path());
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.out.find("Configuration error: Invalid setting in " + fs::canonical(file).string() +
                         ": Unknown built-in \"Btn\" for component \"DSButton\" (use Button, "),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Discovered"), std::string::npos);
}

}  // namespace
}  // namespace kestrivane
