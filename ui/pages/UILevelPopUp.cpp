/*
 * Fills the level pop-up for one level and answers its taps. Show stores the zero-based id in the
 * page and refreshes picture, number, recipe and help line before the page is shown; the recipe
 * and the Play button later read that stored id. Closing or tapping the background only hides the
 * page, while Play also starts the level.
 */
#include "ui/pages/UILevelPopUp.h"

#include <string>

#include "engine/platform/Language.h"
#include "engine/ui/Layout.h"
#include "game/art/GameArt.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelHelp.h"
#include "game/flow/LevelController.h"
#include "game/levels/LevelData.h"
#include "ui/game/UILevelNumberText.h"
#include "engine/ui/WidgetKit.h"

namespace ui {

namespace {
// A level past the last one is drawn when it starts, so its recipe is not known here.
const game::Level* KnownLevel(int levelId) {
  // Null stands for no database or an id outside it: with 50 levels, ids 0 to 49 are found and 50
  // is not.
  const game::LevelDatabase* db = game::LevelController::Database();
  if (!db || levelId < 0 || levelId >= db->AmountOfLevels()) return nullptr;
  return db->levels[static_cast<size_t>(levelId)].get();
}
}  // namespace

void UILevelPopUp::Show(int levelId) {
  auto* page = UIController::GetPage<UILevelPopUp>();
  if (!page) return;
  const game::Level* level = KnownLevel(levelId);
  if (page->resultPreview) {
    page->resultPreview->sprite = level ? level->requirements.Recipe().ResultPreview : nullptr;
    page->resultPreview->gameObject().SetActive(page->resultPreview->sprite != nullptr);
  }
  // Must be set before FillRecipe, which looks the level up by this field.
  page->levelId_ = levelId;
  // Ids count from 0 and players from 1, so id 0 reads as level 1.
  if (page->levelText) page->levelText->text = engine::Format(engine::Tr(UILevelNumberText::LEVEL_LABEL), levelId + 1);
  page->FillRecipe();
  if (page->helpText) {
    // With no hand due the text is emptied and hidden, so a line from an earlier Show can't
    // linger.
    std::optional<game::LevelHelp::Hand> hand = game::LevelHelp::Due(levelId);
    page->helpText->text = hand ? game::LevelHelp::Line(*hand) : "";
    page->helpText->gameObject().SetActive(hand.has_value());
  }
  UIController::ShowPage(page);
}

// Rebuilds from nothing on each call. The clearing loop ends only because DestroyNow takes the
// child out at once; a deferred destroy would spin forever.
void UILevelPopUp::FillRecipe() {
  if (!recipeLines) return;
  while (recipeLines->childCount() > 0) engine::DestroyNow(recipeLines->GetChild(recipeLines->childCount() - 1));
  const game::Level* level = KnownLevel(levelId_);
  if (!level) {
    Label(recipeLines, "?", 80);
    return;
  }
  const game::LevelDatabase* db = game::LevelController::Database();
  for (const game::Requirement& line : level->requirements.Recipe().Ingridients) {
    auto* slot = engine::GameObject::Create("Line", recipeLines);
    // The item as it comes on the field: its icon on a bubble of its family's colour.
    auto* body = Panel("Bubble", slot, engine::Color::White(), false);
    body->Get<engine::Image>()->sprite = engine::Sprite::Whole(game::GameArt::BubbleBody());
    body->Get<engine::Image>()->preserveAspect = true;
    body->Get<engine::Image>()->hitTarget = false;
    // Without a family the bubble keeps its white.
    if (const game::EvolutionBranch* family = db ? db->GetBranch(line.branch) : nullptr)
      body->Get<engine::Image>()->color = family->backgroundColor;
    // The 40 leaves room for the amount label, 40 high, at the slot's foot.
    engine::UIRect::Of(body)->Stretch(4, 40, 4, 0);
    auto* icon = Panel("Icon", body, engine::Color::White(), false);
    icon->Get<engine::Image>()->sprite = game::GameArt::StageIcon(line.branch, line.stageId);
    icon->Get<engine::Image>()->preserveAspect = true;
    icon->Get<engine::Image>()->hitTarget = false;
    engine::UIRect::Of(icon)->Stretch(6, 6, 6, 6);
    auto* amount = Label(slot, "x" + std::to_string(line.amount), 36);
    Place(&amount->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40});
  }
}

// The buttons that call these play the button sound themselves.
void UILevelPopUp::PlayButton() {
  // Copied first, so nothing is read from the page once it is told to hide.
  const int level = levelId_;
  UIController::HidePage(this);
  game::GameController::OnLevelStart(level);
}

void UILevelPopUp::CloseButton() {
  UIController::HidePage(this);
}

void UILevelPopUp::OnBackgroundClicked() { UIController::HidePage(this); }

}  // namespace ui
