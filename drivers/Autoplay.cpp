/*
 * Steps the game frame by frame and turns what happens into a report of attempts, pictures and
 * timings. The frame loop notices when play starts, resets the per-attempt counters and subscribes
 * to the new field's merges and chains. Attempts end by two routes: the page listener records a
 * win or loss when its page opens, and the loop itself gives up an attempt that runs too long.
 * Both go through the same recording step, which reads the turn counters live, so it must run
 * while the level's state still stands. Describe formats the finished report as text.
 */
#include "drivers/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/pool/Pool.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "game/combos/ComboManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelHelp.h"
#include "game/levels/LevelData.h"
#include "game/playfield/LevelBehavior.h"
#include "ui/UIController.h"
#include "ui/FloatingCloud.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelPopUp.h"

namespace drivers {

int AutoplayReport::Wins() const {
  int w = 0;
  for (auto& r : results) w += r.won;
  return w;
}

const char* LossName(LossCause cause) {
  switch (cause) {
    case LossCause::None: return "not lost";
    case LossCause::TurnsWithMaterial: return "out of turns with material on the field";
    case LossCause::TurnsMaterialShort: return "out of turns with material short";
    case LossCause::Stall: return "stall";
    case LossCause::GaveUp: return "given up";
  }
  return "?";
}

namespace {
// Read as the loss is reported, before the field is cleared.
LossCause CauseOfLoss() {
  // Turns left over mean the loss was not for want of turns: lost at turn 7 of 20 is a stall. Past
  // this check, a single recipe line with material missing decides the cause; with no field or
  // target to ask, the answer is TurnsWithMaterial.
  if (game::LevelController::Turn() < game::LevelController::TurnsLimit()) return LossCause::Stall;
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  game::GeneralLevelTarget* target = game::LevelController::GeneralLevelTargets();
  if (field && target)
    for (const game::Requirement& r : target->Recipe().Ingridients)
      if (field->MissingMaterial(r.branch) > 0) return LossCause::TurnsMaterialShort;
  return LossCause::TurnsWithMaterial;
}

bool AnyFlyingIcon() {
  if (!core::PoolManager::HasPool("Object_FlyingIcon")) return false;
  core::IPool* pool = core::PoolManager::GetPoolByName("Object_FlyingIcon");
  auto* p = dynamic_cast<core::Pool*>(pool);
  if (!p) return false;
  for (auto& h : p->PooledObjects())
    if (h && h->activeSelf()) return true;
  return false;
}

bool AnyComboText() {
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  game::ComboManager* m = field ? field->GetComboManager() : nullptr;
  auto* texts = m ? dynamic_cast<core::PoolGeneric<game::ComboText>*>(m->PoolOf("ComboText")) : nullptr;
  if (!texts) return false;
  for (auto& t : texts->PooledObjects())
    if (t && t->gameObject().activeSelf()) return true;
  return false;
}
}  // namespace

AutoplayReport RunAutoplay(engine::Runtime& runtime, const AutoplayOptions& o) {
  AutoplayReport report;
  auto startWall = std::chrono::steady_clock::now();
  bool wasPlaying = false;
  float levelTime = 0;
  int attemptLevel = 0;
  bool shotStart = false, shotFlight = false, shotEnd = false, shotCombo = false, shotText = false, shotMap = false,
       shotPopup = false, shotCoins = false, shotOver = false, shotLast = false;
  float menuTime = 0, popupTime = 0, completeTime = 0, overTime = 0;
  bool fromPopup = false;
  int longestChain = 0, comboEffects = 0, earlyMerges = 0;
  // Draws a frame of its own, since the loop may not be rendering. Without a directory or an open
  // window it does nothing, and a failed save is logged and kept in the report without ending the
  // run.
  auto shoot = [&](const std::string& name) {
    if (o.screenshotDir.empty() || !engine::Graphics::IsOpen()) return;
    std::string path = o.screenshotDir + "/" + name;
    engine::Graphics::Render();
    std::string err;
    if (engine::Graphics::SaveScreenshot(path, &err)) report.screenshots.push_back(path);
    else engine::Log::Error(report.failures.emplace_back("Screenshot failed: " + err));
  };
  // Uses the level number noted when play began, not the current one. Stars come from unused
  // turns: 14 played of 20 asks StarsFor(6). A loss keeps the default of 0.
  auto finish = [&](bool won, LossCause loss) {
    LevelResult r;
    r.loss = won ? LossCause::None : loss;
    r.mergesBeforeFirstLaunch = earlyMerges;
    r.level = attemptLevel;
    r.won = won;
    r.turns = game::LevelController::Turn();
    r.turnsLimit = game::LevelController::TurnsLimit();
    r.seconds = levelTime;
    r.longestChain = longestChain;
    r.comboEffects = comboEffects;
    r.helpGiven = game::LevelHelp::GivenThisAttempt();
    if (game::Level* level = game::LevelController::Level(); won && level) r.stars = level->StarsFor(r.turnsLimit - r.turns);
    report.results.push_back(r);
  };
  // Chains of the level in play, counted as they break, and the merges made before any launch.
  engine::Handle<game::ComboManager> combos;
  engine::Handle<game::LevelBehavior> mergesOf;
  int chainSub = 0, mergeSub = 0;
  // Drops the previous subscriptions before taking new ones; if the same field or combo manager
  // served two attempts, each merge or chain would otherwise count twice.
  auto listenToChains = [&] {
    if (auto* m = combos.Get()) m->OnChainBroken.Unsubscribe(chainSub);
    if (auto* f = mergesOf.Get()) f->OnMergedBubble.Unsubscribe(mergeSub);
    game::LevelBehavior* field = game::LevelController::LevelBehavior();
    mergesOf = field;
    if (field)
      mergeSub = field->OnMergedBubble.Subscribe([&](game::BubbleBehavior*) {
        // Turn() still at 0 means nothing has been launched, so the merge was the field's own
        // doing.
        if (game::LevelController::Turn() == 0) ++earlyMerges;
      });
    combos = field ? field->GetComboManager() : nullptr;
    if (auto* m = combos.Get())
      chainSub = m->OnChainBroken.Subscribe([&](int length, const game::ComboStage& stage) {
        longestChain = std::max(longestChain, length);
        // Every broken chain can raise the longest length, but only these two stage types count as
        // effects.
        if (stage.type == game::ComboType::Explosion || stage.type == game::ComboType::NextLevel) {
          ++comboEffects;
          if (!shotCombo) shoot("autoplay-combo.png"), shotCombo = true;
        }
      });
  };
  // The listener captures locals of this function by reference, so it must be unsubscribed before
  // the return.
  int sub = ui::UIController::OnPageOpenedEvent([&](ui::UIPage*, ui::PageKind k) {
    if (k == ui::PageKind(typeid(ui::UILevelPopUp))) {
      fromPopup = true;
    } else if (k == ui::PageKind(typeid(ui::UIComplete))) {
      finish(true, LossCause::None);
      if (!shotEnd) shoot("autoplay-end.png"), shotEnd = true;
    } else if (k == ui::PageKind(typeid(ui::UIGameOver))) {
      finish(false, CauseOfLoss());
    }
  });
  // A frame budget for the whole run, with ten spare seconds per attempt for menus and pages. The
  // default options give 12 * 250 s at 60 frames a second, about 180000 frames. It ends the loop
  // even if attempts never start or finish, so the report may hold fewer results than asked for.
  const int64_t maxFrames = static_cast<int64_t>(o.levels * (o.maxSecondsPerLevel + 10) / o.frameTime);
  for (int64_t f = 0; f < maxFrames && static_cast<int>(report.results.size()) < o.levels; ++f) {
    runtime.Step(1, o.frameTime);
    report.simulatedSeconds += o.frameTime;
    if (o.render) engine::Graphics::Render();
    bool playing = game::LevelController::IsGameplayActive();
    // How long each page has stood, so a picture waits for its fade.
    auto standing = [&](float& t, bool shown) { t = shown ? t + o.frameTime : 0; };
    // Each timer falls back to 0 on the first frame its page is not displayed, so only unbroken
    // display counts.
    standing(popupTime, ui::UIController::IsDisplayed<ui::UILevelPopUp>());
    standing(completeTime, ui::UIController::IsDisplayed<ui::UIComplete>());
    standing(overTime, ui::UIController::IsDisplayed<ui::UIGameOver>());
    // The map once it has settled, the coins on their way, the crosses of a loss.
    bool onMap = !playing && ui::UIController::IsDisplayed<ui::UIMainMenu>() && !ui::UIController::IsPopupOpened();
    menuTime = onMap ? menuTime + o.frameTime : 0;
    // The comma puts both expressions under the if. The flag is set even when no picture was
    // written, so each of these is tried once per run.
    if (!shotMap && menuTime > 0.6f) shoot("autoplay-map.png"), shotMap = true;
    if (!shotPopup && popupTime > 0.2f) shoot("autoplay-popup.png"), shotPopup = true;
    if (!shotCoins && ui::FloatingCloud::RunningCount() > 0 && completeTime > 0.9f)
      shoot("autoplay-complete.png"), shotCoins = true;
    if (!shotOver && overTime > 0.8f) shoot("autoplay-gameover.png"), shotOver = true;
    // True only on the first playing frame after a non-playing one. The subscriptions are made
    // after that frame's Step, so merges within that step are not counted.
    if (playing && !wasPlaying) {
      if (fromPopup) ++report.startsFromMap;
      fromPopup = false;
      levelTime = 0;
      // Reset for each attempt, unlike the other picture flags: a later attempt that reaches its
      // turn limit saves under the same name and lists the path again.
      shotLast = false;
      attemptLevel = game::GameController::LevelID();
      longestChain = comboEffects = earlyMerges = 0;
      listenToChains();
    }
    wasPlaying = playing;
    if (!playing) continue;
    levelTime += o.frameTime;
    if (!shotStart && levelTime > 1.5f) shoot("autoplay-start.png"), shotStart = true;
    if (!shotFlight && AnyFlyingIcon()) shoot("autoplay-flight.png"), shotFlight = true;
    if (!shotText && AnyComboText()) shoot("autoplay-combo-text.png"), shotText = true;
    // The field as the last turn is played: what a lost level was left with.
    if (!shotLast && game::LevelController::Turn() >= game::LevelController::TurnsLimit())
      shoot("autoplay-last-turn.png"), shotLast = true;
    // The result has to be recorded before CloseLevel, because it reads the turn and its limit
    // from the controller.
    if (levelTime > o.maxSecondsPerLevel) {
      // A bot that cannot finish gives the attempt up, as a player leaving the level would.
      finish(false, LossCause::GaveUp);
      game::GameController::CloseLevel();
    }
  }
  ui::UIController::Unsubscribe(sub);
  // These listeners also refer to locals here, and the field may outlive the call. The handles are
  // checked first because there may have been no attempt at all.
  if (auto* m = combos.Get()) m->OnChainBroken.Unsubscribe(chainSub);
  if (auto* f = mergesOf.Get()) f->OnMergedBubble.Unsubscribe(mergeSub);
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall).count();
  return report;
}

std::string Describe(const AutoplayReport& r) {
  std::string s;
  char buf[160];
  for (auto& l : r.results) {
    // Levels are stored from 0 and printed from 1. snprintf cuts a line that would overrun the
    // buffer instead of writing past it.
    std::snprintf(buf, sizeof buf, "  level %d: %s, %d of %d turns, %.1f s, longest chain %d, %d combo effects\n",
                  l.level + 1, l.won ? "won" : "lost", l.turns, l.turnsLimit, l.seconds, l.longestChain, l.comboEffects);
    s += buf;
  }
  // The speed factor is simulated over real time: 600 s played in 10 s prints 60x. A wall time of
  // zero prints 0x, avoiding the division.
  std::snprintf(buf, sizeof buf, "Played %zu attempts (%d from the map's level pop-up), won %d; %.0f simulated seconds in %.1f s (%.0fx)\n",
                r.results.size(), r.startsFromMap, r.Wins(), r.simulatedSeconds, r.wallSeconds,
                r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0);
  s += buf;
  return s;
}

}  // namespace drivers
