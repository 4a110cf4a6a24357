#include "rules/uikit/UIKitImageDecorativeRule.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/ProjectSupport.h"
#include "support/TestSupport.h"

namespace kestrivane::rules {
namespace {

// Line, column and image name (read from the patch) of each finding.
using Reported = std::vector<std::tuple<int64_t, int64_t, std::string>>;

Reported summarize(const std::vector<Finding>& findings) {
  Reported reported;
  for (const Finding& f : findings) {
    EXPECT_EQ(f.id(), "A11Y.UIKIT.IMAGE_DECORATIVE");
    EXPECT_EQ(f.location().endLine, f.location().startLine);
    EXPECT_EQ(f.location().endColumn, f.location().startColumn + 10);
    EXPECT_EQ(f.evidence().snippets.at(0).code, "UIImageView declaration");
    const std::string& patch = *f.fix().patch;
    reported.emplace_back(f.location().startLine, f.location().startColumn,
                          patch.substr(0, patch.find('.')));
  }
  return reported;
}

TEST(UIKitImageDecorativeRuleTest, ReportsImageViewsWithoutConfiguration) {
  struct Case {
    std::string source;
    Reported expected;
  };
  const std::string logo = "let logo = UIImageView(image: icon)\n";
  const std::vector<Case> cases = {
      {logo, {{1, 1, "logo"}}},
      {logo + "logo.isAccessibilityElement = false", {}},
      {"logo.accessibilityLabel = \"Company\"\n" + logo, {}},
      {logo + "logo.isAccessibilityElement = true", {{1, 1, "logo"}}},
      {logo + "logo.accessibilityLabel = \"\"", {{1, 1, "logo"}}},
      {logo + "logo.accessibilityLabel = nil", {{1, 1, "logo"}}},
      {logo + "logo.accessibilityLabel = name", {}},
      {logo + "self.logo.accessibilityLabel = \"Company\"", {}},
      {logo + "header.logo.accessibilityLabel = \"Company\"", {{1, 1, "logo"}}},
      {logo + "logo.isHidden = true", {{1, 1, "logo"}}},
      {"class C {\n  @IBOutlet weak var photo: UIImageView!\n}", {{2, 3, "photo"}}},
      {"var photo: UIImageView?", {{1, 1, "photo"}}},
      {"  private let photo = UIImageView.init(image: nil)", {{1, 3, "photo"}}},
      {"let v = makeImageView()", {}},
      {"view.addSubview(UIImageView(image: icon))", {}},
      {"let v: UIImageViewSubclass = x", {}},
      {"let (a, b) = (UIImageView(), UIImageView())", {}},
      // Two bindings of one declaration share its place; the name breaks the tie.
      {"let b = UIImageView(), a = UIImageView()", {{1, 1, "a"}, {1, 1, "b"}}},
      // The later declaration of a name decides its place.
      {"class A { let logo = UIImageView() }\nclass B { let logo = UIImageView() }",
       {{2, 11, "logo"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<UIKitImageDecorativeRule>(c.source)), c.expected)
        << c.source;
  }
}

TEST(UIKitImageDecorativeRuleTest, PreciseModeTreatsASetupClosuresLocalAsTheProperty) {
  struct Case {
    std::string source;
    Reported defaultReported;
    Reported preciseReported;
  };
  const std::string logo =
      "let logo: UIImageView = {\n"
      "  let imageView = UIImageView()\n"
      "  imageView.contentMode = .scaleAspectFit\n"
      "  return imageView\n"
      "}()\n";
  const std::string untyped =
      "lazy var logo = {\n"
      "  let imageView = UIImageView(image: icon)\n"
      "  return imageView\n"
      "}()\n";
  // Precise mode reports only image views the file exposes to VoiceOver or to touch; the
  // sources expose the views whose precise findings the cases are about.
  const std::string exposeLogo = "logo.isAccessibilityElement = true\n";
  const std::vector<Case> cases = {
      {logo + exposeLogo, {{1, 1, "logo"}, {2, 3, "imageView"}}, {{1, 1, "logo"}}},
      // What the closure does to its local configures the property, and the other way round.
      {"let logo: UIImageView = {\n  let iv = UIImageView()\n  iv.isAccessibilityElement = "
       "false\n  return iv\n}()",
       {{1, 1, "logo"}},
       {}},
      {logo + "logo.accessibilityLabel = \"Company\"", {{2, 3, "imageView"}}, {}},
      // Each closure's local belongs to its own property.
      {"let icon: UIImageView = { let iv = UIImageView(); iv.isAccessibilityElement = false; "
       "return iv }()\nlet photo: UIImageView = { let iv = UIImageView(); return iv }()\n"
       "photo.isUserInteractionEnabled = true",
       {{1, 1, "icon"}, {2, 1, "photo"}},
       {{2, 1, "photo"}}},
      // An untyped property keeps the local's finding; configuring the property silences it.
      {untyped + "logo.addGestureRecognizer(tap)", {{2, 3, "imageView"}}, {{2, 3, "imageView"}}},
      {untyped + "logo.isAccessibilityElement = false", {{2, 3, "imageView"}}, {}},
      // A local that is not returned is a view of its own.
      {"let logo: UIImageView = {\n  let iv = UIImageView()\n  return UIImageView(image: "
       "iv.image)\n}()\n" +
           exposeLogo + "iv.isAccessibilityElement = true",
       {{1, 1, "logo"}, {2, 3, "iv"}},
       {{1, 1, "logo"}, {2, 3, "iv"}}},
      {"let logo: UIImageView = makeLogo()\n" + exposeLogo, {{1, 1, "logo"}}, {{1, 1, "logo"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<UIKitImageDecorativeRule>(c.source)), c.defaultReported)
        << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<UIKitImageDecorativeRule>(c.source)),
              c.preciseReported)
        << c.source;
  }
}

TEST(UIKitImageDecorativeRuleTest, PreciseModeReportsOnlyImageViewsTheFileExposes) {
  struct Case {
    std::string source;
    Reported defaultReported;
    Reported preciseReported;
  };
  const std::string logo = "let logo = UIImageView(image: icon)\n";
  const std::vector<Case> cases = {
      // UIKit leaves an image view out of VoiceOver unless the code puts it in.
      {logo, {{1, 1, "logo"}}, {}},
      {"class C {\n  @IBOutlet weak var photo: UIImageView!\n}", {{2, 3, "photo"}}, {}},
      {logo + "logo.isHidden = true", {{1, 1, "logo"}}, {}},
      // Made an accessibility element, or made to respond to touch, it needs a name.
      {logo + "logo.isAccessibilityElement = true", {{1, 1, "logo"}}, {{1, 1, "logo"}}},
      {logo + "self.logo.isUserInteractionEnabled = true", {{1, 1, "logo"}}, {{1, 1, "logo"}}},
      {logo + "logo.addGestureRecognizer(UITapGestureRecognizer(target: self, action: "
              "#selector(open)))",
       {{1, 1, "logo"}},
       {{1, 1, "logo"}}},
      {"let logo: UIImageView = {\n  let iv = UIImageView()\n  iv.isAccessibilityElement = true\n"
       "  return iv\n}()",
       {{1, 1, "logo"}, {2, 3, "iv"}},
       {{1, 1, "logo"}}},
      // A name, or an explicit decision to keep it out, still settles it.
      {logo + "logo.isAccessibilityElement = true\nlogo.accessibilityLabel = \"Company\"", {}, {}},
      {logo + "logo.isUserInteractionEnabled = true\nlogo.isAccessibilityElement = false", {}, {}},
      // Only `true` exposes; touching another view's properties does not.
      {logo + "logo.isUserInteractionEnabled = false", {{1, 1, "logo"}}, {}},
      {logo + "header.logo.isAccessibilityElement = true", {{1, 1, "logo"}}, {}},
      {logo + "view.addGestureRecognizer(tap)", {{1, 1, "logo"}}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize(testing::runRule<UIKitImageDecorativeRule>(c.source)), c.defaultReported)
        << c.source;
    EXPECT_EQ(summarize(testing::runRulePrecise<UIKitImageDecorativeRule>(c.source)),
              c.preciseReported)
        << c.source;
  }
}

TEST(UIKitImageDecorativeRuleTest, MetadataAndFindingFields) {
  const RuleInfo& info = UIKitImageDecorativeRule::staticInfo();
  EXPECT_EQ(info.id, "A11Y.UIKIT.IMAGE_DECORATIVE");
  EXPECT_EQ(info.name, "UIImageView Missing Accessibility Configuration");
  EXPECT_EQ(info.description,
            "UIImageView should have an accessibility label or be marked as not an "
            "accessibility element");
  EXPECT_EQ(info.severity, Severity::major);
  EXPECT_EQ(info.category, IssueCategory::semantics);
  EXPECT_EQ(info.framework, Framework::uikit);
  EXPECT_EQ(info.version, 1);
  ASSERT_EQ(info.wcagReferences.size(), 1u);
  EXPECT_EQ(info.wcagReferences[0]->criterion, "1.1.1");

  const auto findings = testing::runRule<UIKitImageDecorativeRule>(
      "final class Header {\n    let logo = UIImageView()\n}\n", "UI/Header.swift");
  ASSERT_EQ(findings.size(), 1u);
  const Finding& f = findings[0];
  EXPECT_EQ(f.title(), "UIImageView missing accessibility configuration");
  EXPECT_EQ(f.description(),
            "UIImageView 'logo' has no accessibilityLabel and is not marked as non-accessible. "
            "VoiceOver may announce unhelpful information or skip important content.");
  EXPECT_EQ(f.severity(), Severity::major);
  EXPECT_DOUBLE_EQ(f.confidence(), 0.75);
  EXPECT_EQ(f.category(), IssueCategory::semantics);
  EXPECT_EQ(f.platform(), Platform::ios);
  EXPECT_EQ(f.framework(), Framework::uikit);
  EXPECT_EQ(f.location(), (Location{"UI/Header.swift", 2, 5, 2, 15}));
  EXPECT_EQ(f.evidence().summary, "UIImageView without accessibility label or decorative marker");
  EXPECT_EQ(f.evidence().snippets, (std::vector<Snippet>{{"UIImageView declaration", 2, 2}}));
  EXPECT_EQ(f.fix().suggestion,
            "Set accessibilityLabel for informative images or isAccessibilityElement = false "
            "for decorative images");
  EXPECT_EQ(f.fix().patch, "logo.isAccessibilityElement = false // or set accessibilityLabel");
  EXPECT_EQ(f.fix().references,
            (std::vector<Reference>{{"Apple Developer - isAccessibilityElement",
                                     "https://developer.apple.com/documentation/objectivec/"
                                     "nsobject/1615141-isaccessibilityelement"}}));
  EXPECT_EQ(f.fingerprint().size(), 64u);
}

// Precise mode: an image view showing data informs whether or not it is an element, unless
// the file shows text beside it; a label set from another file counts, and a tappable view is
// asked to become a control.
TEST(UIKitImageDecorativeRuleTest, PreciseModeWeighsWhatTheImageShowsAndTheProjectSets) {
  struct Case {
    std::string name;
    std::string source;
    std::vector<std::string> otherFiles;
    size_t preciseCount;  // the default mode reports the one image view
  };
  const std::string cell =
      "final class Cell: UITableViewCell {\n  let iconView = UIImageView()\n"
      "  func setUp() { iconView.isUserInteractionEnabled = true }\n}\n";
  const std::vector<Case> cases = {
      {"a live camera frame",
       "final class Scan: UIViewController {\n  let preview = UIImageView()\n"
       "  func show(_ frame: CGImage) { preview.image = UIImage(cgImage: frame) }\n}\n",
       {},
       1},
      {"a photo from the network",
       "final class Profile: UIViewController {\n  let photo = UIImageView()\n"
       "  func load(_ url: URL) { photo.kf.setImage(with: url) }\n}\n",
       {},
       1},
      {"a thumbnail from the network beside the text that names it",
       "final class MapCell: UICollectionViewCell {\n  let thumbnail = UIImageView()\n"
       "  let nameLabel = UILabel()\n"
       "  func show(_ map: Map) { nameLabel.text = map.name; thumbnail.kf.setImage(with: map.url) }\n"
       "}\n",
       {},
       0},
      {"an asset of the app, not an element",
       "final class About: UIViewController {\n  let logo = UIImageView()\n"
       "  func setUp() { logo.image = UIImage(named: \"logo\") }\n}\n",
       {},
       0},
      {"tappable, labelled by no file", cell, {}, 1},
      {"tappable, labelled by the file that configures the cell",
       cell,
       {"func configure(_ cell: Cell) { cell.iconView.accessibilityLabel = \"Favourite\" }\n"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::runRule<UIKitImageDecorativeRule>(c.source).size(), 1u);
    EXPECT_EQ(testing::runRuleInProject<UIKitImageDecorativeRule>(c.source, c.otherFiles).size(),
              c.preciseCount);
  }
  const auto tappable = testing::runRulePrecise<UIKitImageDecorativeRule>(cell);
  ASSERT_EQ(tappable.size(), 1u);
  EXPECT_NE(tappable[0].description().find("responds to touch"), std::string::npos);
  EXPECT_EQ(tappable[0].fingerprint(),
            testing::runRule<UIKitImageDecorativeRule>(cell).at(0).fingerprint());
}

}  // namespace
}  // namespace kestrivane::rules
