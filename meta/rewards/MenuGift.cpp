/*
 * Reads the menu gift from JSON content and builds the rewards it grants. Load starts from the
 * struct's defaults and overwrites just the fields present, checking their ranges, so MakeSet can
 * use the values without testing them again. A wrong field raises a ContentError that names the
 * field where it is found and gains the file path on its way out.
 */
#include "meta/rewards/MenuGift.h"

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "game/powerups/PUReward.h"
#include "meta/rewards/CurrencyReward.h"

namespace meta {

namespace {
using json = nlohmann::json;

// `where` is the path of the enclosing object with its closing dot, used only in the message. A
// key that is present but null is an error, not a fallback. The range is tested in 64 bits before
// narrowing, so 4294967297 is refused rather than cut to 1.
int Int(const json& j, const std::string& where, const char* key, int fallback, int lo, int hi) {
  if (!j.contains(key)) return fallback;
  const json& v = j[key];
  if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
    throw core::ContentError("field '" + where + key + "': a whole number of " + std::to_string(lo) + " .. " +
                             std::to_string(hi) + " is expected");
  return v.get<int>();
}
}  // namespace

MenuGiftSettings MenuGiftSettings::Load(const std::string& relativePath) {
  json j = core::Content::LoadJson(relativePath);
  try {
    MenuGiftSettings s;
    if (!j.contains("menuGift")) return s;
    const json& g = j["menuGift"];
    if (!g.is_object()) throw core::ContentError("field 'menuGift': an object is expected");
    s.everyMinutes = Int(g, "menuGift.", "everyMinutes", s.everyMinutes, 1, 7 * 24 * 60);
    s.coins = Int(g, "menuGift.", "coins", s.coins, 0, 1000000);
    if (g.contains("powerUps")) {
      const json& list = g["powerUps"];
      if (!list.is_array()) throw core::ContentError("field 'menuGift.powerUps': a list is expected");
      // A given list replaces the default power-up instead of adding to it; an empty list means a
      // gift without power-ups.
      s.powerUps.clear();
      for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "menuGift.powerUps[" + std::to_string(i) + "].";
        if (!list[i].is_object()) throw core::ContentError("field '" + at.substr(0, at.size() - 1) + "': an object is expected");
        PowerUp p;
        p.type = static_cast<game::PUType>(Int(list[i], at, "type", 0, 0, 3));
        p.amount = Int(list[i], at, "amount", 1, 1, 99);
        s.powerUps.push_back(p);
      }
    }
    return s;
  } catch (const core::ContentError& e) {
    throw core::ContentError(core::Content::Path(relativePath) + ": " + e.what());
  }
}

std::shared_ptr<RewardsSet> MenuGiftSettings::MakeSet() const {
  auto set = std::make_shared<RewardsSet>();
  // Zero coins add no reward, so the previews do not list an empty amount.
  if (coins > 0) {
    auto c = std::make_shared<CurrencyReward>();
    c->currencies.push_back({CurrencyType::Coins, coins});
    c->analyticsSource = "MenuGift";
    set->rewards.push_back(c);
  }
  if (!powerUps.empty()) {
    auto p = std::make_shared<game::PUReward>();
    for (const PowerUp& u : powerUps) p->powerUps.push_back({u.type, u.amount});
    set->rewards.push_back(p);
  }
  return set;
}

}  // namespace meta
