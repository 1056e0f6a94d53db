/*
 * Turns the moments the game reports into calls on the pages, the map, the tutorial and the
 * power-up bar. Hold finds the map and the tutorial on this object's own GameObject, PowerUpsReady
 * takes the bar from the UIGame page, and all three are kept as handles. Each use tests its handle
 * first, so a piece that is absent or destroyed just skips its share of the work. The static
 * accessors reach the same handles through instance_.
 */
#include "ui/GameScreens.h"

#include <typeinfo>

#include "core/util/TypeName.h"
#include "engine/platform/Log.h"
#include "game/flow/GameController.h"
#include "game/playfield/RequirementBehavior.h"
#include "ui/UIController.h"
#include "ui/game/FlyingObjects.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapLevelBehavior.h"
#include "ui/pages/GamePages.h"
#include "ui/pages/UILevelQuitPopUp.h"
#include "ui/powerups/PUUIController.h"
#include "ui/settings/SettingsPages.h"
#include "ui/tutorial/FirstLevelTutorial.h"
#include "ui/tutorial/TutorialController.h"

namespace ui {

namespace {
// A missing component is logged and leaves the handle empty; start-up goes on without it.
template <class T>
void Cache(engine::GameObject& holder, engine::Handle<T>& component) {
  component = holder.Get<T>();
  if (!component) engine::Log::Error("Scripts Holder doesn't have " + core::TypeName(typeid(T)) + " script added to it");
}
}  // namespace

MapBehavior* GameScreens::Map() {
  GameScreens* s = instance_.Get();
  return s ? s->map_.Get() : nullptr;
}
TutorialController* GameScreens::Tutorial() {
  GameScreens* s = instance_.Get();
  return s ? s->tutorial_.Get() : nullptr;
}
// Null until PowerUpsReady has run, since Hold does not look for the bar.
PUUIController* GameScreens::PowerUpBar() {
  GameScreens* s = instance_.Get();
  return s ? s->bar_.Get() : nullptr;
}

// Whichever of this and the game controller wakes first.
void GameScreens::Hold() {
  // Awake and BeforeControllersInit both come here. The flag makes the later call do nothing, so
  // the lookups run, and a missing script is logged, only once.
  if (held_) return;
  held_ = true;
  instance_ = this;
  Cache(gameObject(), tutorial_);
  Cache(gameObject(), map_);
}

void GameScreens::Awake() { Hold(); }

void GameScreens::OnDestroy() {
  MapLevelAbstractBehavior::OnLevelClicked().Unsubscribe(mapSubscription_);
  // Reset only while the handle points here: if another GameScreens has taken instance_ since,
  // destroying this one must leave that one reachable.
  if (instance_ == this) instance_.Reset();
}

void GameScreens::BeforeControllersInit() {
  Hold();
  if (pages) pages->Init();
}

// The tutorial is set up before the pages run InitPages. A null pages, its default, skips the page
// half here and in BeforeControllersInit.
void GameScreens::AfterControllersInit() {
  if (auto* t = tutorial_.Get()) t->Init();
  if (pages) pages->InitPages();
}

void GameScreens::GameStarted() {
  UIController::ShowPage<UIMainMenu>();
  // Meant to run once per object: mapSubscription_ holds a single id, the one OnDestroy gives
  // back.
  mapSubscription_ = MapLevelAbstractBehavior::OnLevelClicked().Subscribe(game::GameController::OnLevelClickedCallback);
  if (auto* m = map_.Get()) m->Show();
}

// Only opens the level's pop-up on the menu; the switch to the level page is made in LevelOpened.
void GameScreens::LevelChosen(int levelIndex) {
  if (auto* menu = UIController::GetPage<UIMainMenu>()) menu->ShowLevelPopup(levelIndex);
}

void GameScreens::LevelOpened() {
  if (auto* m = map_.Get()) m->Hide();
  UIController::HidePage<UIMainMenu>();
  UIController::ShowPage<UIGame>();
}

void GameScreens::LevelStarted(int levelIndex) {
  // After LevelOpened the page is already up and is not shown again; a start that comes without it
  // shows the page here.
  if (!UIController::IsDisplayed<UIGame>()) UIController::ShowPage<UIGame>();
  if (auto* hud = UIController::GetPage<UIGame>()) hud->OnLevelStarted(levelIndex);
}

void GameScreens::FirstLevelSpawned() {
  // One tutorial object for every start: the registry answers with the first it holds.
  ITutorial* tutorial = TutorialController::GetTutorial(TutorialID::FirstLevel);
  if (!tutorial) tutorial = FirstLevelTutorial::Create().get();
  TutorialController::ActivateTutorial(tutorial);
  // Activation happens on every call, but a tutorial that is already finished is not started
  // again.
  if (!tutorial->IsFinished()) tutorial->StartTutorial();
}

void GameScreens::LevelCleared() {
  // A tutorial that was never created or is not active is left alone.
  if (ITutorial* tutorial = TutorialController::GetTutorial(TutorialID::FirstLevel); tutorial && tutorial->IsActive())
    tutorial->Unload();
}

// The end page comes alone. An end waits for the level's pop-ups to close, except a win settled
// as the game is left: the settings and the quit question go with the level then.
void GameScreens::LevelEnding() {
  // An open quit question is answered with no, so it cannot remain over the end page.
  if (auto* quit = UIController::GetPage<UILevelQuitPopUp>(); quit && quit->IsOpened()) UILevelQuitPopUp::Answer(false);
  // HasPage is asked first, so IsDisplayed and HidePage run only for a registered settings page.
  if (UIController::HasPage<UIGameSettings>() && UIController::IsDisplayed<UIGameSettings>())
    UIController::HidePage<UIGameSettings>();
}

void GameScreens::LevelWon() {
  UIController::HidePage<UIGame>();
  UIController::ShowPage<UIComplete>();
}

void GameScreens::WinSettled() {
  if (auto* page = UIController::GetPage<UIComplete>()) page->PayOwed();
}

void GameScreens::LevelLost() {
  UIController::HidePage<UIGame>();
  UIController::ShowPage<UIGameOver>();
}

void GameScreens::LevelRetried() {
  UIController::HidePage<UIGameOver>();
  UIController::ShowPage<UIGame>();
}

// Undoes LevelOpened: map back, level page off, menu on. It does not hide UIComplete or
// UIGameOver.
void GameScreens::LevelClosed() {
  if (auto* m = map_.Get()) m->Show();
  UIController::HidePage<UIGame>();
  UIController::ShowPage<UIMainMenu>();
}

bool GameScreens::PopupOpened() const { return UIController::IsPopupOpened(); }
bool GameScreens::PopupOnScreen() const { return UIController::IsPopupOnScreen(); }

namespace {
// Asks for the controller and for the page's registration before GetPage, so the recipe calls
// below get null instead of relying on pages being set up.
UIGame* LevelPage() {
  return UIController::Instance() && UIController::HasPage<UIGame>() ? UIController::GetPage<UIGame>() : nullptr;
}
}  // namespace

engine::GameObject* GameScreens::RecipeSlotsParent() {
  UIGame* hud = LevelPage();
  return hud && hud->requirementsParent ? &hud->requirementsParent->gameObject() : nullptr;
}

void GameScreens::ShowRecipeResult(std::shared_ptr<engine::Sprite> preview) {
  if (UIGame* hud = LevelPage(); hud && hud->requirementsResultImage) hud->requirementsResultImage->sprite = std::move(preview);
}

void GameScreens::FlyToRecipe(engine::Vec3 from, std::shared_ptr<engine::Sprite> icon, game::RequirementBehavior* slot,
                              std::function<void()> arrived) {
  if (auto* flying = FlyingObjects::Instance()) flying->Activate(from, std::move(icon), slot, std::move(arrived));
  else if (arrived) arrived();
}

void GameScreens::ClearFlights() {
  if (auto* flying = FlyingObjects::Instance()) flying->Clear();
}

void GameScreens::PowerUpsReady(game::PowerUpController* controller) {
  UIGame* hud = UIController::GetPage<UIGame>();
  // Assigned on each call, so a missing level page also clears a bar kept from before.
  bar_ = hud ? hud->powerUpsUIController : nullptr;
  if (auto* bar = bar_.Get()) bar->Init(controller);
}

// Like the four calls below, does nothing until PowerUpsReady has found a bar.
void GameScreens::PowerUpsLevelLoaded(int levelNumber) {
  if (auto* bar = bar_.Get()) bar->OnLevelLoaded(levelNumber);
}
void GameScreens::PowerUpUsed(game::PUBehavior* behavior) {
  if (auto* bar = bar_.Get()) bar->OnPowerUpUsed(behavior);
}
void GameScreens::PowerUpUnselected() {
  if (auto* bar = bar_.Get()) bar->OnPowerUpUnselected();
}
void GameScreens::PowerUpStockChanged() {
  if (auto* bar = bar_.Get()) bar->RedrawPanels();
}
void GameScreens::PowerUpText(const std::string& text) {
  if (auto* bar = bar_.Get()) bar->SpawnFloatingText(text);
}

}  // namespace ui
