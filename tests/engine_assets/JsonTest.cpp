/*
 * Pins down the JSON reader and writer: member order, escapes, refusal with a byte offset, a
 * nesting limit, and numbers that keep their integer or fractional form when written back.
 */
#include <gtest/gtest.h>

#include "engine/Json.h"

using engine::Json;

TEST(Json, ReadsNestedDocumentsInTextOrder) {
  Json doc;
  std::string error;
  ASSERT_TRUE(Json::Parse(R"( {"b": [1, -2.5e1, true, null], "a": {"x": "y"}, "b2": false} )", doc, error)) << error;
  ASSERT_EQ(doc.members().size(), 3u);
  EXPECT_EQ(doc.members()[0].first, "b");
  EXPECT_EQ(doc["b"][1].AsNumber(), -25);
  EXPECT_TRUE(doc["b"][2].AsBool());
  EXPECT_TRUE(doc["b"][3].IsNull());
  EXPECT_EQ(doc["a"]["x"].AsString(), "y");
  // A missing key yields a null value that can itself be indexed, so lookups chain without checks.
  EXPECT_TRUE(doc["missing"]["deeper"].IsNull());
}

TEST(Json, DecodesEscapesAndSurrogatePairs) {
  Json doc;
  std::string error;
  // The last two escapes form one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes
  // in UTF-8.
  ASSERT_TRUE(Json::Parse(R"("a\"\\\/\n\u00e9\u4e2d\ud83d\ude00")", doc, error)) << error;
  EXPECT_EQ(doc.AsString(), "a\"\\/\n\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST(Json, RefusesMalformedInputWithItsOffset) {
  const char* bad[] = {"", "{", "[1,]", "{\"a\" 1}", "01x", "\"open", "tru", "\"\\ud800\"", "\"\\x\"",
                       "1 2", "\"tab\tin\"", "-", "1.", "1e"};
  for (const char* text : bad) {
    Json doc;
    std::string error;
    EXPECT_FALSE(Json::Parse(text, doc, error)) << text;
    EXPECT_NE(error.find("at byte"), std::string::npos) << text;
  }
}

TEST(Json, CapsNestingDepth) {
  Json doc;
  std::string error;
  // The parser must return false here rather than exhaust the stack; 100 closed levels still have
  // to parse.
  EXPECT_FALSE(Json::Parse(std::string(100000, '['), doc, error));
  EXPECT_TRUE(Json::Parse(std::string(100, '[') + std::string(100, ']'), doc, error)) << error;
}

TEST(Json, DumpReadsBackTheSameValue) {
  Json doc = Json::Object();
  doc.Set("name", Json("q\"\n\x01"));
  doc.Set("list", Json::Array()).Push(Json(1.5));
  // Setting an existing key replaces its value, so two members remain.
  doc.Set("name", Json("replaced"));
  Json back;
  std::string error;
  ASSERT_TRUE(Json::Parse(doc.Dump(), back, error)) << error;
  EXPECT_EQ(back.Dump(), doc.Dump());
  EXPECT_EQ(back["name"].AsString(), "replaced");
  EXPECT_EQ(back.members().size(), 2u);
}

TEST(Json, NumbersKeepTheirKindThroughARoundTrip) {
  Json doc;
  std::string error;
  ASSERT_TRUE(Json::Parse("[3, 3.0, 1e2, -0, 12345678901]", doc, error)) << error;
  // The spelling decides, not the value: 3.0 and 1e2 are whole but not integers, while -0 is one
  // and keeps its sign. The last number needs more than 32 bits.
  const bool integer[] = {true, false, false, true, true};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(doc[i].IsInteger(), integer[i]) << i;
  EXPECT_EQ(doc.Dump(), "[3,3.0,100.0,-0,12345678901]");
  EXPECT_EQ(Json(3).Dump(), "3");
  EXPECT_EQ(Json(2.5).Dump(), "2.5");
  EXPECT_FALSE(Json("3").IsInteger());
}
