// The power-up bar and the purchase panel in the game scene on the shipped content, pressed as a
// player presses them: stock, lock, busy state, countdown, sounds and haptics, coins and videos.
#include <algorithm>

#include "core/audio/AudioController.h"
#include "engine/audio/Audio.h"
#include "engine/input/Keys.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Language.h"
#include "engine/platform/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "drivers/AutoplayBot.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "game/powerups/PUBehaviors.h"
#include "game/powerups/PowerUpController.h"
#include "meta/currency/CurrencyController.h"
#include "startup/AdDummy.h"
#include "startup/AdDummyScreens.h"
#include "startup/AdsManager.h"
#include "startup/SystemMessage.h"
#include "tests/support/GameSceneTest.h"
#include "core/haptic/Haptic.h"
#include "ui/GameScreens.h"
#include "ui/KeyCommands.h"
#include "ui/UIController.h"
#include "ui/PlayerNotes.h"
#include "ui/pages/GamePages.h"
#include "ui/powerups/PUUIController.h"
#include "ui/powerups/PUUIPurchasePanel.h"

namespace {

using game::PowerUpController;
using game::PUType;
using ui::PUUIPurchasePanel;

class PowerUpBarTest : public testkit::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    OpenGraphics(540, 960);
    engine::Random::Seed(2024);
    ASSERT_NO_FATAL_FAILURE(Build());
    Step(80);  // the first frame, and the ads' first load
  }
  // Level number `number` (from 1) in play, its field spawned.
  void Play(int number) {
    game::GameController::OnLevelStart(number - 1);
    Step(90);
  }
  static ui::PUUIBehavior* Button(PUType type) {
    ui::PUUIController* bar = ui::GameScreens::PowerUpBar();
    return bar ? bar->ButtonOf(type) : nullptr;
  }
  static void SetStock(PUType type, int amount) {
    PowerUpController::AddPowerUp(type, amount - PowerUpController::Amount(type));
  }
  static bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
  // Presses the button and reports what the press was heard as.
  struct Press {
    int buttonSounds = 0, haptics = 0;
  };
  Press PressButton(PUType type) {
    engine::AudioDevice::ClearHistory();
    engine::HapticsDevice::ResetRecord();
    Button(type)->GetButton()->Click();
    Press p;
    for (const engine::PlayRecord& r : engine::AudioDevice::History()) p.buttonSounds += r.clip == content->clips->buttonSound->name();
    p.haptics = engine::HapticsDevice::RequestCount();
    return p;
  }
  static bool PanelOpen() { return ui::UIController::IsDisplayed<PUUIPurchasePanel>(); }
  static PUUIPurchasePanel* Panel() { return ui::UIController::GetPage<PUUIPurchasePanel>(); }
  static startup::AdDummyController* Ads() {
    return startup::AdsManager::Dummy() ? startup::AdsManager::Dummy()->Controller() : nullptr;
  }
};

TEST_F(PowerUpBarTest, EachButtonShowsItsStockAndIsLockedBelowItsLevel) {
  ui::PUUIController* bar = ui::GameScreens::PowerUpBar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->UIBehaviors().size(), 4u);
  for (auto* b : bar->UIBehaviors()) EXPECT_FALSE(b->gameObject().activeSelf()) << "hidden until a level starts";
  Play(20);
  struct Case {
    PUType type;
    bool locked;
    const char* lockText;
  };
  // Required levels 12, 20, 34, 40: level 20 itself unlocks the pair.
  const Case cases[] = {{PUType::MoreMoves, false, ""}, {PUType::OnePair, false, ""},
                        {PUType::Magnet, true, "LEVEL 34"}, {PUType::Bombs, true, "LEVEL 40"}};
  for (const Case& c : cases) {
    ui::PUUIBehavior* b = Button(c.type);
    ASSERT_TRUE(b);
    SCOPED_TRACE(game::PUTypeName(c.type));
    EXPECT_TRUE(b->IsActive() && b->gameObject().activeSelf());
    EXPECT_EQ(b->IsLocked(), c.locked);
    EXPECT_EQ(Shown(b->lockStateObject), c.locked);
    EXPECT_EQ(Shown(b->defaultElementsObjects), !c.locked);
    if (c.locked) {
      EXPECT_EQ(b->lockText->text, c.lockText);
    }
    EXPECT_EQ(b->amountText->text, std::to_string(PowerUpController::Amount(c.type)));
  }
  SetStock(PUType::OnePair, 0);
  EXPECT_FALSE(Shown(Button(PUType::OnePair)->amountContainerObject));
  EXPECT_TRUE(Shown(Button(PUType::OnePair)->amountPurchaseObject)) << "the buy badge";

  // A locked button ignores presses, even with stock.
  SetStock(PUType::Magnet, 3);
  Press p = PressButton(PUType::Magnet);
  EXPECT_EQ(PowerUpController::Amount(PUType::Magnet), 3);
  EXPECT_FALSE(Button(PUType::Magnet)->Behavior()->IsBusy());
  EXPECT_EQ(p.haptics, 0);
  EXPECT_EQ(p.buttonSounds, 0);
  EXPECT_FALSE(PanelOpen());
}

