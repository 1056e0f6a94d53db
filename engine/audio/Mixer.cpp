/*
 * Mixes the playing clips into one block of interleaved stereo. Start adds a voice to a shared
 * list; Render walks that list, adds each voice into a float buffer, drops the one-shots that have
 * run out and passes the sum through the limiter. The mutex is held by every call that touches the
 * voice list, so a call from the main loop waits while a block is being mixed.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine {

// recovery_ is the share of the gap to 1 that the gain closes per output frame: at 44100 Hz the
// time constant is 3528 frames, so about 0.00028.
Mixer::Mixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 44100) {
  // The gain climbs back to 1 with this time constant once a peak has passed.
  recovery_ = 1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(rate_)));
}

int Mixer::Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  // Render relies on a non-empty clip: a looping voice of length 0 would take fmod by zero.
  if (!clip || clip->samples().empty()) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  Voice v;
  v.id = nextId_++;
  // Source samples per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output steps by
  // exactly 1.
  v.step = static_cast<double>(clip->sampleRate()) * std::clamp(pitch, 0.05f, 8.f) / rate_;
  v.volume = std::clamp(volume, 0.f, 1.f);
  v.loop = loop;
  v.clip = std::move(clip);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::SetVolume(int voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& v : voices_)
    if (v.id == voice) v.volume = std::clamp(volume, 0.f, 1.f);
}

void Mixer::Stop(int voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
}

bool Mixer::IsPlaying(int voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

size_t Mixer::VoiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void Mixer::Render(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  sum_.assign(static_cast<size_t>(frames), 0.f);
  for (auto& v : voices_) {
    const std::vector<int16_t>& s = v.clip->samples();
    const double n = static_cast<double>(s.size());
    const float k = v.volume * kHeadroom / 32768.f;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= n) {
        if (!v.loop) break;
        // Keeping the overshoot avoids a jump at the seam: with 100 samples, position 100.4 goes
        // on from 0.4.
        v.position = std::fmod(v.position, n);
      }
      // Linear interpolation plays the clip faster or slower, which is what pitch means here.
      size_t a = static_cast<size_t>(v.position);
      // At the last sample a loop blends towards its first one, while a one-shot holds its value.
      size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      float f = static_cast<float>(v.position - static_cast<double>(a));
      sum_[static_cast<size_t>(i)] += (s[a] + (s[b] - s[a]) * f) * k;
      v.position += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples().size()); });
  for (int i = 0; i < frames; ++i) {
    float x = sum_[static_cast<size_t>(i)];
    // Recovery comes before the peak test, so the test sees the gain that will be used. A sum of
    // 1.5 at gain 1 drops the gain to about 0.593, giving 0.89.
    gain_ += (1.f - gain_) * recovery_;
    float peak = std::fabs(x) * gain_;
    if (peak > kCeiling) gain_ = kCeiling / std::fabs(x);  // instant attack: the ceiling is never passed
    auto y = static_cast<int16_t>(std::lround(std::clamp(x * gain_, -1.f, 1.f) * 32767.f));
    out[2 * i] = out[2 * i + 1] = y;
  }
}

}  // namespace engine
