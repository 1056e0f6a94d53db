#pragma once
// The combo tuning: when a chain breaks, what its length fires, and how its texts and effects look.
#include <string>
#include <vector>

#include "core/pool/Pool.h"
#include "core/tween/Ease.h"
#include "core/util/Curve.h"
#include "engine/math/Math.h"

namespace game {

enum class ComboType : int32_t { None = 0, Explosion = 1, Joker = 2, NextLevel = 3 };

struct ComboStage {
  int counter = 0;
  int bubblesAmount = 0;  // NextLevel only
  ComboType type = ComboType::None;
};

struct ExplosionSettings {
  core::ObjectTemplate explosionTemplate;
  engine::Vec3 explosionOffset;
  float explosionForce = 3;
  float explosionRadius = 3;
  float explosionInitialDelay = 0.1f;
  float explosionDuration = 0.8f;
  core::Curve explosionDistForceCurve = core::Curve::Linear(0, 1, 1, 0);
  core::Curve explosionDistDelayCurve = core::Curve::Linear(0, 0, 1, 0.1f);
};

struct NextLevelSettings {
  core::ObjectTemplate initialParticleTemplate;
  engine::Vec3 initialParticleOffset;
  float initialParticleDuraion = 0.6f;
  core::ObjectTemplate projectileTemplate;
  float projectileSpeed = 6;
  float projectileStartDelay = 0.25f;
  core::ObjectTemplate hitParticleTemplate;
  engine::Vec3 hitParticleOffset;
  float hitParticleDuraion = 0.5f;
};

// Authored but read by no behaviour.
struct JokerSettings {
  core::ObjectTemplate initialParticleTemplate;
  engine::Vec3 initialParticleOffset;
  core::ObjectTemplate projectileTemplate;
  float projectileSpeed = 6;
  float projectileStartDelay = 0.25f;
  core::ObjectTemplate hitParticleTemplate;
};

struct ComboDatabase {
  float comboBreakDuration = 1;
  std::vector<ComboStage> stages;
  core::ObjectTemplate comboTextTemplate;
  int startCounter = 2;
  engine::Vec3 comboTextOffset;
  std::string comboText = "COMBO x{0}";
  float showDuration = 0.25f;
  core::Ease::Type showEasing = core::Ease::Type::BackOut;
  float hideDuration = 0.2f;
  core::Ease::Type hideEasing = core::Ease::Type::BackIn;
  float comboTextDuration = 1.2f;
  bool shouldHideOnNext = true;
  core::Curve scaleCurve = core::Curve::Constant(1);
  ExplosionSettings explosionSettings;
  JokerSettings jokerSettings;
  NextLevelSettings nextLevelSettings;

  // The first stage for the length, else the last of the list (longer chains use it).
  const ComboStage& GetComboStage(int counter) const;
  // `comboText` with {0} replaced by the chain length.
  std::string FormatText(int counter) const;

  // Throws ContentError naming the file and field. Templates are named in the file and bound
  // by the caller (the game's art knows how to build them).
  static ComboDatabase Load(const std::string& relativePath = "settings/combos.json");
};

}  // namespace game
