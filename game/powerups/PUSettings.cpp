/*
 * Builds the power-up settings, from authored JSON or from built-in defaults, and ties each to its
 * stock record. Load walks the list and hands each element to Read, which picks the class by type,
 * replaces its defaults with the fields present and has Bind attach the icon and behaviour
 * factory. Faults travel as ContentError naming the field path. InitialiseSave comes later, on
 * finished settings, because it needs the type for the save key and the authored amount as a
 * fallback. It applies a remote entry's numbers unchecked, so CheckRemoteEntry must pass first.
 */
#include "game/powerups/PUSettings.h"

#include "core/save/SaveController.h"
#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "engine/platform/Log.h"
#include "game/art/PowerUpArt.h"
#include "game/powerups/PUBehaviors.h"

namespace game {

using nlohmann::json;

// These names form save keys such as "powerUp_Bombs" and look up remote entries, so changing one
// cuts players off from the stock saved under it.
const char* PUTypeName(PUType type) {
  switch (type) {
    case PUType::MoreMoves: return "MoreMoves";
    case PUType::OnePair: return "OnePair";
    case PUType::Magnet: return "Magnet";
    case PUType::Bombs: return "Bombs";
  }
  // Only a number cast to PUType without being an enumerator gets here.
  return "Unknown";
}

// With a null entry the authored price, currency and pack size stand, and only the stock record is
// bound.
void PUSettings::InitialiseSave(const startup::PowerUpsRemoteConfigData::PowerUp* entry) {
  save_ = core::SaveController::GetSaveObject<PUSave>(std::string("powerUp_") + PUTypeName(type));
  if (entry) {
    // A remote entry always sells for currency, so it also overrides an authored video purchase.
    purchaseOption = PurchaseType::Currency;
    price = entry->price;
    // Names are exact: "coins" is no currency and keeps the authored one.
    if (entry->currency == meta::CurrencyName(meta::CurrencyType::Coins)) currencyType = meta::CurrencyType::Coins;
    purchaseAmount = entry->purchaseCount;
  }
  // -1 marks a record that never got its first stock. With an authored 2 and a remote 5, a new
  // player starts at 5; a player who spent down to 0 stays at 0.
  if (save_ && save_->Amount == -1) {
    save_->Amount = entry ? entry->defaultCount : defaultAmount;
    core::SaveController::MarkAsSaveIsRequired();
  }
}

// Returns nullopt for a usable entry, otherwise the text of the first fault only. A purchaseCount
// of 0 gives "field 'purchaseCount': 0 is below 1".
std::optional<std::string> CheckRemoteEntry(const startup::PowerUpsRemoteConfigData::PowerUp& e) {
  // The bounds of the authored file: a count near the int range would wrap a stock into a debt on the next pack.
  auto outside = [](const char* field, int v, int least) -> std::optional<std::string> {
    if (v < least) return std::string("field '") + field + "': " + std::to_string(v) + " is below " + std::to_string(least);
    if (v > MAX_REMOTE_COUNT)
      return std::string("field '") + field + "': " + std::to_string(v) + " is above " + std::to_string(MAX_REMOTE_COUNT);
    return std::nullopt;
  };
  if (auto f = outside("defaultCount", e.defaultCount, 0)) return f;
  if (auto f = outside("price", e.price, 0)) return f;
  // A pack must hold at least one, while a price or first stock of 0 is accepted.
  if (auto f = outside("purchaseCount", e.purchaseCount, 1)) return f;
  return std::nullopt;
}

namespace {

// Typed access to one JSON object, with its path kept for messages: at "powerUps[2]" the key
// "price" is reported as "powerUps[2].price". An absent key yields the fallback, but a present one
// of the wrong type or range throws. The object is held by reference and must outlive the reader.
struct Reader {
  const json& o;
  std::string at;
  const json* Get(const char* key) const {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }
  std::string Field(const char* key) const { return at + "." + key; }
  [[noreturn]] void Fail(const char* key, const std::string& what) const {
    throw core::ContentError("field '" + Field(key) + "': " + what);
  }
  int Int(const char* key, int fallback, int min, int max) const {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) Fail(key, "a whole number is expected");
    // The range is checked at 64 bits before narrowing, so 4294967297 is refused instead of
    // becoming 1.
    int64_t n = v->get<int64_t>();
    if (n < min || n > max) Fail(key, std::to_string(n) + " is outside " + std::to_string(min) + "..." + std::to_string(max));
    return static_cast<int>(n);
  }
  float Num(const char* key, float fallback, float min, float max) const {
    const json* v = Get(key);
    return v ? core::FloatFromJson(*v, Field(key), min, max) : fallback;
  }
  bool Bool(const char* key, bool fallback) const {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(key, "true or false is expected");
    return v->get<bool>();
  }
  std::string Text(const char* key, const std::string& fallback) const {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(key, "a text is expected");
    return v->get<std::string>();
  }
  engine::Color Colour(const char* key, engine::Color fallback) const {
    const json* v = Get(key);
    return v ? core::ColorFromJson(*v, Field(key)) : fallback;
  }
};

// The new object's type field still holds MoreMoves whatever the class, so callers must set it
// before Bind reads it.
std::shared_ptr<PUSettings> Make(PUType type) {
  switch (type) {
    case PUType::MoreMoves: return std::make_shared<PUMovesSettings>();
    case PUType::OnePair: return std::make_shared<PUPairSettings>();
    case PUType::Magnet: return std::make_shared<PUMagnetSettings>();
    case PUType::Bombs: return std::make_shared<PUBombsSettings>();
  }
  return nullptr;
}

// The picture and the behaviour object of each kind are the game's own.
void Bind(PUSettings& s) {
  s.icon = PowerUpArt::Icon(s.type);
  // The type is captured by value, so the factory doesn't depend on the settings object staying
  // alive. Each call creates a new object.
  s.behaviorTemplate = [type = s.type](engine::GameObject* parent) {
    auto* o = engine::GameObject::Create(std::string("PU ") + PUTypeName(type), parent);
    switch (type) {
      case PUType::MoreMoves: o->Add<PUMovesBehavior>(); break;
      case PUType::OnePair: o->Add<PUPairBehavior>(); break;
      case PUType::Magnet: o->Add<PUMagnetBehavior>(); break;
      case PUType::Bombs: o->Add<PUBombsBehavior>(); break;
    }
    return o;
  };
}

std::shared_ptr<PUSettings> Read(const json& o, const std::string& at) {
  Reader r{o, at};
  if (!o.is_object()) throw core::ContentError("field '" + at + "': an object is expected");
  // Type is the one field without a fallback, since it decides which class is built.
  if (!r.Get("type")) r.Fail("type", "is missing");
  // The range 0..3 matches the enumerators; it keeps Make from returning null and Load's index
  // into its seen array in bounds. A new kind needs all three extended.
  auto type = static_cast<PUType>(r.Int("type", 0, 0, 3));
  std::shared_ptr<PUSettings> s = Make(type);
  s->type = type;
  s->defaultAmount = r.Int("defaultAmount", s->defaultAmount, 0, 1'000'000);
  s->description = r.Text("description", s->description);
  s->requiredLevel = r.Int("requiredLevel", s->requiredLevel, 1, 1'000'000);
  s->visualiseActiveState = r.Bool("visualiseActiveState", s->visualiseActiveState);
  s->backgroundColor = r.Colour("backgroundColor", s->backgroundColor);
  s->purchaseOption = static_cast<PUSettings::PurchaseType>(r.Int("purchaseOption", 0, 0, 1));
  // Only 0 passes, as Coins is the sole currency.
  s->currencyType = static_cast<meta::CurrencyType>(r.Int("currencyType", 0, 0, 0));
  s->price = r.Int("price", s->price, 0, 1'000'000);
  s->purchaseAmount = r.Int("purchaseAmount", s->purchaseAmount, 1, 1'000'000);
  s->floatingMessage = r.Text("floatingMessage", s->floatingMessage);
  // The unchecked cast holds because the classes Make creates all derive from PUCustomSettings.
  auto* custom = static_cast<PUCustomSettings*>(s.get());
  custom->backgroundSolidColor = r.Colour("backgroundSolidColor", custom->backgroundSolidColor);
  // The casts below select fields by kind; a key that belongs to another kind, such as extraTurns
  // on a magnet, is ignored without an error.
  if (auto* m = dynamic_cast<PUMovesSettings*>(s.get())) m->extraTurns = r.Int("extraTurns", m->extraTurns, 1, 1000);
  if (auto* b = dynamic_cast<PUBombsSettings*>(s.get())) b->bombsAmount = r.Int("bombsAmount", b->bombsAmount, 1, 20);
  if (auto* m = dynamic_cast<PUMagnetSettings*>(s.get())) {
    m->magnetDuration = r.Num("magnetDuration", m->magnetDuration, 0.1f, 600);
    if (const json* a = r.Get("attractionSettings")) {
      // The nested reader extends the path, so a fault reads
      // "powerUps[2].attractionSettings.MaxAtrDistance".
      Reader ar{*a, r.Field("attractionSettings")};
      if (!a->is_object()) r.Fail("attractionSettings", "an object is expected");
      m->attractionSettings.AttractionEnabled = ar.Bool("AttractionEnabled", true);
      m->attractionSettings.MaxAtrDistance = ar.Num("MaxAtrDistance", m->attractionSettings.MaxAtrDistance, 0, 20);
      if (const json* f = ar.Get("MinMaxAttractionForce"))
        m->attractionSettings.MinMaxAttractionForce = core::DuoFloatFromJson(*f, ar.Field("MinMaxAttractionForce"), -100, 100);
    }
  }
  Bind(*s);
  return s;
}

}  // namespace

