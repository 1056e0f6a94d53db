/*
 * Plays clips through one global device that is silent, backed by SDL or rendered offline. Play
 * hands out its own voice ids, which map to mixer voices or, when silent, to time spans on the
 * runtime's unscaled clock. Finished voices are pruned at the next Play. AudioSource sits on top
 * and remembers the id of its main voice.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Mixer.h"
#include "engine/platform/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

namespace {
constexpr int kRate = 44100;

enum class Mode { Silent, Device, Offline };
struct Voice {
  int id = 0;
  int mixerVoice = -1;        // the mixer's voice; -1 on the silent device
  double start = 0, end = 0;  // silent device: unscaled time span, end < 0 for loops
};
struct Device {
  bool open = false;
  Mode mode = Mode::Silent;
  SDL_AudioDeviceID sdl = 0;
  std::unique_ptr<Mixer> mixer;
  int nextId = 1;
  std::vector<Voice> voices;
  std::vector<PlayRecord> history;
  int64_t capFrame = -1;
  std::vector<std::pair<const AudioClip*, int>> startsThisFrame;
};
Device g;

double Now() { return Runtime::Exists() ? Runtime::Get().clock().unscaledTime : 0.0; }
int64_t Frame() { return Runtime::Exists() ? Runtime::Get().clock().frameCount : 0; }

// The pointer goes into g.voices, so it must not be kept across a change to that vector.
Voice* Find(int id) {
  for (auto& v : g.voices)
    if (v.id == id) return &v;
  return nullptr;
}

bool Alive(const Voice& v) {
  if (g.mode == Mode::Silent) return v.end < 0 || Now() < v.end;
  return g.mixer && g.mixer->IsPlaying(v.mixerVoice);
}

void Prune() {
  std::erase_if(g.voices, [](const Voice& v) { return !Alive(v); });
}

// A burst of the same clip in one frame (twenty bubbles landing at once) plays it a few times only.
bool TakeStart(const AudioClip* clip) {
  int64_t f = Frame();
  // capFrame starts at -1, so even frame 0 begins with an empty list.
  if (f != g.capFrame) {
    g.capFrame = f;
    g.startsThisFrame.clear();
  }
  for (auto& [c, n] : g.startsThisFrame)
    if (c == clip) return n < AudioDevice::kMaxStartsPerClipPerFrame ? (++n, true) : false;
  g.startsThisFrame.push_back({clip, 1});
  return true;
}

void FillFromMixer(void*, Uint8* stream, int len) {
  // Two channels of 16 bits make 4 bytes per frame: 4096 bytes are 1024 frames.
  if (g.mixer) g.mixer->Render(reinterpret_cast<int16_t*>(stream), len / 4);
  else SDL_memset(stream, 0, static_cast<size_t>(len));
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
  // Converts to mono 16-bit samples at the file's own rate; the rate is kept in the clip, not
  // changed here.
  SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq);
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len times
  // len_mult.
  std::vector<Uint8> data(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::copy(buf, buf + len, data.begin());
  SDL_FreeWAV(buf);
  cvt.buf = data.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  // Bytes to samples: 4000 bytes of 16-bit stereo convert to 2000 bytes, or 1000 mono samples.
  size_t n = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / 2;
  std::vector<int16_t> s(n);
  std::memcpy(s.data(), data.data(), n * 2);
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole path.
  std::string name = path.substr(path.find_last_of('/') + 1);
  return FromPCM(name, std::move(s), spec.freq);
}

bool AudioDevice::Open(bool silent) {
  // An open device keeps its mode, whatever the argument; call Close first to change it.
  if (g.open) return true;
  g = Device{};
  if (!silent) {
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillFromMixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        (g.sdl = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0)) != 0) {
      g.mixer = std::make_unique<Mixer>(have.freq);
      g.mode = Mode::Device;
      // SDL opens devices paused. Playback starts only once the mixer exists, so the callback has
      // something to render.
      SDL_PauseAudioDevice(g.sdl, 0);
    } else {
      Log::Warning(std::string("[Audio]: no sound device, playing silently: ") + SDL_GetError());
    }
  }
  g.open = true;
  return true;
}

bool AudioDevice::OpenOffline(int sampleRate) {
  // Unlike Open, this replaces a device that is already open, along with its voices and history.
  Close();
  g.mixer = std::make_unique<Mixer>(sampleRate);
  g.mode = Mode::Offline;
  g.open = true;
  return true;
}

void AudioDevice::Close() {
  if (!g.open) return;
  if (g.sdl) {
    // Must precede the reset below, which destroys the mixer the callback reads.
    SDL_CloseAudioDevice(g.sdl);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g = Device{};
}

bool AudioDevice::IsOpen() { return g.open; }
bool AudioDevice::IsSilent() { return g.mode == Mode::Silent; }

// In the other modes the buffer is left untouched.
void AudioDevice::RenderOffline(int16_t* out, int frames) {
  if (g.mode == Mode::Offline && g.mixer) g.mixer->Render(out, frames);
}

// Returns an id for SetVolume, Stop and IsPlaying, or -1 when there is no clip, the per-frame cap
// is reached or the mixer refuses. Ids start at 1, so -1 matches no voice.
int AudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) {
  if (!g.open) Open(true);
  if (!clip) return -1;
  Prune();
  // Loops neither count towards the cap nor are stopped by it.
  if (!loop && !TakeStart(clip.get())) return -1;
  // Recorded before the pitch is clamped and before the mixer is asked, so the history shows
  // requests, including refused ones.
  g.history.push_back({clip->name(), volume, pitch, loop});
  // Drops the oldest half in one go: at 4097 entries, 2049 remain.
  if (g.history.size() > 4096) g.history.erase(g.history.begin(), g.history.begin() + 2048);
  Voice v;
  v.id = g.nextId++;
  pitch = std::clamp(pitch, 0.05f, 8.f);
  if (g.mode == Mode::Silent) {
    v.start = Now();
    // A 1-second clip at pitch 2 ends after 0.5 seconds. The clamp above keeps the divisor from
    // being zero.
    v.end = loop ? -1 : v.start + clip->length() / pitch;
  } else {
    v.mixerVoice = g.mixer->Start(clip, volume, pitch, loop);
    if (v.mixerVoice < 0) return -1;
  }
  g.voices.push_back(v);
  return v.id;
}

void AudioDevice::SetVolume(int voice, float volume) {
  Voice* v = Find(voice);
  if (v && g.mixer) g.mixer->SetVolume(v->mixerVoice, volume);
}

void AudioDevice::Stop(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  if (g.mixer) g.mixer->Stop(v->mixerVoice);
  // Compares with the argument, not v->id, because erase_if moves elements and v points into the
  // same vector.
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
  // A source has one main voice, so playing again cuts off the previous one.
  Stop();
  if (!clip) return;
  voice_ = AudioDevice::Play(clip, volume_, pitch, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  // The id is not kept, so one-shots overlap freely, and later calls to Stop or SetVolume on the
  // source do not reach them.
  if (c) AudioDevice::Play(c, volume_ * volumeScale, pitch, false);
}

void AudioSource::Stop() {
  if (voice_ >= 0) AudioDevice::Stop(voice_);
  voice_ = -1;
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && AudioDevice::IsPlaying(voice_); }

}  // namespace engine
