#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

// Sums the playing voices in floating point with headroom, then runs a peak limiter, so a burst
// of sounds starting together never clips. Start and stop come from the main loop, Render from
// the audio thread (or a test).
class Mixer {
 public:
  static constexpr float kHeadroom = 0.5f;  // every voice enters the sum 6 dB down
  static constexpr float kCeiling = 0.89f;  // the limiter keeps the output under about -1 dBFS
  static constexpr float kReleaseSeconds = 0.08f;

  explicit Mixer(int sampleRate = 44100);
  int Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop);  // voice id
  void SetVolume(int voice, float volume);
  void Stop(int voice);
  void StopAll();
  bool IsPlaying(int voice) const;
  size_t VoiceCount() const;
  int sampleRate() const { return rate_; }
  // Mixes `frames` frames of interleaved 16-bit stereo into `out` and advances every voice.
  void Render(int16_t* out, int frames);
  float LimiterGain() const { return gain_; }

 private:
  struct Voice {
    int id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0, step = 1;
    float volume = 1;
    bool loop = false;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<float> sum_;
  int rate_;
  int nextId_ = 1;
  float gain_ = 1;
  float recovery_;
};

}  // namespace engine
