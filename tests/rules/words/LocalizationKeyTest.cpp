/*
 * Checks looksLikeLocalizationKey on a table of texts. Dotted or underscored names such as
 * settings.delete_account, DELETE_ACCOUNT or v2_0 count as keys, while a single word, any space,
 * trailing dots, a leading or trailing underscore, 1.5x and the empty text do not.
 */
#include "rules/words/LocalizationKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrivane::rules {
namespace {

TEST(LocalizationKeyTest, KeysHaveNoSpaceAndJoinNamePartsWithADotOrUnderscore) {
  struct Case {
    std::string text;
    bool key;
  };
  const std::vector<Case> cases = {
      {"settings.delete_account", true},
      {"DELETE_ACCOUNT", true},
      {"button.save", true},
      {"a11y.play2", true},
      {"Delete", false},
      {"Delete all", false},
      {"Delete all.", false},
      {"delete_ account", false},
      {"Save...", false},
      {"_private", false},
      {"trailing_", false},
      {"1.5x", false},
      {"v2_0", true},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(looksLikeLocalizationKey(c.text), c.key) << c.text;
  }
}

}  // namespace
}  // namespace kestrivane::rules
