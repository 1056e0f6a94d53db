/*
 * Turns JSON recipes into the game's audio clips. Voices, each a wave under an envelope, are
 * summed into float buffers, squeezed by a soft limiter and converted to 16-bit samples. LoadClips
 * parses the file and spreads one job per AudioClips field over a few workers; a job goes through
 * RenderEffect, or RenderLoop for the music, which splits its tracks over further threads. Faults
 * in a recipe are thrown as ContentError, caught on the worker and thrown again on the calling
 * thread once all have joined. Noise is seeded from the clip's name, so the outcome does not hang
 * on which thread did the work.
 */
#include "core/audio/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <cmath>
#include <numbers>

#include "core/util/Content.h"
#include "core/util/Curve.h"
#include "core/util/Hash.h"

namespace core {

using nlohmann::json;

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// The synth's own noise, so that making sounds never moves the game's random source.
struct Noise {
  uint64_t state;
  float Next() {
    // A SplitMix64 step: the state advances by a fixed amount and the lines below mix a copy of
    // it, so the sequence depends on the seed alone.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly. The largest, 2^24 - 1, over 2^23 and less 1 is just
    // under 1, so rounding cannot reach 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1 << 23) - 1;  // [-1, 1)
  }
};

// Being noreturn lets WaveOf end in a call to it without a return value.
[[noreturn]] void Bad(const std::string& field, const std::string& what) {
  throw ContentError("field '" + field + "': " + what);
}

// The fallback is returned without a range check, so a caller may pass one outside lo .. hi.
float Num(const json& j, const char* key, float fallback, const std::string& field, float lo, float hi) {
  if (!j.contains(key)) return fallback;
  const json& v = j[key];
  if (!v.is_number()) Bad(field + "." + key, "a number is expected");
  double d = v.get<double>();
  // Written as a negated "inside" test so that a NaN would be refused as well.
  if (!(d >= lo && d <= hi)) Bad(field + "." + key, "must lie in " + std::to_string(lo) + " .. " + std::to_string(hi));
  return static_cast<float>(d);
}

enum class Wave { Sine, Triangle, Square, Saw, Noise };

Wave WaveOf(const json& j, const std::string& field) {
  // Checked first because value() throws the JSON library's own exception on a wrong type, which
  // would miss the file path LoadClips adds to a ContentError.
  if (j.contains("wave") && !j["wave"].is_string()) Bad(field + ".wave", "a wave name is expected (sine, triangle, square, saw, noise)");
  std::string w = j.value("wave", "sine");
  if (w == "sine") return Wave::Sine;
  if (w == "triangle") return Wave::Triangle;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  Bad(field + ".wave", "unknown wave '" + w + "' (sine, triangle, square, saw, noise)");
}

// One voice: a wave gliding from one pitch to another under an attack/decay envelope,
// through optional one-pole filters and amplitude wobble.
struct Voice {
  Wave wave = Wave::Sine;
  float from = 440, to = 440, gain = 0.5f, attack = 0.005f, decay = 0.2f, sustain = 0, duty = 0.5f;
  // Zero switches a filter, the wobble or the vibrato off.
  float lowpass = 0, highpass = 0, wobbleRate = 0, wobbleDepth = 0, vibratoRate = 0, vibratoDepth = 0;

  // The lower bounds protect Render, which divides by `from` and `decay`. Without a "to" the voice
  // holds its starting pitch.
  static Voice Read(const json& j, const std::string& field) {
    if (!j.is_object()) Bad(field, "an object is expected");
    Voice v;
    v.wave = WaveOf(j, field);
    v.from = Num(j, "from", 440, field, 1, 20000);
    v.to = Num(j, "to", v.from, field, 1, 20000);
    v.gain = Num(j, "gain", 0.5f, field, 0, 4);
    v.attack = Num(j, "attack", 0.005f, field, 0, 10);
    v.decay = Num(j, "decay", 0.2f, field, 0.001f, 30);
    v.sustain = Num(j, "sustain", 0, field, 0, 1);
    v.duty = Num(j, "duty", 0.5f, field, 0.05f, 0.95f);
    v.lowpass = Num(j, "lowpass", 0, field, 0, 20000);
    v.highpass = Num(j, "highpass", 0, field, 0, 20000);
    v.wobbleRate = Num(j, "wobbleRate", 0, field, 0, 200);
    v.wobbleDepth = Num(j, "wobbleDepth", 0, field, 0, 1);
    v.vibratoRate = Num(j, "vibratoRate", 0, field, 0, 50);
    v.vibratoDepth = Num(j, "vibratoDepth", 0, field, 0, 0.5f);
    return v;
  }

