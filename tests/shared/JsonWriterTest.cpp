/*
 * Checks the writer's exact text: object keys sorted, two-space indentation with " : " between key
 * and value, empty containers as {} and [], forward slashes escaped, and numbers in their shortest
 * exact form. It also checks the camelCase-to-snake_case helper.
 */
#include "shared/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrivane {
namespace {

TEST(JsonWriterTest, WritesSortedPrettyJson) {
  JsonValue root = JsonValue::object();
  root["zeta"] = 1;
  root["alpha"] = JsonValue::object();
  root["alpha"]["b"] = true;
  root["alpha"]["a"] = nullptr;
  root["mid"] = JsonValue::array().push("x/y").push(JsonValue::object()).push(JsonValue::array());
  root.set("zeta", -7);  // replaces, keeps one key
  EXPECT_EQ(writeJson(root), R"({
  "alpha" : {
    "a" : null,
    "b" : true
  },
  "mid" : [
    "x\/y",
    {},
    []
  ],
  "zeta" : -7
})");
}

TEST(JsonWriterTest, ScalarsAndEscapes) {
  struct Case {
    JsonValue value;
    const char* text;
  };
  // 0.1 + 0.2 shows that doubles print with enough digits to round-trip, while 1.0 drops its
  // fraction. 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must be
  // written without passing through one.
  const Case cases[] = {
      {JsonValue(0.9), "0.9"},
      {JsonValue(1.0), "1"},
      {JsonValue(0.1 + 0.2), "0.30000000000000004"},
      {JsonValue(-0.5), "-0.5"},
      {JsonValue(int64_t{9007199254740993}), "9007199254740993"},
      {JsonValue(size_t{3}), "3"},
      {JsonValue(false), "false"},
      {JsonValue(), "null"},
      {JsonValue("a\"b\\c/d\n\r\t\b\f\x01 ü"), R"("a\"b\\c\/d\n\r\t\b\f\u0001 ü")"},
      {JsonValue::object(), "{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(writeJson(c.value), c.text);
  // Infinity has no JSON form, so writing it must throw instead of producing text.
  EXPECT_THROW(writeJson(JsonValue(1.0 / 0.0)), JsonWriteError);
}

TEST(JsonWriterTest, SnakeCase) {
  EXPECT_EQ(toSnakeCase("startColumn"), "start_column");
  EXPECT_EQ(toSnakeCase("createdAt"), "created_at");
  EXPECT_EQ(toSnakeCase("file"), "file");
  EXPECT_EQ(toSnakeCase("riskScore"), "risk_score");
}

}  // namespace
}  // namespace kestrivane
