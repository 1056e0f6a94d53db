// Writes every synthesised clip as a WAV file, so the recipes can be listened to and tuned.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/audio/SoundSynth.h"
#include "core/util/Curve.h"

namespace {

// Writes the lowest byte first, the order RIFF uses: Put(f, 16, 4) gives 10 00 00 00 in hex.
void Put(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, const engine::AudioClip& clip) {
  std::ofstream f(path, std::ios::binary);
  uint32_t data = static_cast<uint32_t>(clip.samples().size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of header remain, plus the
  // samples. 1000 samples make data 2000 and this field 2036.
  Put(f, 36 + data, 4);
  f.write("WAVEfmt ", 8);
  // A format block of 16 bytes: type 1 is plain PCM, then one channel.
  Put(f, 16, 4);
  Put(f, 1, 2);
  Put(f, 1, 2);
  Put(f, static_cast<uint32_t>(clip.sampleRate()), 4);
  // Bytes per second: one channel of two bytes a sample, so 44100 Hz would give 88200.
  Put(f, static_cast<uint32_t>(clip.sampleRate() * 2), 4);
  Put(f, 2, 2);
  Put(f, 16, 2);
  f.write("data", 4);
  Put(f, data, 4);
  for (int16_t s : clip.samples()) Put(f, static_cast<uint16_t>(s), 2);
  f.close();  // what is still buffered may fail to land: only a closed stream tells
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: brewpop-export-sounds OUTPUT_DIR\nWrites every synthesised sound as a WAV file.\n";
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf("%s", usage);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    if (argc == 2) std::fprintf(stderr, "brewpop-export-sounds: unknown option '%s'\n", argv[1]);
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::error_code ec;
  // This overload reports through ec instead of throwing a filesystem error. If the directory
  // cannot be made, the first WriteWav fails and the program stops there.
  std::filesystem::create_directories(out, ec);
  try {
    auto clips = core::SoundSynth::LoadClips();
    // Each field pairs a name with a pointer to member, so the file name and the clip come from
    // the same entry.
    for (auto& [name, member] : core::AudioClips::Fields()) {
      std::string path = (out / (std::string(name) + ".wav")).string();
      if (!WriteWav(path, *((*clips).*member))) {
        std::fprintf(stderr, "brewpop-export-sounds: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
      }
      std::printf("%s  %.2f s\n", path.c_str(), ((*clips).*member)->length());
    }
  } catch (const core::ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
