/*
 * Checks how the configuration text becomes typed records, without an engine or a network. Cut
 * splits the text into one raw object per key, Init takes in a whole text, and TryGetConfig hands
 * out a record or nothing. Parse is also called directly to compare the exact fault text. The
 * controller keeps its records in static state, so the fixture unloads them after each test.
 */
#include "engine/platform/Log.h"
#include "startup/RemoteConfig.h"
#include "tests/support/TestKit.h"

using namespace startup;

namespace {

class RemoteConfigTest : public ::testing::Test {
 protected:
  // The first check of a later test expects nothing delivered, which would fail if records stayed
  // behind.
  void TearDown() override { RemoteConfigController::UnloadStatic(); }
};

// In the second case a and b are not objects and give no entry. The object of c opens one brace, d
// a second, and the cut ends where the count is back at zero, after both have closed. d itself is
// no entry because it lies inside c. A repeated key keeps its last object, and one that is never
// closed is left out.
TEST_F(RemoteConfigTest, TheTextIsCutIntoKeyedObjectsByCountingBraces) {
  struct Case {
    const char* text;
    std::map<std::string, std::string> entries;
  };
  // The expected values are raw text with their spaces kept, since Cut copies the object and does
  // not rewrite it.
  const Case cases[] = {
      {R"({"lives": {"maxCount": 3}, "ads": {"minLevel": 5}})", {{"lives", R"({"maxCount": 3})"}, {"ads", R"({"minLevel": 5})"}}},
      {R"({"a": 5, "b": "x", "c": {"d": {"e": 1}}})", {{"c", R"({"d": {"e": 1}})"}}},
      {R"({"a": {"x": 1}, "a": {"x": 2}})", {{"a", R"({"x": 2})"}}},
      {R"({"s": {"t": "}"}, "n": {"k": 1}})", {{"s", R"({"t": "}"})"}, {"n", R"({"k": 1})"}}},  // a brace in a string
      {R"({"s": {"t": "a\"{b"}, "n": {"k": 1}})", {{"s", R"({"t": "a\"{b"})"}, {"n", R"({"k": 1})"}}},  // and after an escaped quote
      {R"({"open": {"never": 1)", {}},
      {R"({"ok": {"v": 1}, "open": {"x": 1, "inner": {"y": 2})", {{"ok", R"({"v": 1})"}}},  // inner lies in open
      {"{\"m\"\n:\n{\"v\":1}}", {{"m", R"({"v":1})"}}},
      // A quoted key inside a string value is text, not an entry that swallows the real one.
      {R"({"note": "write \"lives\": {\"maxCount\": 99} to change", "lives": {"maxCount": 3}})", {{"lives", R"({"maxCount": 3})"}}},
      {R"({"note": "a \"b\": {", "lives": {"maxCount": 3}})", {{"lives", R"({"maxCount": 3})"}}},
      {R"({"lives": {"note": "\\", "maxCount": 3}})", {{"lives", R"({"note": "\\", "maxCount": 3})"}}},  // an escaped backslash ends nothing
  };
  for (const Case& c : cases) EXPECT_EQ(RemoteConfigController::Cut(c.text), c.entries) << c.text;
}

// A fault names the currency as the text spells it: it reaches the log escaped and cut.
TEST_F(RemoteConfigTest, AFaultFromOutsideTextIsLoggedEscapedAndCut) {
  engine::LogCapture log;
  // Starts with an escape byte and is far longer than the 600 characters a log line may have here,
  // so both escaping and cutting are put to the test.
  std::string name = "\x1B[2J" + std::string(400000, 'n');
  // The count of -5 is below the floor, which forces a fault message that has to quote this name.
  RemoteConfigController::Init(R"({"currencies": {"defaultCount": [{")" + name + R"(": -5}]}}})");
  EXPECT_FALSE(RemoteConfigController::TryGetConfig<CurrencyRemoteConfigData>("currencies"));
  auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  for (auto& l : lines) {
    EXPECT_LT(l.text.size(), 600u);
    EXPECT_EQ(l.text.find('\x1B'), std::string::npos) << "a control byte reached the log";
  }
}

