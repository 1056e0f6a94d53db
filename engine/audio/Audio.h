#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// Mono 16-bit PCM, from a file or synthesised in memory. Shared by pointer, never copied: a copy
// would double the samples and no longer be the clip the mixer's frame limit counts.
class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  AudioClip(AudioClip&&) noexcept = default;
  AudioClip& operator=(AudioClip&&) noexcept = default;
  static std::shared_ptr<AudioClip> FromPCM(std::string name, std::vector<int16_t> samples, int sampleRate = 44100);
  static std::shared_ptr<AudioClip> FromFile(const std::string& path);  // WAV
  const std::string& name() const { return name_; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.f; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  int sampleRate_ = 44100;
  std::vector<int16_t> samples_;
};

struct PlayRecord {
  std::string clip;
  float volume = 1, pitch = 1;
  bool loop = false;
};

// The output device: our mixer feeding the sound card, or a silent device that still keeps
// time and history, or the mixer alone, rendered by the caller (tests).
class AudioDevice {
 public:
  // One clip starts at most this many voices in one frame; more would only add loudness.
  static constexpr int kMaxStartsPerClipPerFrame = 3;
  static bool Open(bool silent);
  static bool OpenOffline(int sampleRate = 44100);
  static void Close();
  static bool IsOpen();
  static bool IsSilent();
  // Offline only: mixes the next `frames` frames of interleaved stereo into `out`.
  static void RenderOffline(int16_t* out, int frames);
  static int Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop);  // voice id, or -1
  static void SetVolume(int voice, float volume);
  static void Stop(int voice);
  static bool IsPlaying(int voice);
  static const std::vector<PlayRecord>& History();
  static void ClearHistory();
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  void SetVolume(float v);  // applies to the sound playing now too
  float pitch = 1;
  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;

 protected:
  void OnDisable() override { Stop(); }

 private:
  float volume_ = 1;
  int voice_ = -1;
};

}  // namespace engine
