/*
 * Checks how analytics events travel from the controller to its modules and into the log file.
 * Events sent before a module is initialised are kept for it and replayed in order by Init, later
 * ones arrive directly. The recorder writes what it receives into a list owned by the test, so the
 * order can be compared.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "startup/AnalyticsModules.h"
#include "tests/support/TestKit.h"

using namespace startup;

namespace {

// Writes down what reaches it, in order.
class Recorder : public BaseAnalyticsModule {
 public:
  explicit Recorder(std::vector<std::string>* seen) : seen_(seen) {}
  std::string TypeName() const override { return "Recorder"; }

 protected:
  // Each cast relies on the event type it is registered under. Types without an entry are not
  // delivered to this module.
  std::map<AnalyticsEventType, Handler> GetHandlers() override {
    return {{AnalyticsEventType::RVClicked,
             [this](const IAnalyticsEventData& d) { seen_->push_back("rv " + static_cast<const AnalyticsRVData&>(d).Source); }},
            {AnalyticsEventType::CurrencySink, [this](const IAnalyticsEventData& d) {
               auto& c = static_cast<const AnalyticsCurrencyData&>(d);
               seen_->push_back("sink " + c.Source + " " + std::to_string(c.CurrenciesDelta.at(0)));
             }}};
  }
  // The kept events are replayed before this hook runs, so the tests expect "init" after them and
  // not first.
  void OnInit() override { seen_->push_back("init"); }

 private:
  std::vector<std::string>* seen_;
};

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class AnalyticsTest : public testkit::EngineTest {};

TEST_F(AnalyticsTest, EventsBeforeInitArriveOnceInOrderAfterIt) {
  std::vector<std::string> seen;
  auto* m = AnalyticsModules::Add<Recorder>(&seen);
  AnalyticsController::OnRVClicked("RestoreLife");
  AnalyticsController::OnInterstitialDisplayed("Default");  // no handler: dropped by this module
  {
    // The string dies at the end of the block, so the kept event has to own a copy of its data and
    // not a reference.
    std::string sink = "PUMagnet";  // the payload is gone before the module starts
    AnalyticsController::OnCurrencySink(sink, {{0, -100}});
  }
  EXPECT_TRUE(seen.empty());
  m->Init();
  // A second Init must neither replay the events nor run the hook again.
  m->Init();
  AnalyticsController::OnRVClicked("Default");
  EXPECT_EQ(seen, (std::vector<std::string>{"rv RestoreLife", "sink PUMagnet -100", "init", "rv Default"}));
}

TEST_F(AnalyticsTest, OnlyModulesOfExactlyTheTypeAreInitialised) {
  // Other derives from Recorder and inherits its type name, so neither a dynamic_cast nor the name
  // could tell the two apart. Only a comparison of the exact type passes.
  struct Other : Recorder {
    using Recorder::Recorder;
  };
  std::vector<std::string> a, b;
  auto* base = AnalyticsModules::Add<Recorder>(&a);
  auto* other = AnalyticsModules::Add<Other>(&b);
  AnalyticsModules::OnModuleInitialized<Recorder>();
  EXPECT_TRUE(base->IsInitialized());
  EXPECT_FALSE(other->IsInitialized());
}

TEST_F(AnalyticsTest, TheEventLogAppendsOneLinePerEventAndRotates) {
  std::string path = dir->File(EventLogModule::FILE_NAME);
  auto* log = AnalyticsModules::Add<EventLogModule>(path, 400);
  AnalyticsController::OnCurrencySource("LevelComplete", {{0, 25}});
  log->Init();
  // The byte \xff is not valid UTF-8, and nlohmann::json throws on it when dumping by default. The
  // module has to cope with that and still write a line that parses.
  AnalyticsController::OnRVClicked("Quote\"and\xff");
  auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], "CurrencySource");
  EXPECT_EQ(first["source"], "LevelComplete");
  EXPECT_EQ(first["delta"]["0"], 25);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "RVClicked") << "a broken name still gives a line";
  // Together with the two lines above, ten more events go over the limit of 400 bytes, so the file
  // has to be rotated on the way.
  for (int i = 0; i < 10; ++i) AnalyticsController::OnInterstitialDisplayed("Default");
  EXPECT_LE(std::filesystem::file_size(path), 400u);
  EXPECT_FALSE(Lines(path + ".1").empty()) << "older lines are moved aside, not lost at once";
}

}  // namespace
