#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// Bytes a conforming writer could produce for the same graph in another style: records without
// member types, primitives typed in place, objects written inline, and a one-null run.
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& u8(uint8_t b) {
    v.push_back(b);
    return *this;
  }
  Bytes& i32(int32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    return *this;
  }
  Bytes& i64(int64_t x) {
    for (int i = 0; i < 8; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    return *this;
  }
  Bytes& f32(float f) {
    uint32_t x;
    std::memcpy(&x, &f, 4);
    return i32(static_cast<int32_t>(x));
  }
  Bytes& str(const std::string& s) {
    u8(static_cast<uint8_t>(s.size()));  // short strings only
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
};

TEST(SaveFormat, ReadsTheOtherWaysAConformingWriterMayLayOutTheGraph) {
  Bytes b;
  b.u8(0).i32(1).i32(-1).i32(1).i32(0);
  b.u8(12).i32(2).str(save_names::kLibrary);
  b.u8(3).i32(1).str(save_names::kRootClass).i32(6);
  for (const char* n : {"saveObjects", "saveObjectsList", "gameTime", "lastExitTime", "lastFlushTime", "time"}) b.str(n);
  b.i32(2);
  // saveObjects: an array written in place, holding an entry written in place, a null, and the same entry again
  b.u8(7).i32(3).u8(0).i32(1).i32(3).u8(4).str(save_names::kEntryClass).i32(2);
  b.u8(3).i32(10).str(save_names::kEntryClass).i32(3).str("hash").str("json").str("Restored").i32(2);
  b.u8(8).u8(8).i32(42);
  b.u8(6).i32(11).str(R"({"value":9})");
  b.u8(8).u8(1).u8(1);
  b.u8(13).u8(1);
  b.u8(9).i32(10);
  b.u8(10);                                   // saveObjectsList: null
  b.u8(8).u8(11).f32(3.5f);                   // gameTime
  b.u8(8).u8(13).i64(static_cast<int64_t>(2ull << 62));  // lastExitTime
  b.u8(8).u8(11).f32(1);
  b.u8(8).u8(11).f32(2);
  b.u8(11);
  SaveFileData out;
  std::string err;
  ASSERT_TRUE(DecodeSaveFile(b.v.data(), b.v.size(), out, err)) << err;
  ASSERT_EQ(out.entries.size(), 1u);
  EXPECT_EQ(out.entries[0].hash, 42);
  EXPECT_EQ(out.entries[0].json, std::string(R"({"value":9})"));
  EXPECT_TRUE(out.entries[0].restored);
  EXPECT_EQ(out.array, (std::vector<int>{0, -1, 0}));
  EXPECT_FALSE(out.list);
  EXPECT_FLOAT_EQ(out.gameTime, 3.5f);
  EXPECT_FLOAT_EQ(out.time, 2);

  // The same bytes with a wrong member type are refused with the member named.
  Bytes wrong = b;
  std::vector<uint8_t> pattern = {8, 8, 42};
  auto it = std::search(wrong.v.begin(), wrong.v.end(), pattern.begin(), pattern.end());
  ASSERT_NE(it, wrong.v.end());
  *(it + 1) = 9;  // Int64 in place of Int32: four more bytes would be read, so the file now breaks
  EXPECT_FALSE(DecodeSaveFile(wrong.v.data(), wrong.v.size(), out, err));
}

}  // namespace
