// Plays every level with the bot over several seeds, at a skill, and reports per level how often it
// wins and how much of the turn limit it used; can spread the plays over processes, write the
// table as CSV and draw the difficulty curve.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "drivers/Autoplay.h"
#include "app/GameScene.h"
#include "app/Replays.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Graphics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Runtime.h"
#include "drivers/AutoplayBot.h"
#include "editor/LevelFile.h"
#include "editor/LevelPlay.h"
#include "game/flow/LevelHelp.h"
#include "tools/SolveReport.h"

namespace {

bool Number(const std::string& s, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

const char* kUsage =
    "usage: brewpop-solve [--seeds N] [--levels FIRST-LAST] [--skill perfect|casual|both] [--jobs N]\n"
    "                     [--csv FILE] [--plays FILE] [--plot FILE.png] [--shots DIR] [--record DIR] [--lift-limits]\n"
    "                     [--powerups] [--level-file FILE] [--progress]\n"
    "Plays each level with the bot once per seed and prints, per level and skill, the win rate and\n"
    "the turns the wins used as a share of the limit (mean and highest). The seeds of a level stand for\n"
    "one player's attempts in turn: after three losses in a row the next is played with the hand the\n"
    "game then gives (the bot spends a free power-up only with --powerups).\n"
    "  --skill   perfect: the best pair aimed true (default); casual: noisy aim and pull, now and then\n"
    "            a pair the recipe does not need; both: the two.\n"
    "  --jobs    plays in N processes at once (1 to 16).\n"
    "  --csv     writes the table to FILE.\n"
    "  --plays   writes every play to FILE as CSV: level, skill, seed, won, turns, turns_limit, stars,\n"
    "            chain_max, combo_effects, merges_before_first_launch, powerups_used, help_given\n"
    "            (help_given: the attempt had the hand the game gives after three losses in a row).\n"
    "  --plot    draws per level the win rates and turn shares, the casual three-star wins and the casual\n"
    "            plays that saw a combo effect (plays both skills).\n"
    "  --lift-limits  plays every level with 999 turns: measures the turns a win takes, for fitting\n"
    "            the limits (tools/fit-turn-limits.py); wins and shares are then of 999.\n"
    "  --shots   keeps pictures of every play (start, end) in DIR/LEVEL-SKILL-SEED/ (slower).\n"
    "  --powerups  the bot presses the extra-moves button when its last turn would lose the level,\n"
    "            as a player may; the report says how often it did.\n"
    "  --level-file  plays the level file FILE (read and checked as the game's are) as the only level.\n"
    "  --progress  prints a line \"played LEVEL SKILL SEED\" as each play ends.\n"
    "  --record  writes every play as a replay to DIR/level-NN-SKILL-SEED-won|lost.replay, for brewpop to play again.\n"
    "Exit status 1 when the perfect bot loses a play.\n";

struct Options {
  int seeds = 5, first = 1, last = -1, jobs = 1;
  bool perfect = true, casual = false, lift = false;
  std::string csv, plays, plot, shots;
};

bool usePowerUps = false;  // set once before the jobs fork
std::string recordDir;     // --record DIR, set once before the jobs fork
bool printProgress = false;  // --progress

struct Task {
  int level, seed;
  bool casual;
  bool helped = false;  // the attempt after three losses in a row, with the hand it is due
};

// One play from no save: a fresh runtime, the level opened at once, the bot at the controls.
bool Play(const app::GameContent& content, const std::string& dir, const std::string& shots, const Task& t, tools::Play& out,
          std::string& err) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!engine::DataDirectory::Set(dir, &err)) return false;
  const uint64_t seed = static_cast<uint64_t>(t.seed) * 7919u + static_cast<uint64_t>(t.level) + (t.casual ? 104729u : 0u);
  engine::Random::Seed(seed);
  // The play as the game's command line would name it: the shipped ads, as a player has them.
  app::Options ro;
  ro.seed = seed;
  ro.level = t.level - 1;
  ro.autoplay = true;
  ro.offline = true;
  app::Replay replay;
  // A helped attempt starts from a save with losses in it, which a replay does not carry.
  const bool record = !recordDir.empty() && !t.helped;
  if (record)
    replay = app::BeginRecording(ro, dir, engine::Screen::width(), engine::Screen::height(), true, true);
  auto runtime = std::make_unique<engine::Runtime>();
  app::GameSceneHandles h;
  if (!app::BuildGameScene(app::RunSceneOptions(ro, content), content, h, &err)) return false;
  if (t.helped) game::LevelHelp::SetLossesInARow(t.level - 1, game::LevelHelp::kLossesBeforeHelp);
  if (h.bot) h.bot->skill = t.casual ? drivers::AutoplayBot::Skill::Casual : drivers::AutoplayBot::Skill::Perfect;
  if (h.bot) h.bot->usePowerUps = usePowerUps;
  drivers::AutoplayOptions ao;
  ao.levels = 1;
  ao.maxSecondsPerLevel = 300;
  if (!shots.empty()) {
    ao.screenshotDir = shots + "/" + std::to_string(t.level) + (t.casual ? "-casual-" : "-perfect-") + std::to_string(t.seed);
    std::filesystem::create_directories(ao.screenshotDir, ec);
  }
  drivers::AutoplayReport r = drivers::RunAutoplay(*runtime, ao);
  if (record) {
    // The game closes here, as a replay's run does at its end.
    engine::Application::NotifyQuitting();
    app::EndRecording(replay, runtime->clock().frameCount);
    char name[96];
    const bool won = !r.results.empty() && r.results[0].won;
    std::snprintf(name, sizeof name, "/level-%02d-%s-%d-%s.replay", t.level, t.casual ? "casual" : "perfect", t.seed,
                  won ? "won" : "lost");
    if (!app::WriteReplayFile(recordDir + name, replay, err)) return false;
  }
  const int powerUps = h.bot ? h.bot->PowerUpsUsed() : 0;
  runtime.reset();
  out = {};
  out.powerUps = powerUps;
  out.level = t.level;
  out.seed = t.seed;
  out.casual = t.casual;
  out.helped = t.helped;
  out.simulated = r.simulatedSeconds;
  out.wall = r.wallSeconds;
  if (!r.results.empty()) {
    const drivers::LevelResult& l = r.results[0];
    out.won = l.won;
    out.turns = l.turns;
    out.limit = l.turnsLimit;
    out.seconds = l.seconds;
    out.chain = l.longestChain;
    out.effects = l.comboEffects;
    out.loss = l.loss;
    out.earlyMerges = l.mergesBeforeFirstLaunch;
    out.stars = l.stars;
    out.helpGiven = l.helpGiven;
  }
  return true;
}