// List order is kept as button order. A kind may be left out, but not repeated.
PUDatabase PUDatabase::Load(const std::string& relativePath) {
  json j = core::Content::LoadJson(relativePath);
  try {
    if (!j.is_object() || !j.contains("powerUps") || !j["powerUps"].is_array())
      throw core::ContentError("field 'powerUps': a list is expected");
    PUDatabase db;
    bool seen[4] = {};
    const json& list = j["powerUps"];
    for (size_t i = 0; i < list.size(); ++i) {
      std::string at = "powerUps[" + std::to_string(i) + "]";
      auto s = Read(list[i], at);
      auto t = static_cast<size_t>(s->type);
      // Two entries of one type would share a save record and compete for one slot in the
      // controller's map.
      if (seen[t]) throw core::ContentError("field '" + at + ".type': " + PUTypeName(s->type) + " is listed twice");
      seen[t] = true;
      db.powerUps.push_back(std::move(s));
    }
    return db;
  } catch (const core::ContentError& e) {
    // Read knows only the field path, so the file is added here. Errors from LoadJson arise
    // outside the try and pass through unchanged.
    throw core::ContentError(core::Content::Path(relativePath) + ": " + e.what());
  }
}

// Needs no settings file: the first stock is 2 and the rest comes from the member initialisers,
// such as a price of 100.
PUDatabase PUDatabase::Defaults() {
  PUDatabase db;
  for (PUType t : {PUType::MoreMoves, PUType::OnePair, PUType::Magnet, PUType::Bombs}) {
    auto s = Make(t);
    s->type = t;
    s->defaultAmount = 2;
    Bind(*s);
    db.powerUps.push_back(std::move(s));
  }
  return db;
}

}  // namespace game