  // Adds `length` seconds of this voice into out at `start` (wrapping when `wrap`).
  void Render(std::vector<float>& out, size_t start, float length, bool wrap, Noise& rng) const {
    const float dt = 1.f / SoundSynth::kSampleRate;
    size_t n = static_cast<size_t>(length * SoundSynth::kSampleRate);
    float phase = 0, lp = 0, hpIn = 0, hpOut = 0;
    // With no lowpass the factor is 1, so lp equals the input and the filter passes it unchanged.
    float lpA = lowpass > 0 ? 1 - std::exp(-kTwoPi * lowpass * dt) : 1;
    float hpA = highpass > 0 ? 1 / (1 + kTwoPi * highpass * dt) : 0;
    float ratio = to / from;
    const bool glides = ratio != 1;
    // The decay after the attack, stepped by one factor per sample (in double: no drift over a loop).
    const double decayStep = std::exp(-static_cast<double>(dt) / decay);
    // Exactly 1 also means that no decay has been worked out yet. If a sample falls right on the
    // end of the attack it stays 1, and the next is computed from t again, on the same curve.
    double decayed = 1;
    for (size_t i = 0; i < n; ++i) {
      size_t at = start + i;
      if (at >= out.size()) {
        if (!wrap || out.empty()) break;
        // A note still ringing at the end of a loop carries on at its beginning; effects stop at
        // the end instead.
        at %= out.size();
      }
      float t = i * dt, u = length > 0 ? t / length : 0;
      // The glide is even in pitch, not in hertz: from 200 to 800 the ratio is 4, and halfway it
      // stands at 400.
      float freq = glides ? from * std::pow(ratio, u) : from;
      if (vibratoRate > 0) freq *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoRate * t);
      // Phase is summed step by step, so a changing frequency bends the wave without a jump.
      // Keeping it in 0 .. 1 preserves float precision over long notes.
      phase += freq * dt;
      phase -= std::floor(phase);
      float s = 0;
      switch (wave) {
        case Wave::Sine: s = std::sin(kTwoPi * phase); break;
        case Wave::Triangle: s = 4 * std::fabs(phase - 0.5f) - 1; break;
        case Wave::Square: s = phase < duty ? 1.f : -1.f; break;
        case Wave::Saw: s = 2 * phase - 1; break;
        case Wave::Noise: s = rng.Next(); break;
      }
      lp += lpA * (s - lp);
      s = lp;
      if (highpass > 0) {
        // The highpass keeps its last input and output, and so passes changes while a steady level
        // dies away.
        hpOut = hpA * (hpOut + s - hpIn);
        hpIn = s;
        s = hpOut;
      }
      float env;
      // An attack of 0 never enters this branch, so there is no division by zero.
      if (t < attack) {
        env = t / attack;
      } else {
        if (decayed == 1) decayed = std::exp(-static_cast<double>(t - attack) / decay);  // the first sample past the attack
        else decayed *= decayStep;
        // Falls from 1 towards sustain, not to 0: with sustain 0.25 and decayed at 0.5 the level
        // is 0.625.
        env = sustain + (1 - sustain) * static_cast<float>(decayed);
      }
      float tail = std::min(1.f, (length - t) / 0.004f);  // no click at the end
      // Swings the level between 1 - wobbleDepth and 1: a depth of 0.4 gives 0.6 to 1.
      if (wobbleRate > 0) env *= 1 - wobbleDepth * 0.5f * (1 + std::sin(kTwoPi * wobbleRate * t));
      out[at] += s * env * tail * gain;
    }
  }
};

// Quiet samples pass almost unchanged while loud sums bend towards 1 (2 becomes about 0.96), where
// the clamp in ToPcm would cut them flat.
void SoftLimit(std::vector<float>& v, float gain) {
  for (float& s : v) s = std::tanh(s * gain);
}

}  // namespace

// Reads a letter, an optional # or b and a single octave digit. A4 gives (4 + 1) * 12 + 9 = 69,
// hence 440 Hz; Bb2 gives 36 + 10 = 46, about 116.5 Hz.
float SoundSynth::NoteFrequency(const std::string& note, const std::string& field) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') Bad(field, "note '" + note + "' is not like C4, F#3 or Bb2");
  int semi = kSemis[note[0] - 'A'];
  size_t i = 1;
  if (note[i] == '#') ++semi, ++i;
  else if (note[i] == 'b') --semi, ++i;
  // The length test comes first, since "C#" passes the check above and has no digit left to read.
  if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i])) || i + 1 != note.size())
    Bad(field, "note '" + note + "' is not like C4, F#3 or Bb2");
  int octave = note[i] - '0';
  int midi = (octave + 1) * 12 + semi;
  return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

