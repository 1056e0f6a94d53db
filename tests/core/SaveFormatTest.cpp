#include <gtest/gtest.h>

#include <cstring>

#include "core/save/SaveFormat.h"

using namespace core;

namespace {

SaveFileData Sample() {
  SaveFileData d;
  d.entries = {{1099313834, std::string(R"({"value":3})"), true},
               {-5, std::string(R"({"a":[1,2],"b":"x\u00e9"})"), false},
               {77, std::nullopt, true}};
  d.array = std::vector<int>{0, 1, 2};
  d.list = std::vector<int>{0, 1, 2};
  d.listVersion = 9;
  d.gameTime = 123.5f;
  d.lastExitTime = static_cast<int64_t>((2ull << 62) | 638000000000000000ull);
  d.lastFlushTime = 4.25f;
  d.time = 7.75f;
  return d;
}

void ExpectSame(const SaveFileData& a, const SaveFileData& b) {
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (size_t i = 0; i < a.entries.size(); ++i) {
    EXPECT_EQ(a.entries[i].hash, b.entries[i].hash);
    EXPECT_EQ(a.entries[i].json, b.entries[i].json);
    EXPECT_EQ(a.entries[i].restored, b.entries[i].restored);
  }
  EXPECT_EQ(a.array, b.array);
  EXPECT_EQ(a.list, b.list);
  EXPECT_EQ(a.listVersion, b.listVersion);
  EXPECT_EQ(a.gameTime, b.gameTime);
  EXPECT_EQ(a.lastExitTime, b.lastExitTime);
  EXPECT_EQ(a.lastFlushTime, b.lastFlushTime);
  EXPECT_EQ(a.time, b.time);
}

TEST(SaveFormat, RoundTripsTheWholeGraphWithSharedEntries) {
  SaveFileData d = Sample();
  auto bytes = EncodeSaveFile(d);
  SaveFileData back;
  std::string err;
  ASSERT_TRUE(DecodeSaveFile(bytes.data(), bytes.size(), back, err)) << err;
  ExpectSame(d, back);
  // Each entry is written once: the list refers to the array's records.
  std::string text(bytes.begin(), bytes.end());
  size_t n = 0;
  for (size_t p = text.find(R"({"value":3})"); p != std::string::npos; p = text.find(R"({"value":3})", p + 1)) ++n;
  EXPECT_EQ(n, 1u);
  EXPECT_NE(text.find("Brewpop.Save.GlobalSave"), std::string::npos);
}

TEST(SaveFormat, NullsEmptyListsAndNullRunsRoundTrip) {
  SaveFileData d = Sample();
  d.array = std::vector<int>{0, -1, -1, -1, 1};  // a null run inside the array
  d.list = std::vector<int>{};
  auto bytes = EncodeSaveFile(d);
  SaveFileData back;
  std::string err;
  ASSERT_TRUE(DecodeSaveFile(bytes.data(), bytes.size(), back, err)) << err;
  EXPECT_EQ(back.array, d.array);
  EXPECT_EQ(back.list, d.list);

  SaveFileData empty;  // null array and null list
  bytes = EncodeSaveFile(empty);
  ASSERT_TRUE(DecodeSaveFile(bytes.data(), bytes.size(), back, err)) << err;
  EXPECT_FALSE(back.array);
  EXPECT_FALSE(back.list);
}

TEST(SaveFormat, BadBytesFailCleanlyWithAReason) {
  auto good = EncodeSaveFile(Sample());
  SaveFileData out;
  std::string err;
  struct Case {
    std::vector<uint8_t> bytes;
    const char* mention;
  };
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  std::vector<uint8_t> noEnd(good.begin(), good.end() - 1);
  std::vector<uint8_t> badRecord = good;
  badRecord[badRecord.size() - 1] = 99;
  // A string that claims to be 2 GB long right after the header and library record.
  std::vector<uint8_t> hugeString(good.begin(), good.begin() + 17 + 5);
  for (uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0x07}) hugeString.push_back(b);
  const Case cases[] = {
      {{}, "ends too early"},
      {{'h', 'e', 'l', 'l', 'o'}, "serialization header"},
      {trailing, "after the end"},
      {noEnd, "ends too early"},
      {badRecord, "record type 99"},
      {hugeString, "ends too early"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(DecodeSaveFile(c.bytes.data(), c.bytes.size(), out, err));
    EXPECT_NE(err.find(c.mention), std::string::npos) << err;
    EXPECT_TRUE(out.entries.empty());
  }
}

TEST(SaveFormat, EverySingleTruncationAndManyBitFlipsAreRefusedOrDecodedSafely) {
  auto good = EncodeSaveFile(Sample());
  SaveFileData out;
  std::string err;
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeSaveFile(good.data(), n, out, err)) << n;
  uint32_t seed = 1;
  for (int i = 0; i < 4000; ++i) {
    auto bad = good;
    seed = seed * 1664525u + 1013904223u;
    size_t at = seed % bad.size();
    bad[at] ^= static_cast<uint8_t>(1u << ((seed >> 16) % 8));
    DecodeSaveFile(bad.data(), bad.size(), out, err);  // must not crash; either answer is fine
  }
}

TEST(SaveFormat, NullRunCoveringHugeLengthIsRefused) {
  // An array that claims two billion elements, all in one null run.
  SaveFileData d;
  d.array = std::vector<int>{-1, -1};
  auto bytes = EncodeSaveFile(d);
  // Find the array's length (2) followed by the element type and patch it.
  std::vector<uint8_t> pattern = {2, 0, 0, 0, 4};
  auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  ASSERT_NE(it, bytes.end());
  int32_t huge = 0x7FFFFFF0;
  std::memcpy(&*it, &huge, 4);
  SaveFileData out;
  std::string err;
  EXPECT_FALSE(DecodeSaveFile(bytes.data(), bytes.size(), out, err));
  EXPECT_NE(err.find("longer than the file"), std::string::npos) << err;
}

}  // namespace