// The bar by keys and controller, through the key path: 1-4 press its buttons as taps do, and the
// purchase panel a press opens takes the ring (Enter buys, Escape closes).
TEST_F(PowerUpBarTest, NumberKeysAndTheControllerPressTheBarAsTapsDo) {
  using engine::Command;
  Play(20);  // extra moves and the pair unlocked; magnets and bombs locked
  auto key = [&](Command c) {
    engine::Keys::Push(c);
    Step(2);
  };
  SetStock(PUType::MoreMoves, 2);
  const int turns = game::LevelController::TurnsLeft();
  key(Command::PowerUp1);
  EXPECT_EQ(PowerUpController::Amount(PUType::MoreMoves), 1) << "1 uses the first power-up";
  EXPECT_GT(game::LevelController::TurnsLeft(), turns);

  SetStock(PUType::Magnet, 3);
  engine::AudioDevice::ClearHistory();
  key(Command::PowerUp3);
  EXPECT_EQ(PowerUpController::Amount(PUType::Magnet), 3) << "a locked one spends nothing, as to a tap";
  EXPECT_FALSE(Button(PUType::Magnet)->Behavior()->IsBusy());
  EXPECT_FALSE(PanelOpen());
  key(Command::PowerUp4);
  EXPECT_FALSE(PanelOpen());

  // An empty stock: the press opens the panel, whose Buy takes the ring; Enter buys.
  SetStock(PUType::OnePair, 0);
  game::PUSettings* pair = Button(PUType::OnePair)->Settings();
  meta::CurrencyController::Set(meta::CurrencyType::Coins, pair->Price() + 5);
  key(Command::PowerUp2);
  ASSERT_TRUE(PanelOpen());
  for (int i = 0; i < 60 && ui::KeyCommands::FocusedButton() != Panel()->purchaseButton; ++i) Step(1);
  EXPECT_EQ(ui::KeyCommands::FocusedButton(), Panel()->purchaseButton);
  key(Command::Confirm);
  Step(30);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(PowerUpController::Amount(PUType::OnePair), pair->PurchaseAmount());
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 5);

  // Escape closes it, buying nothing.
  SetStock(PUType::OnePair, 0);
  key(Command::PowerUp2);
  ASSERT_TRUE(PanelOpen());
  key(Command::Back);
  Step(30);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(PowerUpController::Amount(PUType::OnePair), 0);
  EXPECT_TRUE(game::LevelController::IsGameplayActive());

  // The controller: X walks a ring over the bar (staying in play), Y presses the ringed button.
  key(Command::PowerUpNext);
  EXPECT_EQ(ui::KeyCommands::FocusedButton(), Button(PUType::MoreMoves)->GetButton());
  key(Command::PowerUpNext);
  EXPECT_EQ(ui::KeyCommands::FocusedButton(), Button(PUType::OnePair)->GetButton());
  key(Command::PowerUpPress);
  EXPECT_TRUE(PanelOpen()) << "Y pressed the ringed empty pair";
  key(Command::Back);
  Step(30);
  EXPECT_FALSE(PanelOpen());
}