std::vector<float> SoundSynth::RenderEffect(const json& recipe, const std::string& field, uint64_t seed) {
  if (!recipe.is_object()) Bad(field, "an object is expected");
  // The fallback 0 is never used: the next line refuses a recipe without a length.
  float length = Num(recipe, "length", 0, field, 0.01f, 10);
  if (!recipe.contains("length")) Bad(field + ".length", "is missing");
  if (!recipe.contains("layers") || !recipe["layers"].is_array() || recipe["layers"].empty())
    Bad(field + ".layers", "a non-empty list is expected");
  std::vector<float> out(static_cast<size_t>(length * kSampleRate), 0.f);
  Noise rng{seed};
  const json& layers = recipe["layers"];
  for (size_t k = 0; k < layers.size(); ++k) {
    std::string f = field + ".layers[" + std::to_string(k) + "]";
    Voice v = Voice::Read(layers[k], f);
    float start = Num(layers[k], "start", 0, f, 0, length);
    // The small allowance lets a layer that ends right with the effect pass despite float
    // rounding.
    float len = Num(layers[k], "length", length - start, f, 0.001f, length - start + 1e-4f);
    int repeat = static_cast<int>(Num(layers[k], "repeat", 1, f, 1, 64));
    float every = Num(layers[k], "every", len, f, 0.001f, 10);
    for (int r = 0; r < repeat; ++r) {
      // With length 1, start 0.2 and a layer length of 0.3, repeats begin at 0.2, 0.5 and 0.8; the
      // last is cut to 0.2 s, and one at 1.1 would end the loop.
      float at = start + r * every;
      if (at >= length) break;
      v.Render(out, static_cast<size_t>(at * kSampleRate), std::min(len, length - at), false, rng);
    }
  }
  SoftLimit(out, Num(recipe, "gain", 1, field, 0, 8));
  return out;
}

std::vector<float> SoundSynth::RenderLoop(const json& recipe, const std::string& field, uint64_t seed) {
  if (!recipe.is_object()) Bad(field, "an object is expected");
  float bpm = Num(recipe, "bpm", 100, field, 20, 300);
  int perBeat = static_cast<int>(Num(recipe, "stepsPerBeat", 4, field, 1, 16));
  int steps = static_cast<int>(Num(recipe, "steps", 64, field, 1, 4096));
  // Seconds per step: 120 bpm with 4 steps per beat gives 0.125, so 64 steps last 8 s.
  float step = 60.f / bpm / perBeat;
  std::vector<float> out(static_cast<size_t>(steps * step * kSampleRate), 0.f);
  if (!recipe.contains("tracks") || !recipe["tracks"].is_array() || recipe["tracks"].empty())
    Bad(field + ".tracks", "a non-empty list is expected");
  const json& tracks = recipe["tracks"];
  // Each track on a thread of its own, into its own buffer, with its own noise: the loop is the
  // longest sound to make, and the tracks never read each other.
  auto track = [&](size_t k, std::vector<float>& buf) {
    Noise rng{seed + 0x9E3779B97F4A7C15ull * k};
    std::string f = field + ".tracks[" + std::to_string(k) + "]";
    Voice v = Voice::Read(tracks[k], f);
    float ring = Num(tracks[k], "ring", 1, f, 0.05f, 16);  // how many note lengths a note sounds
    float detune = Num(tracks[k], "detune", 0, f, 0, 0.05f);
    if (!tracks[k].contains("notes") || !tracks[k]["notes"].is_array()) Bad(f + ".notes", "a list is expected");
    int at = 0;
    const json& notes = tracks[k]["notes"];
    for (size_t n = 0; n < notes.size(); ++n) {
      std::string nf = f + ".notes[" + std::to_string(n) + "]";
      if (!notes[n].is_string()) Bad(nf, "a note text is expected");
      std::string text = notes[n].get<std::string>();
      int len = 1;
      // "C4:3" is C4 for 3 steps, and without a colon a note takes 1. A lone "." is a rest, which
      // only moves the position on.
      if (auto colon = text.find(':'); colon != std::string::npos) {
        try {
          len = std::stoi(text.substr(colon + 1));
        } catch (...) {
          Bad(nf, "length after ':' is not a number");
        }
        if (len < 1 || len > steps) Bad(nf, "length out of range");
        text = text.substr(0, colon);
      }
      if (text != ".") {
        // Chords: "C4+E4+G4".
        size_t pos = 0;
        // Reaching text.size() is allowed on purpose: after "C4+" one empty name is left, and
        // NoteFrequency refuses it.
        while (pos <= text.size()) {
          size_t plus = text.find('+', pos);
          std::string one = text.substr(pos, plus == std::string::npos ? std::string::npos : plus - pos);
          Voice note = v;
          note.from = note.to = NoteFrequency(one, nf);
          // Each note of a chord draws its own offset: a detune of 0.01 shifts it by up to 1%
          // either way. `to` follows, or the note would glide.
          note.from *= 1 + detune * rng.Next();
          note.to = note.from;
          note.Render(buf, static_cast<size_t>(at * step * kSampleRate), len * step * ring, true, rng);
          if (plus == std::string::npos) break;
          pos = plus + 1;
        }
      }
      at += len;
    }
    // A shorter track is fine and leaves the rest of its buffer to notes still ringing.
    if (at > steps) Bad(f + ".notes", "runs " + std::to_string(at) + " steps, longer than the loop's " + std::to_string(steps));
  };
  std::vector<std::vector<float>> parts(tracks.size());
  std::vector<std::exception_ptr> errors(tracks.size());
  // Nothing may escape a thread, or the program would end. Each track writes only its own slots in
  // parts and errors, sized beforehand, so no lock is needed.
  auto run = [&](size_t k) {
    try {
      parts[k].assign(out.size(), 0.f);
      track(k, parts[k]);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (size_t k = 1; k < tracks.size() && k < SoundSynth::kMaxWorkers; ++k) {
    try {
      threads.emplace_back(run, k);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one makes the rest
    }
  }
  run(0);
  // Thread i holds track i + 1. With 6 tracks and 3 threads, tracks 1 to 3 run there, and 0, 4 and
  // 5 here.
  for (size_t k = threads.size() + 1; k < tracks.size(); ++k) run(k);
  for (auto& t : threads) t.join();
  // The first fault in track order is the one told, as if they had been made one by one.
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
  // Added in track order, not as threads finish, because float sums depend on order.
  for (auto& part : parts)
    for (size_t i = 0; i < out.size(); ++i) out[i] += part[i];
  SoftLimit(out, Num(recipe, "gain", 1, field, 0, 8));
  return out;
}

// Clamping keeps the product inside int16_t: 1 becomes 32767, -1 becomes -32767 and 0.5 rounds to
// 16384.
std::vector<int16_t> SoundSynth::ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767));
  return pcm;
}