// Plays every `jobs`-th task from `offset` and writes one line per play to `file`.
int Worker(const app::GameContent& content, const std::vector<Task>& tasks, int offset, int jobs, const std::string& dir,
           const std::string& file, const std::string& shots) {
  engine::AudioDevice::Open(true);
  if (!shots.empty() && !engine::Graphics::IsOpen()) {
    engine::GraphicsConfig gc;
    gc.headless = true;
    std::string err;
    if (!engine::Graphics::Init(gc, &err)) {
      std::fprintf(stderr, "brewpop-solve: no pictures: %s\n", err.c_str());
      return 1;
    }
  }
  std::ofstream out(file);
  for (size_t i = static_cast<size_t>(offset); i < tasks.size(); i += static_cast<size_t>(jobs)) {
    tools::Play p;
    std::string err;
    if (!Play(content, dir, shots, tasks[i], p, err)) {
      std::fprintf(stderr, "brewpop-solve: %s\n", err.c_str());
      return 1;
    }
    out << tools::ToLine(p) << "\n";
    if (printProgress) {
      std::printf("played %d %s %d\n", p.level, p.casual ? "casual" : "perfect", p.seed);
      std::fflush(stdout);
    }
    out.flush();
  }
  engine::AudioDevice::Close();
  return out ? 0 : 1;
}

