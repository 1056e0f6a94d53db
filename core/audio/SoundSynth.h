#pragma once
// Sounds made from short text recipes: oscillators and noise with envelopes, glides and filters.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"

namespace core {

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  // One effect: {"length": s, "gain": g, "layers": [...]}. Throws ContentError naming `field`.
  static std::vector<float> RenderEffect(const nlohmann::json& recipe, const std::string& field, uint64_t seed);
  // A loop: {"bpm", "stepsPerBeat", "steps", "tracks": [{..., "notes": ["C4:2", ".", ...]}]};
  // notes that ring past the end wrap to the start, so the loop has no seam.
  static std::vector<float> RenderLoop(const nlohmann::json& recipe, const std::string& field, uint64_t seed);
  static std::vector<int16_t> ToPcm(const std::vector<float>& samples);
  static float NoteFrequency(const std::string& note, const std::string& field);  // "A4" = 440, "F#3", "Bb2"

  // Every clip of AudioClips from one recipe file, rendered on up to kMaxWorkers threads; throws
  // ContentError naming the file and field.
  static constexpr size_t kMaxWorkers = 8;
  static std::shared_ptr<AudioClips> LoadClips(const std::string& relativePath = "audio/sounds.json");
};

}  // namespace core
