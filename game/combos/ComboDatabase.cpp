/*
 * Reads the combo tuning from JSON and answers which stage a chain length fires and what its text
 * says. Load wraps the document, then each nested object, in a Reader that knows its own path, so
 * an error can name a field such as stages[2].counter. Optional fields fall back to the defaults
 * already in the struct being filled, while required ones throw. Errors raised inside the try gain
 * the file's path on the way out.
 */
#include "game/combos/ComboDatabase.h"

#include <cmath>

#include "core/util/Content.h"
#include "engine/platform/Language.h"

namespace game {

using nlohmann::json;

// Matches the exact length, so a gap in the list also falls through to the last stage: with
// counters 2, 3 and 5, a chain of 4 gets the stage for 5. When two stages share a counter the
// earlier one wins.
const ComboStage& ComboDatabase::GetComboStage(int counter) const {
  for (const auto& s : stages)
    if (s.counter == counter) return s;
  // Needs at least one stage. Load guarantees that, but a default-constructed database has none.
  return stages.back();
}

std::string ComboDatabase::FormatText(int counter) const {
  // The text is translated before the number goes in, so the lookup sees the same string for every
  // length. A translation has to keep the {0}.
  return engine::Format(engine::Tr(comboText), counter);
}

namespace {

[[noreturn]] void Bad(const std::string& field, const std::string& what) {
  throw core::ContentError("field '" + field + "': " + what);
}

// Reads fields of one object, each checked against the range that makes sense for it.
struct Reader {
  // A reference, not a copy: the document must outlive the Reader and the Readers made by Child.
  const json& j;
  std::string at;

  std::string Field(const char* key) const { return at.empty() ? key : at + "." + key; }
  // Null means the key is absent. A key holding a JSON null is still found, and then fails the
  // caller's type check instead of taking the fallback.
  const json* Find(const char* key) const {
    if (!j.contains(key)) return nullptr;
    return &j[key];
  }
  const json& Need(const char* key) const {
    if (!j.contains(key)) Bad(Field(key), "is missing");
    return j[key];
  }
  float Number(const char* key, float fallback, float lo, float hi) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) Bad(Field(key), "a number is expected");
    // Compared as a double, before narrowing, so a huge value is refused rather than overflowing
    // the float.
    double d = v->get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
      Bad(Field(key), "must lie between " + Format(lo) + " and " + Format(hi));
    return static_cast<float>(d);
  }
  int Integer(const char* key, int fallback, int lo, int hi) const {
    const json* v = Find(key);
    if (!v) return fallback;
    // A number written as 2.0 counts as floating point in the JSON library and is refused.
    if (!v->is_number_integer()) Bad(Field(key), "a whole number is expected");
    long long d = v->get<long long>();
    // Compared as long long, so the cast to int below cannot cut off digits, given bounds that are
    // ints themselves.
    if (d < lo || d > hi) Bad(Field(key), "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    return static_cast<int>(d);
  }
  bool Bool(const char* key, bool fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Bad(Field(key), "true or false is expected");
    return v->get<bool>();
  }
  std::string String(const char* key, const std::string& fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_string()) Bad(Field(key), "a text is expected");
    return v->get<std::string>();
  }
  engine::Vec3 Vector(const char* key) const {
    const json* v = Find(key);
    if (!v) return {};
    if (!v->is_array() || v->size() < 2 || v->size() > 3) Bad(Field(key), "[x, y] or [x, y, z] is expected");
    // With two numbers z stays 0. A missing key gives the zero vector, not a fallback from the
    // caller.
    float c[3] = {0, 0, 0};
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number() || !std::isfinite((*v)[i].get<double>()) || std::fabs((*v)[i].get<double>()) > 100)
        Bad(Field(key) + "[" + std::to_string(i) + "]", "a number between -100 and 100 is expected");
      c[i] = (*v)[i].get<float>();
    }
    return {c[0], c[1], c[2]};
  }
  core::Curve CurveOf(const char* key, const core::Curve& fallback) const {
    const json* v = Find(key);
    return v ? core::CurveFromJson(*v, Field(key)) : fallback;
  }
  core::Ease::Type Easing(const char* key, core::Ease::Type fallback) const {
    // Easings are written as their enum number. The upper bound follows kTypeCount, so the cast
    // cannot go past the last type.
    return static_cast<core::Ease::Type>(Integer(key, static_cast<int>(fallback), 0, core::Ease::kTypeCount - 1));
  }
  core::ObjectTemplate Template(const char* key) const {
    const json& v = Need(key);
    if (!v.is_string() || v.get<std::string>().empty()) Bad(Field(key), "the name of a picture template is expected");
    // Only the name is filled in; the builder stays null until the caller binds it.
    return {v.get<std::string>(), nullptr};
  }
  // The child carries its full path, so an error inside it reads explosionSettings.explosionForce
  // rather than the bare key.
  Reader Child(const char* key) const {
    const json& v = Need(key);
    if (!v.is_object()) Bad(Field(key), "an object is expected");
    return {v, Field(key)};
  }
  static std::string Format(float v) {
    std::string s = std::to_string(v);
    // Drops trailing zeros, then a bare point: 60.000000 becomes 60, and 0.010000 becomes 0.01.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
};

constexpr float kLongest = 60;  // seconds: no combo effect or text lasts longer

}  // namespace