// A stock of any length stays on its badge: a long count is set smaller, a short one as authored.
TEST_F(PowerUpBarTest, AStockOfManyDigitsStaysOnItsBadge) {
  Play(20);
  ui::PUUIBehavior* b = Button(PUType::MoreMoves);
  ASSERT_TRUE(b);
  const float badge = engine::UIRect::Of(b->amountContainerObject)->sizeOffset.x;
  for (int stock : {7, 100, 12345, 7}) {
    SCOPED_TRACE(stock);
    SetStock(PUType::MoreMoves, stock);
    Step(2);
    EXPECT_EQ(b->amountText->text, std::to_string(stock));
    EXPECT_LE(b->amountText->preferredWidth(), badge * 0.8f + 0.5f) << "within the badge";
  }
  EXPECT_FLOAT_EQ(b->amountText->fontSize, 28) << "a short count at its authored size again";
}

TEST_F(PowerUpBarTest, AUseClicksAndBuzzesAFailedPairOnlyBuzzesAndSaysWhy) {
  Play(40);
  int turns = game::LevelController::TurnsLimit();
  Press used = PressButton(PUType::MoreMoves);
  EXPECT_EQ(game::LevelController::TurnsLimit(), turns + 3);
  EXPECT_EQ(used.buttonSounds, 1);
  EXPECT_EQ(used.haptics, 1);
  EXPECT_EQ(engine::HapticsDevice::LastRequest().amplitude, core::BaseHapticWrapper::Amplitude(core::Haptic::HAPTIC_MEDIUM.Intensity));
  ui::PUUIController* bar = ui::GameScreens::PowerUpBar();
  EXPECT_TRUE(Shown(&bar->floatingTextRect->gameObject()));
  EXPECT_EQ(bar->floatingText->text, "+3 MOVES!");
  Step(1);
  EXPECT_EQ(Button(PUType::MoreMoves)->amountText->text, "1");

  // Nothing on the field can make a pair for the recipe.
  for (game::BubbleBehavior* b : game::LevelController::LevelBehavior()->GetBubbles()) {
    game::LevelController::LevelBehavior()->RemoveBubble(b);
    b->gameObject().SetActive(false);
  }
  Press failed = PressButton(PUType::OnePair);
  EXPECT_EQ(PowerUpController::Amount(PUType::OnePair), 2) << "costs nothing";
  EXPECT_EQ(failed.buttonSounds, 0);
  EXPECT_EQ(failed.haptics, 1) << "a press that fails still buzzes";
  EXPECT_EQ(bar->floatingText->text, "ONE OF THE ELEMENTS ISN'T AVAILABLE!");
  Step(120);
  EXPECT_FALSE(Shown(&bar->floatingTextRect->gameObject())) << "the message rises and goes";
}

TEST_F(PowerUpBarTest, ABusyButtonIgnoresPressesEvenWithAnEmptyStock) {
  Play(40);
  SetStock(PUType::Bombs, 1);
  PressButton(PUType::Bombs);
  Step(1);
  ASSERT_EQ(PowerUpController::Amount(PUType::Bombs), 0);
  EXPECT_TRUE(Shown(Button(PUType::Bombs)->busyStateVisualsObject));
  Press p = PressButton(PUType::Bombs);
  EXPECT_FALSE(PanelOpen()) << "busy: no purchase panel";
  EXPECT_EQ(p.buttonSounds + p.haptics, 0);
  Step(110);  // past the 2 s
  EXPECT_FALSE(Shown(Button(PUType::Bombs)->busyStateVisualsObject));
  p = PressButton(PUType::Bombs);
  EXPECT_TRUE(PanelOpen());
  EXPECT_EQ(p.buttonSounds, 1);
  EXPECT_EQ(p.haptics, 0) << "opening the panel does not buzz";
}

