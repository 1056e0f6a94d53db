/*
 * Turns the obstacle JSON into one checked ObstacleSettings value. Load parses the document and
 * takes each obstacle's object through Section, and the Reader it gets back fetches single fields
 * with type and range checks. A missing section is an error, while a missing field keeps its
 * default. A bad value throws ContentError with the section and field in its text, and Load puts
 * the file's path in front, so a caller gets either complete settings or an exception.
 */
#include "game/obstacles/ObstacleSettings.h"

#include "core/util/Content.h"
#include "core/util/Curve.h"

namespace game {

using nlohmann::json;

namespace {

// A view of one section. It holds a reference into the parsed document, so that document must
// outlive it; the section's key is kept to prefix field names in errors.
struct Reader {
  const json& o;
  std::string at;
  // Null means the key is absent. A key present with a JSON null is still returned, so the typed
  // readers below refuse it instead of using the fallback.
  const json* Get(const char* key) const {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
  }
  std::string Field(const char* key) const { return at + "." + key; }
  // The limit is inclusive and tests only values from content, not the fallback. It is 0 unless
  // the caller passes another, so a field that may go negative needs its own lower bound.
  float Num(const char* key, float fallback, float min = 0) const {
    const json* v = Get(key);
    if (!v) return fallback;
    float f = core::FloatFromJson(*v, Field(key));
    if (f < min) throw core::ContentError("field '" + Field(key) + "': " + std::to_string(f) + " is below " + std::to_string(min));
    return f;
  }
  int Int(const char* key, int fallback, int min) const {
    const json* v = Get(key);
    if (!v) return fallback;
    // 3.0 is refused as well: the JSON library keeps it as a floating-point number.
    if (!v->is_number_integer()) throw core::ContentError("field '" + Field(key) + "': a whole number is expected");
    // Read 64 bits wide so that 5000000000 is compared whole and refused by the range check, where
    // an int could not hold it.
    int64_t n = v->get<int64_t>();
    if (n < min || n > 1000) throw core::ContentError("field '" + Field(key) + "': " + std::to_string(n) + " is out of range");
    return static_cast<int>(n);
  }
  bool Bool(const char* key, bool fallback) const {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw core::ContentError("field '" + Field(key) + "': true or false is expected");
    return v->get<bool>();
  }
  std::string Text(const char* key, const std::string& fallback) const {
    const json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_string()) throw core::ContentError("field '" + Field(key) + "': a text is expected");
    return v->get<std::string>();
  }
  // Content may leave the name out or repeat the expected one. Holding it to that keeps the names
  // equal to those ObstacleTemplates compares when it binds items.
  void Template(const std::string& name, const std::string& expected) const {
    if (name != expected)
      throw core::ContentError("field '" + Field("template") + "': '" + name + "' names no template the game can build (" +
                               expected + " is)");
  }
};

Reader Section(const json& root, const char* key) {
  // The key is tested before it is indexed because operator[] on a const json must not be given a
  // missing key.
  if (!root.is_object() || !root.contains(key) || !root[key].is_object())
    throw core::ContentError(std::string("field '") + key + "': an object is expected");
  return {root[key], key};
}

// Both bombs start from the same defaults in BombSettings; only the name passed in tells them
// apart until content changes a field.
BombSettings ReadBomb(const json& root, const char* key, const std::string& name) {
  Reader r = Section(root, key);
  BombSettings b;
  b.templateName = r.Text("template", name);
  r.Template(b.templateName, name);
  b.explosionForce = r.Num("explosionForce", b.explosionForce);
  b.explosionDistance = r.Num("explosionDistance", b.explosionDistance);
  b.explosionDelay = r.Num("explosionDelay", b.explosionDelay);
  b.minVelocity = r.Num("minVelocity", b.minVelocity);
  b.radius = r.Num("radius", b.radius, 0.05f);
  b.particleName = r.Text("particleName", b.particleName);
  return b;
}

// The zone comes in by value, already holding its own defaults, so one function serves three zones
// with different names, forces and particles.
ContactZoneSettings ReadContactZone(const json& root, const char* key, ContactZoneSettings z) {
  Reader r = Section(root, key);
  // Kept before the next line overwrites it, as it is the only record of the expected name.
  std::string name = z.templateName;
  z.templateName = r.Text("template", name);
  r.Template(z.templateName, name);
  // The lower bound of -1000 lets content turn the force round.
  z.force = r.Num("force", z.force, -1000);
  z.thickness = r.Num("thickness", z.thickness, 0.05f);
  z.particleName = r.Text("particleName", z.particleName);
  return z;
}

}  // namespace