std::shared_ptr<AudioClips> SoundSynth::LoadClips(const std::string& relativePath) {
  json j = Content::LoadJson(relativePath, Content::kSoundsBytes);
  auto clips = std::make_shared<AudioClips>();
  try {
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object()) Bad("clips", "an object of recipes is expected");
    // Each clip is rendered on a worker of its own; the first fault in field order is the one told.
    struct Job {
      const char* name = nullptr;
      ClipRef AudioClips::*member = nullptr;
      std::string field;
      // Points into j, which outlives the jobs. Null means the recipe is absent, which render
      // reports as this clip's fault.
      const json* recipe = nullptr;
      bool loop = false;
      std::vector<int16_t> pcm;
      std::exception_ptr error;
    };
    std::vector<Job> jobs;
    for (auto& [name, member] : AudioClips::Fields()) {
      Job job;
      job.name = name;
      job.member = member;
      job.loop = std::string(name) == "music";
      job.field = job.loop ? "music" : "clips." + std::string(name);
      if (job.loop) {
        if (j.contains("music")) job.recipe = &j["music"];
      } else if (j["clips"].contains(name)) {
        job.recipe = &j["clips"][name];
      }
      jobs.push_back(std::move(job));
    }
    auto render = [](Job& job) {
      try {
        if (!job.recipe) Bad(job.field, "is missing");
        const json& recipe = *job.recipe;
        uint64_t seed = static_cast<uint32_t>(StringHash(job.name));
        job.pcm = ToPcm(job.loop ? RenderLoop(recipe, job.field, seed) : RenderEffect(recipe, job.field, seed));
      } catch (...) {
        job.error = std::current_exception();
      }
    };
    // The loop is the longest: it goes first, the effects share the other workers.
    std::vector<Job*> order;
    // The pointers stay valid because jobs no longer grows.
    for (Job& job : jobs) order.push_back(&job);
    std::stable_partition(order.begin(), order.end(), [](const Job* job) { return job->loop; });
    std::atomic<size_t> next{0};
    auto work = [&] {
      // The atomic counter hands out each index once, so no two workers touch the same job.
      for (size_t i; (i = next++) < order.size();) render(*order[i]);
    };
    // hardware_concurrency may return 0; at least 2 keeps cores - 1 at 1 or more. With 8 cores at
    // most 7 workers run, this thread among them.
    unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    size_t workers = std::min<size_t>({order.size(), cores - 1, kMaxWorkers});
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) {
      try {
        threads.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // fewer workers: the queue is shared, so nothing is left undone
      }
    }
    work();
    for (auto& t : threads) t.join();
    // Runs after the joins, so each job is finished. One fault discards the whole set, as clips is
    // returned only when every job succeeded.
    for (Job& job : jobs) {
      if (job.error) std::rethrow_exception(job.error);
      (*clips).*(job.member) = engine::AudioClip::FromPCM(job.name, std::move(job.pcm), kSampleRate);
    }
  } catch (const ContentError& e) {
    throw ContentError(Content::Path(relativePath) + ": " + e.what());
  }
  return clips;
}

}  // namespace core