TEST_F(PowerUpBarTest, TheMagnetsButtonCountsDownOnItsRingAndStopsWithTheLevel) {
  Play(40);
  PressButton(PUType::Magnet);
  Step(2);
  ui::PUUIBehavior* b = Button(PUType::Magnet);
  ASSERT_TRUE(b->IsTimerActive());
  EXPECT_TRUE(Shown(b->timerObject));
  EXPECT_EQ(b->timerText->text, "15");
  Step(250);  // 5 s
  EXPECT_NEAR(b->timerBackground->fillAmount, 10.f / 15, 0.02f);
  EXPECT_EQ(b->timerText->text, "10");
  EXPECT_LT(b->iconImage->color.a, 0.5f) << "the icon dims while the ring runs";
  game::LevelController::CloseLevel();
  Step(2);
  EXPECT_FALSE(b->IsTimerActive());
  EXPECT_FALSE(Shown(b->timerObject));
  EXPECT_FLOAT_EQ(b->iconImage->color.a, 1);
}

TEST_F(PowerUpBarTest, ThePanelSellsAPackForCoinsAndStaysOpenWhenTheCoinsAreShort) {
  Play(40);
  SetStock(PUType::Bombs, 0);
  PressButton(PUType::Bombs);
  ASSERT_TRUE(PanelOpen());
  PUUIPurchasePanel* panel = Panel();
  game::PUSettings* s = Button(PUType::Bombs)->Settings();
  EXPECT_EQ(panel->Settings(), s);
  EXPECT_EQ(panel->powerUpPurchasePriceText->text, std::to_string(s->Price()));
  EXPECT_EQ(panel->powerUpPurchaseAmountText->text, "x" + std::to_string(s->PurchaseAmount()));
  EXPECT_EQ(panel->powerUpPurchaseDescriptionText->text, s->Description());
  EXPECT_TRUE(Shown(&panel->purchaseButton->gameObject()));
  EXPECT_FALSE(Shown(&panel->purchaseRVButton->gameObject()));
  EXPECT_FALSE(game::LevelController::IsGameplayActive()) << "the panel pauses the level";

  meta::CurrencyController::Set(meta::CurrencyType::Coins, s->Price() - 1);
  EXPECT_FALSE(panel->purchaseButton->IsInteractable()) << "too few coins: shown inert";
  EXPECT_FLOAT_EQ(panel->powerUpPurchasePriceText->color.a, 0.6f);
  EXPECT_FLOAT_EQ(panel->powerUpPurchaseIcon->color.a, 0.6f);
  Tap(&panel->purchaseButton->gameObject());
  Step(2);
  EXPECT_EQ(startup::SystemMessage::CurrentMessage(), ui::texts::kNotEnoughCoins) << "a tap on the dimmed price says why";
  panel->purchaseButton->Click();
  Step(30);
  EXPECT_TRUE(PanelOpen()) << "too few coins: the panel stays";
  EXPECT_EQ(PowerUpController::Amount(PUType::Bombs), 0);
  meta::CurrencyController::Set(meta::CurrencyType::Coins, s->Price() + 5);
  EXPECT_TRUE(panel->purchaseButton->IsInteractable()) << "the balance is followed while open";
  EXPECT_FLOAT_EQ(panel->powerUpPurchasePriceText->color.a, 1.f);
  panel->purchaseButton->Click();
  Step(30);
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(PowerUpController::Amount(PUType::Bombs), s->PurchaseAmount());
  EXPECT_EQ(meta::CurrencyController::Get(meta::CurrencyType::Coins), 5);
  EXPECT_TRUE(game::LevelController::IsGameplayActive());
  EXPECT_EQ(Button(PUType::Bombs)->amountText->text, std::to_string(s->PurchaseAmount()));
}

TEST_F(PowerUpBarTest, AVideoClosedEarlyGivesNothingAndAWatchedOneGivesThePack) {
  Play(40);
  SetStock(PUType::Magnet, 0);
  PressButton(PUType::Magnet);
  ASSERT_TRUE(PanelOpen());
  PUUIPurchasePanel* panel = Panel();
  ASSERT_TRUE(Shown(&panel->purchaseRVButton->gameObject())) << "the magnet is earned by video";
  EXPECT_FALSE(Shown(&panel->purchaseButton->gameObject()));
  ASSERT_TRUE(Ads());
  panel->purchaseRVButton->Click();
  ASSERT_TRUE(Ads()->IsRewardedVideoShown());
  Ads()->RewardedCloseButton()->Click();
  Step(5);
  EXPECT_EQ(PowerUpController::Amount(PUType::Magnet), 0);
  EXPECT_TRUE(PanelOpen()) << "no reward: the panel stays";
  Step(80);  // the next video loads
  panel->purchaseRVButton->Click();
  ASSERT_TRUE(Ads()->IsRewardedVideoShown());
  Ads()->GetRewardButton()->Click();
  Step(5);
  EXPECT_EQ(PowerUpController::Amount(PUType::Magnet), Button(PUType::Magnet)->Settings()->PurchaseAmount());
  EXPECT_FALSE(PanelOpen());
}