TEST_F(RemoteConfigTest, RecordsKeepTheirDefaultsForWhatTheTextLeavesOut) {
  EXPECT_FALSE(RemoteConfigController::TryGetConfig<LivesRemoteConfigData>("lives")) << "nothing delivered";
  engine::LogCapture log;
  // An empty text is reported in the log, and the same controller can still be given a proper text
  // afterwards.
  RemoteConfigController::Init("");
  EXPECT_TRUE(log.Contains("[Remote Config] Remote config is empty or null."));
  // The key "bad" holds text where a number belongs. Init still reports success, and the fault
  // stays with that key: asking for it gives nothing, while the other two records can be read.
  RemoteConfigController::Init(R"({"lives": {"maxCount": 3}, "currencies": {"defaultCount":[{"Coins":50},{"Gems":2}]},
                                   "bad": {"maxCount": "three"}})");
  EXPECT_TRUE(log.Contains("[Remote Config] Remote config initialized successfully."));
  auto lives = RemoteConfigController::TryGetConfig<LivesRemoteConfigData>("lives");
  ASSERT_TRUE(lives);
  EXPECT_EQ(lives->maxCount, 3);
  // The text gave only maxCount, so this value and the two after it are the record's own defaults.
  EXPECT_EQ(lives->resetTime, 1200);
  EXPECT_EQ(lives->currency, "Coins");
  EXPECT_EQ(lives->price, 900);

  auto cur = RemoteConfigController::TryGetConfig<CurrencyRemoteConfigData>("currencies");
  ASSERT_TRUE(cur);
  ASSERT_EQ(cur->array.size(), 2u) << "the default entry does not remain";
  EXPECT_EQ(cur->GetCurrencyOverride("Coins")->defaultCount, 50);
  EXPECT_EQ(cur->array[1].name, "Gems");
  // A fresh record already holds one entry for Coins. Reading a list has to replace it, otherwise
  // the two delivered currencies would have made three entries above.
  EXPECT_EQ(CurrencyRemoteConfigData().Write().dump(), R"({"defaultCount":[{"Coins":0}]})");

  EXPECT_FALSE(RemoteConfigController::TryGetConfig<LivesRemoteConfigData>("bad"));
  EXPECT_TRUE(log.Contains("[Remote Config] Failed to parse config for key 'bad'. Please check the format of the remote config data."));
}

TEST_F(RemoteConfigTest, ACountOrDelayBelowItsFloorIsARecordThatDoesNotFit) {
  struct Case {
    const char* key;
    const char* object;
    const char* fault;  // empty: the record is read
  };
  // The rows sit on both sides of each limit: 1000000 is accepted and 1000001 is not, 0 is
  // accepted and negative values are not. An entry with two currencies or with none is refused as
  // a whole.
  const Case cases[] = {
      {"currencies", R"({"defaultCount": [{"Coins": -50}]})", "defaultCount[0].Coins must be from 0 to 1000000"},
      {"currencies", R"({"defaultCount": [{"Coins": 1000001}]})", "defaultCount[0].Coins must be from 0 to 1000000"},
      {"currencies", R"({"defaultCount": [{"Coins": 1000000}]})", ""},
      {"currencies", R"({"defaultCount": [{"Coins": 50, "Bonus": 1}]})",
       "defaultCount[0] must be an object of one currency such as {\"Coins\": 0}"},  // not read as Bonus
      {"currencies", R"({"defaultCount": [{}]})", "defaultCount[0] must be an object of one currency such as {\"Coins\": 0}"},
      {"ads", R"({"intDelay": -30})", "intDelay must be 0 or more"},
      {"ads", R"({"intFSDelay": -1})", "intFSDelay must be 0 or more"},
      {"ads", R"({"minLevel": -2})", "minLevel must be 0 or more"},
      {"ads", R"({"intDelay": 0, "intSDelay": 0, "intFSDelay": 0, "minLevel": 0})", ""},
  };
  for (const Case& c : cases) {
    std::string key = c.key, fault;
    // The record type is a template argument and cannot be looked up from the key at run time.
    // Every key other than "currencies" is read as the ads record, so a row for a third kind needs
    // a branch of its own.
    bool read = key == "currencies" ? RemoteConfigController::Parse<CurrencyRemoteConfigData>(c.object, fault).has_value()
                                    : RemoteConfigController::Parse<AdsRemoteConfigData>(c.object, fault).has_value();
    // An empty fault text begins with its terminating zero, so the negation is true exactly for
    // the rows that should be read. The next check also demands that a good read leaves the fault
    // empty.
    EXPECT_EQ(read, !*c.fault) << c.key << " " << c.object;
    EXPECT_EQ(fault, c.fault) << c.key << " " << c.object;
  }
  // Delivered, such a record is absent: its reader keeps every default.
  engine::LogCapture log;
  // The minLevel of 7 is valid by itself but is lost with the rest, because one bad field rejects
  // the whole record.
  RemoteConfigController::Init(R"({"ads": {"minLevel": 7, "intDelay": -30}})");
  EXPECT_FALSE(RemoteConfigController::TryGetConfig<AdsRemoteConfigData>("ads"));
  EXPECT_TRUE(log.Contains("'ads': intDelay must be 0 or more"));
}

}  // namespace
