#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;

struct Voice {
  int id = 0;
  int channel = -1;  // SDL_mixer channel; -1 on the silent device
  double start = 0, end = 0;  // silent device: unscaled time span, end < 0 for loops
};
struct Device {
  bool open = false;
  bool silent = true;
  int deviceRate = kRate;
  int nextId = 1;
  std::vector<Voice> voices;
  int channelOwner[kChannels] = {};
  std::vector<PlayRecord> history;
};
Device g;

double Now() { return Runtime::Exists() ? Runtime::Get().clock().unscaledTime : 0.0; }

Voice* Find(int id) {
  for (auto& v : g.voices)
    if (v.id == id) return &v;
  return nullptr;
}

bool Alive(const Voice& v) {
  if (g.silent) return v.end < 0 || Now() < v.end;
  return v.channel >= 0 && g.channelOwner[v.channel] == v.id && Mix_Playing(v.channel);
}

void Prune() {
  std::erase_if(g.voices, [](const Voice& v) { return !Alive(v); });
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromPCM(std::string name, std::vector<int16_t> samples, int sampleRate) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->samples_ = std::move(samples);
  c->sampleRate_ = sampleRate > 0 ? sampleRate : kRate;
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
    Log::Error("[Audio]: cannot read " + path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq);
  std::vector<Uint8> data(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::copy(buf, buf + len, data.begin());
  SDL_FreeWAV(buf);
  cvt.buf = data.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  size_t n = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / 2;
  std::vector<int16_t> s(n);
  std::memcpy(s.data(), data.data(), n * 2);
  std::string name = path.substr(path.find_last_of('/') + 1);
  return FromPCM(name, std::move(s), spec.freq);
}

AudioClip::~AudioClip() {
  for (auto& [k, chunk] : chunks_) {
    if (g.open && !g.silent)
      for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
    SDL_free(chunk->abuf);
    delete chunk;
  }
}

Mix_Chunk* AudioClip::ChunkFor(float pitch, int deviceRate) {
  int key = static_cast<int>(std::lround(pitch * 100));
  if (key < 1) key = 1;
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  // Linear resampling plays the clip faster or slower, which is what pitch means here.
  double step = static_cast<double>(sampleRate_) * (key / 100.0) / deviceRate;
  size_t outFrames = samples_.empty() ? 0 : static_cast<size_t>(samples_.size() / step);
  auto* out = static_cast<int16_t*>(SDL_malloc(std::max<size_t>(1, outFrames) * 2 * sizeof(int16_t)));
  for (size_t i = 0; i < outFrames; ++i) {
    double pos = i * step;
    size_t a = static_cast<size_t>(pos);
    size_t b = std::min(a + 1, samples_.size() - 1);
    double f = pos - a;
    auto v = static_cast<int16_t>(samples_[a] * (1 - f) + samples_[b] * f);
    out[2 * i] = out[2 * i + 1] = v;
  }
  auto* chunk = new Mix_Chunk{};
  chunk->allocated = 0;
  chunk->abuf = reinterpret_cast<Uint8*>(out);
  chunk->alen = static_cast<Uint32>(outFrames * 2 * sizeof(int16_t));
  chunk->volume = MIX_MAX_VOLUME;
  chunks_[key] = chunk;
  return chunk;
}

bool AudioDevice::Open(bool silent) {
  if (g.open) return true;
  g = Device{};
  g.silent = true;
  if (!silent) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0) {
      Mix_AllocateChannels(kChannels);
      int freq = kRate, ch = 2;
      Uint16 fmt = 0;
      Mix_QuerySpec(&freq, &fmt, &ch);
      g.deviceRate = freq;
      g.silent = false;
    } else {
      Log::Warning(std::string("[Audio]: no sound device, playing silently: ") + SDL_GetError());
    }
  }
  g.open = true;
  return true;
}

void AudioDevice::Close() {
  if (!g.open) return;
  if (!g.silent) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g = Device{};
}

bool AudioDevice::IsOpen() { return g.open; }
bool AudioDevice::IsSilent() { return g.silent; }

int AudioDevice::Play(AudioClip& clip, float volume, float pitch, bool loop) {
  if (!g.open) Open(true);
  Prune();
  g.history.push_back({clip.name(), volume, pitch, loop});
  if (g.history.size() > 4096) g.history.erase(g.history.begin(), g.history.begin() + 2048);
  Voice v;
  v.id = g.nextId++;
  pitch = std::clamp(pitch, 0.05f, 8.f);
  if (g.silent) {
    v.start = Now();
    v.end = loop ? -1 : v.start + clip.length() / pitch;
  } else {
    Mix_Chunk* chunk = clip.ChunkFor(pitch, g.deviceRate);
    v.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (v.channel < 0) return -1;
    g.channelOwner[v.channel] = v.id;
  }
  g.voices.push_back(v);
  SetVolume(v.id, volume);
  return v.id;
}

void AudioDevice::SetVolume(int voice, float volume) {
  Voice* v = Find(voice);
  if (!v || g.silent || !Alive(*v)) return;
  Mix_Volume(v->channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void AudioDevice::Stop(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  if (!g.silent && Alive(*v)) Mix_HaltChannel(v->channel);
  std::erase_if(g.voices, [&](const Voice& x) { return x.id == voice; });
}

bool AudioDevice::IsPlaying(int voice) {
  Voice* v = Find(voice);
  return v && Alive(*v);
}

const std::vector<PlayRecord>& AudioDevice::History() { return g.history; }
void AudioDevice::ClearHistory() { g.history.clear(); }

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  if (voice_ >= 0) AudioDevice::SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  voice_ = AudioDevice::Play(*clip, volume_, pitch, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (c) AudioDevice::Play(*c, volume_ * volumeScale, pitch, false);
}

void AudioSource::Stop() {
  if (voice_ >= 0) AudioDevice::Stop(voice_);
  voice_ = -1;
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && AudioDevice::IsPlaying(voice_); }

}  // namespace engine