// The mend: a player who buys moves during the 2 s after the last turn plays on with them.
TEST_F(PowerUpBarTest, MovesBoughtDuringTheGameOverTimerSaveTheLevel) {
  struct Case {
    const char* name;
    int stock;
  };
  for (const Case& c : {Case{"from the stock", 1}, Case{"bought in the panel", 0}}) {
    SCOPED_TRACE(c.name);
    Play(40);
    SetStock(PUType::MoreMoves, c.stock);
    meta::CurrencyController::Set(meta::CurrencyType::Coins, 1000);
    game::LevelBehavior* field = game::LevelController::LevelBehavior();
    for (int i = game::LevelController::TurnsLeft(); i > 0; --i) field->OnBubbleLaunched.Invoke(nullptr);
    ASSERT_TRUE(game::LevelController::IsGameOverPending());
    Step(90);  // 1.5 s of the 2 s
    PressButton(PUType::MoreMoves);
    if (c.stock == 0) {
      ASSERT_TRUE(PanelOpen());
      Step(120);  // the panel pauses the level: the timer stands
      Panel()->purchaseButton->Click();
      Step(1);
    }
    EXPECT_FALSE(game::LevelController::IsGameOverPending());
    EXPECT_EQ(game::LevelController::TurnsLeft(), 3);
    Step(200);
    EXPECT_TRUE(game::LevelController::IsLevelRunning()) << "the level goes on";
    EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIGameOver>());
    game::LevelController::CloseLevel();
  }
}

// The 2 s after the last turn ran out while a merge was still under way: the loss waited for it,
// and the extra moves pressed meanwhile were refused. The level is still in play: they rescue it.
TEST_F(PowerUpBarTest, ExtraMovesRescueALossThatWaitsForAMerge) {
  Play(40);
  SetStock(PUType::MoreMoves, 1);
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  auto list = field->GetBubbles();
  ASSERT_GE(list.size(), 2u);
  list[0]->StartMergin(list[1]);  // a merge that takes its time
  list[1]->StartMergin(list[0]);
  for (int i = game::LevelController::TurnsLeft(); i > 0; --i) field->OnBubbleLaunched.Invoke(nullptr);
  Step(130);  // past the 2 s: the loss is due and waits for the merge
  ASSERT_TRUE(game::LevelController::IsLevelRunning());
  ASSERT_FALSE(game::LevelController::IsGameOverPending());
  Press p = PressButton(PUType::MoreMoves);
  EXPECT_EQ(p.buttonSounds, 1) << "taken, not refused";
  EXPECT_EQ(game::LevelController::TurnsLeft(), 3);
  EXPECT_EQ(PowerUpController::Amount(PUType::MoreMoves), 0);
  EXPECT_TRUE(game::LevelController::IsGameplayActive()) << "the level plays on";
  Step(400);
  EXPECT_TRUE(game::LevelController::IsLevelRunning());
  EXPECT_FALSE(ui::UIController::IsDisplayed<ui::UIGameOver>());
}