ComboDatabase ComboDatabase::Load(const std::string& relativePath) {
  json j = core::Content::LoadJson(relativePath);
  try {
    // On a list or a plain value, contains() is false for any key, so without this check the error
    // would be a misleading missing stages.
    if (!j.is_object()) Bad("(top)", "an object is expected");
    ComboDatabase d;
    Reader r{j, ""};
    // Passing the field itself as the fallback keeps the defaults in one place, the struct. The
    // fields below follow the same pattern.
    d.comboBreakDuration = r.Number("comboBreakDuration", d.comboBreakDuration, 0, kLongest);
    const json& st = r.Need("stages");
    if (!st.is_array() || st.empty()) Bad("stages", "a list of at least one stage is expected");
    for (size_t i = 0; i < st.size(); ++i) {
      std::string f = "stages[" + std::to_string(i) + "]";
      if (!st[i].is_object()) Bad(f, "an object is expected");
      Reader s{st[i], f};
      ComboStage stage;
      // Neither order nor uniqueness is checked. Both matter to GetComboStage, which takes the
      // first match and otherwise the last entry.
      stage.counter = s.Integer("counter", 0, 0, 1000);
      stage.bubblesAmount = s.Integer("bubblesAmount", 0, 0, 100);
      // The bounds are the ends of ComboType, None to NextLevel; a new type needs the upper one
      // raised.
      stage.type = static_cast<ComboType>(s.Integer("type", 0, 0, 3));
      d.stages.push_back(stage);
    }
    d.comboTextTemplate = r.Template("comboTextTemplate");
    d.startCounter = r.Integer("startCounter", d.startCounter, 0, 1000);
    d.comboTextOffset = r.Vector("comboTextOffset");
    d.comboText = r.String("comboText", d.comboText);
    d.showDuration = r.Number("showDuration", d.showDuration, 0, kLongest);
    d.showEasing = r.Easing("showEasing", d.showEasing);
    d.hideDuration = r.Number("hideDuration", d.hideDuration, 0, kLongest);
    d.hideEasing = r.Easing("hideEasing", d.hideEasing);
    d.comboTextDuration = r.Number("comboTextDuration", d.comboTextDuration, 0, kLongest);
    // Showing and hiding must fit within the text's lifetime: the defaults need 0.25 + 0.2 = 0.45
    // s of 1.2 s. This comes after the three reads, so it also catches a file that changes just
    // one of them.
    if (d.comboTextDuration < d.showDuration + d.hideDuration)
      Bad("comboTextDuration", "must hold showDuration and hideDuration");
    d.shouldHideOnNext = r.Bool("shouldHideOnNext", d.shouldHideOnNext);
    d.scaleCurve = r.CurveOf("scaleCurve", d.scaleCurve);

    // This section and nextLevelSettings are required, and so are the template names in them;
    // their numbers and curves may be left out.
    Reader e = r.Child("explosionSettings");
    auto& ex = d.explosionSettings;
    ex.explosionTemplate = e.Template("explosionTemplate");
    ex.explosionOffset = e.Vector("explosionOffset");
    ex.explosionForce = e.Number("explosionForce", ex.explosionForce, 0, 1000);
    ex.explosionRadius = e.Number("explosionRadius", ex.explosionRadius, 0, 100);
    ex.explosionInitialDelay = e.Number("explosionInitialDelay", ex.explosionInitialDelay, 0, kLongest);
    ex.explosionDuration = e.Number("explosionDuration", ex.explosionDuration, 0, kLongest);
    ex.explosionDistForceCurve = e.CurveOf("explosionDistForceCurve", ex.explosionDistForceCurve);
    ex.explosionDistDelayCurve = e.CurveOf("explosionDistDelayCurve", ex.explosionDistDelayCurve);

    Reader n = r.Child("nextLevelSettings");
    auto& nl = d.nextLevelSettings;
    nl.initialParticleTemplate = n.Template("initialParticleTemplate");
    nl.initialParticleOffset = n.Vector("initialParticleOffset");
    nl.initialParticleDuraion = n.Number("initialParticleDuraion", nl.initialParticleDuraion, 0, kLongest);
    nl.projectileTemplate = n.Template("projectileTemplate");
    // The lower bound keeps the speed above zero. As a float, 0.01 lies slightly below the decimal
    // value, so a file that says exactly 0.01 passes.
    nl.projectileSpeed = n.Number("projectileSpeed", nl.projectileSpeed, 0.01f, 1000);
    nl.projectileStartDelay = n.Number("projectileStartDelay", nl.projectileStartDelay, 0, kLongest);
    nl.hitParticleTemplate = n.Template("hitParticleTemplate");
    nl.hitParticleOffset = n.Vector("hitParticleOffset");
    nl.hitParticleDuraion = n.Number("hitParticleDuraion", nl.hitParticleDuraion, 0, kLongest);

    // The whole section is optional, and so are its templates: Find guards each Template call,
    // which would otherwise throw on a missing key. A template left out keeps an empty name.
    if (j.contains("jokerSettings")) {
      Reader k = r.Child("jokerSettings");
      auto& jk = d.jokerSettings;
      if (k.Find("initialParticleTemplate")) jk.initialParticleTemplate = k.Template("initialParticleTemplate");
      jk.initialParticleOffset = k.Vector("initialParticleOffset");
      if (k.Find("projectileTemplate")) jk.projectileTemplate = k.Template("projectileTemplate");
      jk.projectileSpeed = k.Number("projectileSpeed", jk.projectileSpeed, 0.01f, 1000);
      jk.projectileStartDelay = k.Number("projectileStartDelay", jk.projectileStartDelay, 0, kLongest);
      if (k.Find("hitParticleTemplate")) jk.hitParticleTemplate = k.Template("hitParticleTemplate");
    }
    return d;
  } catch (const core::ContentError& e) {
    // Adds the path to the field errors thrown by Bad and the curve reader. The handler below does
    // the same for the JSON library's own exceptions, so both reach the caller as ContentError.
    throw core::ContentError(core::Content::Path(relativePath) + ": " + e.what());
  } catch (const json::exception& e) {
    throw core::ContentError(core::Content::Path(relativePath) + ": " + e.what());
  }
}

}  // namespace game