ObstacleSettings ObstacleSettings::Load(const std::string& relativePath) {
  // Parsed outside the try, so errors from loading pass on unchanged. It also has to outlive the
  // Readers below, which point into it.
  json j = core::Content::LoadJson(relativePath);
  try {
    ObstacleSettings s;
    Reader ice = Section(j, "ice");
    s.ice.templateName = ice.Text("template", "Ice");
    ice.Template(s.ice.templateName, "Ice");
    s.ice.useVelocity = ice.Bool("useVelocity", false);
    s.ice.minVelocity = ice.Num("minVelocity", 0);
    s.ice.crackParticleName = ice.Text("crackParticleName", s.ice.crackParticleName);
    Reader crate = Section(j, "crate");
    s.crate.templateName = crate.Text("template", "Crate");
    crate.Template(s.crate.templateName, "Crate");
    s.crate.useVelocity = crate.Bool("useVelocity", false);
    s.crate.minVelocity = crate.Num("minVelocity", 0);
    // The floor of 0.01 keeps the mass above zero.
    s.crate.mass = crate.Num("mass", 1, 0.01f);
    s.crate.linearDrag = crate.Num("linearDrag", 0.4f);
    s.crate.material.friction = crate.Num("friction", s.crate.material.friction);
    s.crate.material.bounciness = crate.Num("bounciness", s.crate.material.bounciness);
    // Zero is accepted and the ceiling is the 1000 that Int sets for its fields.
    s.crate.dropBubbles = crate.Int("dropBubbles", 3, 0);
    s.crate.dropForce = crate.Num("dropForce", 2);
    s.crate.crackParticleName = crate.Text("crackParticleName", s.crate.crackParticleName);
    s.bomb = ReadBomb(j, "bomb", "Bomb");
    s.bombPU = ReadBomb(j, "bombPU", "BombPU");
    Reader tp = Section(j, "teleport");
    s.teleport.templateName = tp.Text("template", "Teleport");
    tp.Template(s.teleport.templateName, "Teleport");
    s.teleport.radius = tp.Num("radius", s.teleport.radius, 0.05f);
    Reader cage = Section(j, "cage");
    s.cage.templateName = cage.Text("template", "Cage");
    cage.Template(s.cage.templateName, "Cage");
    s.cage.strength = cage.Num("strength", s.cage.strength);
    s.cage.launchForce = cage.Num("launchForce", s.cage.launchForce);
    s.cage.captureDuration = cage.Num("captureDuration", s.cage.captureDuration, 0.01f);
    s.cage.minVelocity = cage.Num("minVelocity", s.cage.minVelocity);
    s.cage.stunDuration = cage.Num("stunDuration", s.cage.stunDuration);
    s.cage.wingBeat = cage.Num("wingBeat", s.cage.wingBeat, 0.05f);
    s.cage.radius = cage.Num("radius", s.cage.radius, 0.05f);
    s.cage.captureRadius = cage.Num("captureRadius", s.cage.captureRadius, 0.05f);
    s.cage.wingSpan = cage.Num("wingSpan", s.cage.wingSpan, 0.05f);
    s.cage.maxSpeed = cage.Num("maxSpeed", s.cage.maxSpeed, 0.05f);
    s.cage.mass = cage.Num("mass", s.cage.mass, 0.01f);
    s.cage.linearDrag = cage.Num("linearDrag", s.cage.linearDrag);
    Reader wind = Section(j, "wind");
    s.wind.templateName = wind.Text("template", "Wind");
    wind.Template(s.wind.templateName, "Wind");
    // The three wind forces may be negative, down to -10000, ten times the reach of the gravity
    // zones; the side zone's size may not.
    s.wind.force = wind.Num("force", s.wind.force, -10000);
    s.wind.initialForce = wind.Num("initialForce", s.wind.initialForce, -10000);
    s.wind.sideForce = wind.Num("sideForce", s.wind.sideForce, -10000);
    s.wind.sideZoneSize = wind.Num("sideZoneSize", s.wind.sideZoneSize);
    Reader gravity = Section(j, "gravity");
    s.gravity.templateName = gravity.Text("template", "GravityZone");
    gravity.Template(s.gravity.templateName, "GravityZone");
    s.gravity.force = gravity.Num("force", s.gravity.force, -1000);
    Reader round = Section(j, "gravityRound");
    s.gravityRound.templateName = round.Text("template", "GravityZoneRound");
    round.Template(s.gravityRound.templateName, "GravityZoneRound");
    s.gravityRound.force = round.Num("force", s.gravityRound.force, -1000);
    s.gravityRound.radius = round.Num("radius", s.gravityRound.radius, 0.05f);
    // Passing the member's current value hands over its defaults: with no fields in its section,
    // the bounce zone keeps force 5 and thickness 0.3.
    s.bounce = ReadContactZone(j, "bounce", s.bounce);
    s.iceZone = ReadContactZone(j, "iceZone", s.iceZone);
    s.spikes = ReadContactZone(j, "spikes", s.spikes);
    return s;
  } catch (const core::ContentError& e) {
    // A crate mass of 0.001 ends up as the path followed by "field 'crate.mass': 0.001000 is below
    // 0.010000".
    throw core::ContentError(core::Content::Path(relativePath) + ": " + e.what());
  }
}

}  // namespace game