// While the last icon of a met recipe flew to its slot, the bar still took presses and stock.
TEST_F(PowerUpBarTest, AWonLevelsBarTakesNoPressAndCostsNothing) {
  Play(40);
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  // Deliver the whole recipe by hand, one bubble per line at a time.
  auto deliver = [&](const game::Requirement& r) {
    game::BubbleData d;
    ASSERT_TRUE(game::LevelController::CreateBubbleData(game::Requirement(r.branch, r.stageId, 0), d));
    field->CheckRequirements(field->SpawnBubble(d, {0, 3.5f, 0}, true, {0, 0}));
  };
  for (int guard = 0; guard < 20 && !game::LevelController::IsRecipeComplete(); ++guard) {
    for (const game::Requirement& r : game::LevelController::GeneralLevelTargets()->GetActiveRequirements())
      if (r.stageId >= 0) deliver(r);
    if (!game::LevelController::IsRecipeComplete()) Step(80);
  }
  ASSERT_TRUE(game::LevelController::IsRecipeComplete());
  ASSERT_TRUE(field->DeliveriesInFlight() > 0) << "the last icons are on their way";
  ASSERT_TRUE(game::LevelController::IsLevelRunning());
  const int turns = game::LevelController::TurnsLimit();
  for (PUType type : {PUType::MoreMoves, PUType::Bombs, PUType::Magnet, PUType::OnePair}) {
    SCOPED_TRACE(static_cast<int>(type));
    for (int stock : {1, 0}) {
      SetStock(type, stock);
      Press p = PressButton(type);
      EXPECT_EQ(PowerUpController::Amount(type), stock) << "nothing spent";
      EXPECT_EQ(p.buttonSounds + p.haptics, 0) << "no press taken";
      EXPECT_FALSE(PanelOpen()) << "nothing to buy for";
    }
  }
  EXPECT_EQ(game::LevelController::TurnsLimit(), turns);
  Step(150);
  EXPECT_TRUE(ui::UIController::IsDisplayed<ui::UIComplete>());
}

}  // namespace

namespace {

// The bot saves a last turn through the same button a player presses, and only while it has stock.
TEST_F(PowerUpBarTest, TheBotPressesExtraMovesOnlyWhenItsLastTurnWouldLose) {
  for (int stock : {1, 0}) {
    SCOPED_TRACE(stock);
    Play(40);
    SetStock(PUType::MoreMoves, stock);
    game::LevelBehavior* field = game::LevelController::LevelBehavior();
    for (int i = game::LevelController::TurnsLeft(); i > 0; --i) field->OnBubbleLaunched.Invoke(nullptr);
    // The bot takes over at the last turn.
    auto* bot = engine::GameObject::Create("Bot")->Add<drivers::AutoplayBot>();
    bot->pressPageButtons = false;
    bot->usePowerUps = true;
    Step(40);
    EXPECT_EQ(bot->PowerUpsUsed(), stock);
    EXPECT_EQ(PowerUpController::Amount(PUType::MoreMoves), 0);
    EXPECT_EQ(game::LevelController::TurnsLeft(), stock ? 3 : 0);
    EXPECT_FALSE(PanelOpen()) << "an empty stock is not bought";
    Step(80);
    EXPECT_EQ(game::LevelController::IsLevelRunning(), stock > 0) << "saved only by the press";
    engine::DestroyNow(&bot->gameObject());
    game::LevelController::CloseLevel();
  }
}

// The captions of neighbouring locked buttons keep apart in every language: each takes at most its
// box, and the boxes leave a clear gap (LEVEL 12 on one line came within 5 px of LEVEL 20).
TEST_F(PowerUpBarTest, LockCaptionsKeepApartInEveryLanguage) {
  Play(1);
  for (const char* language : {"en", "de", "fr", "es", "pt_BR"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(engine::Language::Use(language));
    Step(2);
    std::vector<engine::Rect> spans;
    for (PUType type : {PUType::MoreMoves, PUType::OnePair, PUType::Magnet, PUType::Bombs}) {
      ui::PUUIBehavior* b = Button(type);
      ASSERT_TRUE(b && b->IsLocked());
      engine::Text* t = b->lockText;
      engine::Rect box = engine::UIRect::Of(&t->gameObject())->ScreenBounds();
      float scale = box.w / engine::UIRect::Of(&t->gameObject())->size().x;
      float w = std::min(t->preferredWidth() * scale, box.w);  // wider than its box, it wraps
      spans.push_back({box.center().x - w / 2, box.y, w, box.h});
    }
    for (size_t i = 0; i + 1 < spans.size(); ++i)
      EXPECT_GE(spans[i + 1].x - (spans[i].x + spans[i].w), 8.f) << "between captions " << i << " and " << i + 1;
  }
  engine::Language::Use("en");
}

}  // namespace