// Plays `tasks` in up to `jobs` processes and reads back their plays; false (said) when one is missing.
bool RunTasks(const app::GameContent& content, const std::vector<Task>& tasks, int jobsWanted, const std::string& base,
              const std::string& shots, std::vector<tools::Play>& plays) {
  const int jobs = std::min<int>(jobsWanted, static_cast<int>(tasks.size()));
  std::fflush(nullptr);
  std::vector<pid_t> children;
  int broken = 0;
  for (int k = 0; k < jobs; ++k) {
    std::string dir = base + "/run" + std::to_string(k), file = base + "/plays" + std::to_string(k) + ".txt";
    if (jobs == 1) {
      broken += Worker(content, tasks, 0, 1, dir, file, shots);
      break;
    }
    pid_t pid = fork();
    if (pid == 0) _exit(Worker(content, tasks, k, jobs, dir, file, shots));
    if (pid < 0) {
      std::fprintf(stderr, "brewpop-solve: cannot start a job\n");
      ++broken;
      break;
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++broken;
  }
  size_t before = plays.size();
  for (int k = 0; k < std::max(jobs, 1); ++k) {
    std::ifstream in(base + "/plays" + std::to_string(k) + ".txt");
    std::string line;
    while (std::getline(in, line)) {
      tools::Play p;
      if (tools::FromLine(line, p)) plays.push_back(p);
    }
  }
  if (broken || plays.size() - before != tasks.size()) {
    std::fprintf(stderr, "brewpop-solve: %zu of %zu plays came back\n", plays.size() - before, tasks.size());
    return false;
  }
  return true;
}

// Walks each level and skill's seeds as one player's attempts, taking for each seed the play it
// would be: helped when three losses in a row came before it and no hand was given since the last
// win. Calls `missing` for a helped play not played yet (the walk of that series stops there) and
// `take` for each play of the walk.
template <class Missing, class Take>
void WalkAttempts(const std::vector<Task>& tasks, const std::vector<tools::Play>& plays, Missing missing, Take take) {
  std::map<std::tuple<int, bool, int, bool>, const tools::Play*> played;
  for (const tools::Play& p : plays) played[{p.level, p.casual, p.seed, p.helped}] = &p;
  int level = -1, losses = 0;
  bool casual = false, spent = false, stopped = false;
  for (const Task& t : tasks) {  // by level, skill, then seed
    if (t.level != level || t.casual != casual) level = t.level, casual = t.casual, losses = 0, spent = stopped = false;
    if (stopped) continue;
    const bool helped = losses >= game::LevelHelp::kLossesBeforeHelp && !spent;
    auto it = played.find({t.level, t.casual, t.seed, helped});
    if (it == played.end()) {
      missing(Task{t.level, t.seed, t.casual, true});
      stopped = true;
      continue;
    }
    take(*it->second);
    spent = spent || helped;
    if (it->second->won) losses = 0, spent = false;
    else ++losses;
  }
}

std::vector<Task> Attempts(const std::vector<Task>& tasks, const std::vector<tools::Play>& plays) {
  std::vector<Task> more;
  WalkAttempts(tasks, plays, [&](const Task& t) { more.push_back(t); }, [](const tools::Play&) {});
  return more;
}

std::vector<tools::Play> Series(const std::vector<Task>& tasks, const std::vector<tools::Play>& plays) {
  std::vector<tools::Play> out;
  WalkAttempts(tasks, plays, [](const Task&) {}, [&](const tools::Play& p) { out.push_back(p); });
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string levelFile;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string next = i + 1 < argc ? argv[i + 1] : "";
    bool hasNext = i + 1 < argc;
    if (a == "--help") {
      std::printf("%s", kUsage);
      return 0;
    }
    if (a == "--seeds" && hasNext && Number(next, o.seeds) && o.seeds > 0) {
      ++i;
      continue;
    }
    if (a == "--powerups") {
      usePowerUps = true;
      continue;
    }
    if (a == "--progress") {
      printProgress = true;
      continue;
    }
    if (a == "--level-file" && hasNext) {
      levelFile = next;
      ++i;
      continue;
    }
    if (a == "--lift-limits") {
      o.lift = true;
      continue;
    }
    if (a == "--jobs" && hasNext && Number(next, o.jobs) && o.jobs >= 1 && o.jobs <= 16) {
      ++i;
      continue;
    }
    if (a == "--skill" && hasNext && (next == "perfect" || next == "casual" || next == "both")) {
      o.perfect = next != "casual";
      o.casual = next != "perfect";
      ++i;
      continue;
    }
    if ((a == "--csv" || a == "--plot" || a == "--plays" || a == "--shots" || a == "--record") && hasNext && !next.empty() &&
        next[0] != '-') {
      (a == "--csv" ? o.csv : a == "--plot" ? o.plot : a == "--plays" ? o.plays : a == "--shots" ? o.shots : recordDir) = next;
      ++i;
      continue;
    }
    if (a == "--levels" && hasNext) {
      auto dash = next.find('-');
      if (dash != std::string::npos && Number(next.substr(0, dash), o.first) && Number(next.substr(dash + 1), o.last) &&
          o.first >= 1 && o.last >= o.first) {
        ++i;
        continue;
      }
    }
    std::fprintf(stderr, "brewpop-solve: bad argument '%s'\n%s", a.c_str(), kUsage);
    return 2;
  }
  if (!o.plot.empty()) o.perfect = o.casual = true;
  if (!recordDir.empty() && o.lift) {
    std::fprintf(stderr, "brewpop-solve: --record does not go with --lift-limits: its plays are not of the shipped levels\n");
    return 2;
  }
  if (!recordDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(recordDir, ec);
    if (!std::filesystem::is_directory(recordDir)) {
      std::fprintf(stderr, "brewpop-solve: cannot make the folder %s for the replays\n", recordDir.c_str());
      return 1;
    }
  }
  std::vector<std::string> faults;
  auto content = app::GameContent::Load(faults);  // read once, played many times
  if (content && !levelFile.empty()) {
    // A level of one's own, read and checked as the game's are, played as the only level.
    if (auto level = editor::LevelFile::Read(levelFile, *content->levels, faults)) content = editor::WithOnlyLevel(*content, *level);
    else content = nullptr;
  }
  if (!content) {
    for (auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return 1;
  }
  const int amount = content->levels->AmountOfLevels();
  if (o.lift)
    for (auto& level : content->levels->levels) level->turnsLimit = 999;
  if (o.last < 0) o.last = amount;
  if (o.first > amount) {
    std::fprintf(stderr, "brewpop-solve: there are %d levels\n", amount);
    return 2;
  }
  o.last = std::min(o.last, amount);
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  engine::Screen::SetSize(540, 960);
  // A fresh directory of our own: each game starts from no save and nobody else's files are touched.
  const std::string base = engine::MakeTempDirectory("brewpop-solve");
  if (base.empty()) {
    std::fprintf(stderr, "brewpop-solve: no temporary directory can be made\n");
    return 1;
  }
  std::vector<Task> tasks;
  for (int level = o.first; level <= o.last; ++level)
    for (int casual = 0; casual < 2; ++casual) {
      if (casual ? !o.casual : !o.perfect) continue;
      for (int seed = 1; seed <= o.seeds; ++seed) tasks.push_back({level, seed, casual == 1});
    }
  std::vector<tools::Play> plays;
  if (!RunTasks(*content, tasks, o.jobs, base, o.shots, plays)) return 1;
  // The plays of a level and skill in seed order stand for one player's attempts: after three
  // losses in a row the next attempt is played again with the hand the game gives it.
  for (;;) {
    std::vector<Task> more = Attempts(tasks, plays);
    if (more.empty()) break;
    std::vector<tools::Play> helped;
    if (!RunTasks(*content, more, o.jobs, base, o.shots, helped)) return 1;
    plays.insert(plays.end(), helped.begin(), helped.end());
  }
  {
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }
  plays = Series(tasks, plays);
  std::sort(plays.begin(), plays.end(), [](const tools::Play& a, const tools::Play& b) {
    return std::tie(a.level, a.casual, a.seed) < std::tie(b.level, b.casual, b.seed);
  });
  std::vector<tools::LevelRow> rows = tools::Summarise(plays, *content->levels);
  std::printf("%s", tools::Table(rows, plays).c_str());
  double simulated = 0, wall = 0;
  for (auto& p : plays) simulated += p.simulated, wall += p.wall;
  std::printf("%.0f simulated seconds in %.1f s of play time: %.0f simulated seconds per second\n", simulated, wall,
              wall > 0 ? simulated / wall : 0.0);
  std::printf("losses by cause:\n%s", tools::LossLines(plays).c_str());
  if (usePowerUps) std::printf("%s", tools::PowerUpLine(plays).c_str());
  std::string err;
  if (!o.csv.empty() && !tools::WriteCsv(rows, o.csv, &err)) {
    std::fprintf(stderr, "brewpop-solve: %s\n", err.c_str());
    return 1;
  }
  if (!o.plays.empty() && !tools::WritePlays(plays, o.plays, &err)) {
    std::fprintf(stderr, "brewpop-solve: %s\n", err.c_str());
    return 1;
  }
  if (!o.plot.empty() && !tools::DrawCurve(rows, o.plot, &err)) {
    std::fprintf(stderr, "brewpop-solve: %s\n", err.c_str());
    return 1;
  }
  for (auto& p : plays)
    if (!p.casual && !p.won) return 1;
  return 0;
}
