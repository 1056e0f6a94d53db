// libFuzzer target: any JSON text as the stored entry of every save object the game keeps is
// used, or named and replaced by the last good copy's or a new object's, never a crash, a leak or
// undefined behaviour; and what the game then saves loads again as it was, without a fault.
// The first byte lays out the data directory: bit 0, a checksum record vouching for both files;
// bit 1, the last good copy holds the same text (else every entry as a new object writes it).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "core/haptic/Haptic.h"
#include "core/save/SaveController.h"
#include "core/save/SaveIntegrity.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "game/powerups/PUSettings.h"
#include "meta/currency/Currency.h"
#include "meta/lives/LivesSystem.h"
#include "tests/fuzz/FuzzDir.h"
#include "ui/tutorial/ITutorial.h"

namespace {
using core::SaveController;

struct Kind {
  std::string name;
  std::function<core::ISaveObject*()> get;  // the game's object of that name, made or restored
  std::function<std::string()> fresh;       // the text of a new one
};

template <class T>
Kind KindOf(std::string name) {
  return {name, [name] { return SaveController::GetSaveObject<T>(name); }, [] { return T().ToJson(); }};
}

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      KindOf<core::SimpleIntSave>("levelSave"),         KindOf<core::SimpleIntSave>("levelNumber"),
      KindOf<meta::LivesSave>("Lives"),                 KindOf<meta::Currency::Save>("currency:0"),
      KindOf<game::PUSave>("powerUp_MoreMoves"),        KindOf<ui::TutorialBaseSave>("TUTORIAL:FirstLevel"),
      KindOf<core::AudioSave>("audio"),                 KindOf<core::HapticSave>("haptic"),
      KindOf<core::SimpleBoolSave>("CurrencyProduct_a"), KindOf<core::SimpleLongSave>("TimerProduct_a"),
      KindOf<core::SimpleFloatSave>("a float"),         KindOf<core::SimpleStringSave>("a string"),
  };
  return kinds;
}

std::vector<uint8_t> FileOf(const std::function<std::string(const Kind&)>& text) {
  core::SaveFileData d;
  d.array.emplace();
  d.list.emplace();
  for (auto& k : Kinds()) {
    d.array->push_back(static_cast<int>(d.entries.size()));
    d.list->push_back(static_cast<int>(d.entries.size()));
    d.entries.push_back({SaveController::Hash(k.name), text(k), false});
  }
  return core::EncodeSaveFile(d);
}

std::string g_dir;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  g_dir = fuzz::TempDirectory("save");
  if (!engine::DataDirectory::Set(g_dir)) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t layout = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (auto& f : std::filesystem::directory_iterator(g_dir)) std::filesystem::remove(f.path());
  auto save = FileOf([&](const Kind&) { return text; });
  auto copy = FileOf([&](const Kind& k) { return layout & 2 ? text : k.fresh(); });
  fuzz::WriteAll(g_dir + "/save", save.data(), save.size());
  fuzz::WriteAll(g_dir + "/save.bak", copy.data(), copy.size());
  if (layout & 1) {
    core::SaveSums sums;
    sums.Add(save);
    sums.Add(copy);
    std::string record = sums.ToText();
    fuzz::WriteAll(g_dir + "/save.sum", reinterpret_cast<const uint8_t*>(record.data()), record.size());
  }

  engine::LogCapture log;
  SaveController::UnloadStatic();
  SaveController::Init(0, false, 0);
  std::vector<std::string> used;
  for (auto& k : Kinds()) {
    core::ISaveObject* o = k.get();
    if (!o) __builtin_trap();
    used.push_back(o->ToJson());
  }
  // Damage is always said: to the player, and with the file kept, whether an entry or the whole
  // file could not be used.
  bool damaged = !SaveController::DamageNotice().empty();
  bool logged = log.Contains("cannot be used as saved") || log.Contains("save file " + g_dir + "/save cannot be read");
  if (damaged != logged) __builtin_trap();
  SaveController::Save(true, false);
  SaveController::UnloadStatic();

  SaveController::Init(0, false, 0);
  for (size_t i = 0; i < Kinds().size(); ++i) {
    std::string again = Kinds()[i].get()->ToJson();
    // The volumes saved are the audio service's, which this target does not start.
    if (Kinds()[i].name != "audio" && again != used[i]) __builtin_trap();
  }
  if (!SaveController::DamageNotice().empty()) __builtin_trap();  // what was saved is whole
  SaveController::UnloadStatic();
  return 0;
}
