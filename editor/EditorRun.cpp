#include "editor/EditorRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/DevRun.h"
#include "app/GameScene.h"
#include "app/Replays.h"
#include "core/util/Content.h"
#include "editor/EditorView.h"
#include "editor/LevelFile.h"
#include "editor/LevelPlay.h"
#include "engine/host/Host.h"
#include "engine/input/Keys.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "game/art/GameArt.h"

namespace fs = std::filesystem;

namespace editor {

namespace {

// The key that leaves the game for the editor, where it was.
class BackToEditor : public engine::Component {
 public:
  std::function<void()> back;

 protected:
  void Update() override {
    for (const engine::KeyPress& k : engine::Keys::TypedThisFrame())
      if (k.keycode == SDLK_F5 && back) back();
  }
};

// The programs beside this one: the solver is installed and built next to the game.
std::string Beside(const std::string& program) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? program : (self.parent_path() / program).string();
}

// Whether every fault is of the level file `file`.
bool AllOf(const std::vector<std::string>& faults, const std::string& file) {
  std::error_code ec;
  const fs::path mine = fs::weakly_canonical(file, ec);
  return !faults.empty() && std::all_of(faults.begin(), faults.end(), [&](const std::string& f) {
    const auto colon = f.find(": ");
    return colon != std::string::npos && fs::weakly_canonical(f.substr(0, colon), ec) == mine;
  });
}

// The game's content. When the level being edited is listed in the database and its faults alone
// keep the content from loading, the content is read from a copy in `work` that leaves it out:
// the editor is where those faults are mended.
std::shared_ptr<app::GameContent> LoadContent(const std::string& file, const std::string& work, std::vector<std::string>& faults) {
  if (auto content = app::GameContent::Load(faults)) return content;
  if (!AllOf(faults, file)) return nullptr;
  const std::string copy = work + "/content";
  std::error_code ec;
  fs::copy(core::Content::Directory(), copy, fs::copy_options::recursive, ec);
  nlohmann::ordered_json db;
  try {
    db = nlohmann::ordered_json::parse(core::Content::ReadText(copy + "/levels/database.json", core::Content::kLevelBytes, copy));
  } catch (const std::exception&) {
    return nullptr;
  }
  const std::string name = fs::path(file).filename().string();
  auto& levels = db["levels"];
  for (auto it = levels.begin(); it != levels.end();)
    it = *it == name ? levels.erase(it) : it + 1;
  std::string error;
  if (ec || !WriteWhole(copy + "/levels/database.json", db.dump(2) + "\n", error)) return nullptr;
  core::Content::SetDirectory(copy);
  std::vector<std::string> again;
  auto content = app::GameContent::Load(again);
  if (!content) faults.insert(faults.end(), again.begin(), again.end());
  return content;
}

}  // namespace

game::Level NewLevel() {
  game::Level l;
  l.bubblesOnTheFieldAmount = 10;
  l.turnsLimit = 15;
  l.requirements.recipe.resultPreviewName = "Potion/0";
  return l;
}

int RunEditor(const app::Options& options) {
  if (!options.contentDir.empty()) core::Content::SetDirectory(options.contentDir);
  if (!options.verbose) engine::Log::SetPrintLevel(engine::LogLevel::Warning);
  // The plays of the level never touch the player's progress: a data folder of the run's own.
  app::TemporaryDataDir scratch;
  std::string error;
  if (!scratch.Make(&error)) {
    std::fprintf(stderr, "brewpop: %s\n", error.c_str());
    return 1;
  }
  EditorState state;
  state.work = scratch.path();
  state.file = options.edit;
  state.databasePath = core::Content::Path("levels/database.json");
  std::vector<std::string> faults;
  state.content = LoadContent(state.file, state.work, faults);
  if (!state.content) {
    std::fprintf(stderr, "brewpop: the content cannot be used:\n");
    for (auto& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
    return 1;
  }
  faults.clear();
  std::error_code ec;
  if (fs::exists(state.file, ec)) {
    // A level the checker finds faults in opens to be mended, when every value was read as the
    // file holds it; one with a value the reader could not take would lose it, and is not opened.
    // A key the editor does not write opens, named, and a save over it waits for a second Ctrl+S.
    auto level = LevelFile::ReadToEdit(state.file, *state.content->levels, faults, state.lost);
    if (!level) {
      std::fprintf(stderr, "brewpop: the level %s cannot be edited:\n", state.file.c_str());
      for (auto& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
      for (auto& k : state.lost) std::fprintf(stderr, "  %s: %s would not be written back\n", state.file.c_str(), k.c_str());
      return 1;
    }
    state.doc = LevelDocument(*level);
    state.message = (faults.empty() ? "opened " : "opened with faults to mend: ") + state.file;
    // The keys first: a long path would push them past the panel's edge.
    if (!state.lost.empty()) state.message = "a save drops " + LostKeys(state) + " (" + state.message + ")";
  } else {
    state.doc = LevelDocument(NewLevel());
    state.message = "a new level: Ctrl+S writes " + state.file;
  }
  state.solver = Beside("brewpop-solve");
  // The solver measures on the content the editor checks against.
  setenv("BREWPOP_CONTENT_DIR", core::Content::Directory().c_str(), 1);

  engine::HostConfig config;
  config.headless = options.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  config.width = options.windowGiven ? options.width : 1140;
  config.height = options.windowGiven ? options.height : 960;
  config.windowSizeGiven = true;
  config.aspect = 0;
  config.dataDir = state.work + "/data";  // never the player's, even with --data-dir
  fs::create_directories(config.dataDir, ec);
  config.seed = options.seed;
  config.frames = options.frames;
  config.screenshot = options.screenshot;
  if (!config.headless) config.icon = game::GameArt::AppIcon(128);
  engine::Host host;
  if (!host.Start(config, &error)) {
    std::fprintf(stderr, "brewpop: %s\n", error.c_str());
    return 1;
  }
  state.content->fonts.Apply();
  int code = 0;
  for (;;) {
    state.next = EditorState::Next::Quit;
    if (!BuildEditorScene(state, [&host] { host.RequestQuit(); }, &error)) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      code = 1;
      break;
    }
    host.Run();
    if (state.next != EditorState::Next::Play) break;
    // The real game on the level as it stands, in the same window; F5 comes back.
    host.FreshRuntime();
    engine::Graphics::SetAspect(9.f / 16.f);
    engine::Language::Choose(engine::Language::Match(options.language));
    auto content = WithOnlyLevel(*state.content, state.doc.level());
    app::GameSceneOptions so = app::RunSceneOptions(options, *content);
    so.startLevel = 0;
    app::GameSceneHandles handles;
    if (!app::BuildGameScene(so, *content, handles, &error)) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      code = 1;
      break;
    }
    bool back = false;
    engine::GameObject::Create("Back To Editor")->Add<BackToEditor>()->back = [&] {
      back = true;
      host.RequestQuit();
    };
    host.Run();
    host.FreshRuntime();
    // The window was closed while the level played: unsaved changes bring the editor back first.
    if (!back && MayClose(state)) break;
  }
  state.measure.Stop();
  if (state.doc.Changed()) std::fprintf(stderr, "brewpop: the editor closed with changes to %s that were not saved\n", state.file.c_str());
  if (!host.failure().empty()) {
    std::fprintf(stderr, "brewpop: %s\n", host.failure().c_str());
    code = 1;
  }
  host.Shutdown();
  return code;
}

}  // namespace editor
