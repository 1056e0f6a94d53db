// The widget demo: nested anchored panels, a grid of buttons, a text with an inline coin,
// a half-transparent group and two fills, over the engine demo scene.
#include <cmath>
#include <string>

#include "app/Demo.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetKit.h"
#include "ui/IconSprites.h"

using namespace engine;

namespace app {

namespace {

// Without a sprite the panel stays a plain colour. With one, its image is switched to Sliced, so a
// caller that wants another image type has to set it after this call.
GameObject* Box(const std::string& name, GameObject* parent, Color color, std::shared_ptr<Sprite> sprite = nullptr) {
  GameObject* o = engine::Panel(name, parent, color, false);
  if (sprite) {
    auto* img = o->Get<Image>();
    img->sprite = std::move(sprite);
    img->type = Image::Type::Sliced;
  }
  return o;
}

// Keeps the demo alive: fills sweep, and each button tap adds coins.
class DemoPageDriver : public Component {
 public:
  // The three pointers are used without a check, so BuildDemoPage has to fill them before the
  // first Update or tap. The objects they point to belong to the same card as the driver.
  Image* bar = nullptr;
  Image* dial = nullptr;
  Text* coins = nullptr;
  // Must match the number written in the header's label, because the text is not rebuilt until the
  // first tap.
  int amount = 1250;
  void AddCoins(int n) {
    amount += n;
    coins->text = std::to_string(amount) + " <sprite name=Coins>";
  }

 protected:
  void Update() override {
    float t = Time::time();
    // The sine is shifted and halved to stay within 0 to 1, so the bar sweeps back and forth.
    bar->fillAmount = 0.5f + 0.5f * std::sin(t * 1.3f);
    // The dial fills once in 4 units of time and then jumps back to empty: t = 5 gives 1.25, of
    // which 0.25 remains.
    dial->fillAmount = std::fmod(t * 0.25f, 1.f);
  }
};

}  // namespace

void BuildDemoPage() {
  auto rounded = engine::RoundedSprite();
  ui::RegisterTextSprites();

  auto* canvasObj = GameObject::Create("Canvas");
  canvasObj->Add<Canvas>()->sortingOrder = 0;
  canvasObj->Add<CanvasFit>();
  canvasObj->Add<HitReceiver>();

  // The top card, stretched across with margins.
  auto* card = Box("Card", canvasObj, Color::FromRGBA8(24, 18, 40, 235), rounded);
  auto* cr = UIRect::Of(card);
  cr->anchorMin = {0, 1};
  cr->anchorMax = {1, 1};
  cr->pivot = {0.5f, 1};
  // The anchors span the full width, so -40 makes the card 40 narrower than the canvas, 20 on each
  // side with the centred pivot. The vertical anchors coincide, so 440 is the height itself.
  cr->sizeOffset = {-40, 440};
  cr->anchoredPosition = {0, -20};

  auto* header = GameObject::Create("Header", card);
  auto* hr = UIRect::Of(header);
  hr->anchorMin = {0, 1};
  hr->anchorMax = {1, 1};
  hr->pivot = {0.5f, 1};
  hr->sizeOffset = {-60, 80};
  hr->anchoredPosition = {0, -16};
  engine::Label(header, "Widgets", 48, TextAlign::Left)->color = Color::FromRGBA8(255, 230, 150);
  auto* coinText = engine::Label(header, "1250 <sprite name=Coins>", 48, TextAlign::Right);

  // A grid of buttons in the left half.
  auto* grid = GameObject::Create("Grid", card);
  auto* gr = UIRect::Of(grid);
  gr->anchorMin = {0, 0};
  gr->anchorMax = {0.55f, 1};
  // The 120 below clears the fill bar and the dial, whose top is at 14 + 90 = 104. The 110 above
  // clears the header, which ends at 16 + 80 = 96.
  gr->SetOffsetMin({30, 120});
  gr->SetOffsetMax({0, -110});
  auto* layout = grid->Add<GridLayout>();
  layout->cellSize = {170, 86};
  layout->spacing = {14, 14};
  layout->childAlignment = BoxAlign::MiddleCenter;
  auto* driverObj = GameObject::Create("Driver", card);
  auto* driver = driverObj->Add<DemoPageDriver>();
  driver->coins = coinText;
  const Color tints[] = {Color::FromRGBA8(120, 200, 90), Color::FromRGBA8(90, 160, 255), Color::FromRGBA8(255, 120, 160),
                         Color::FromRGBA8(255, 190, 70), Color::FromRGBA8(170, 120, 255), Color::FromRGBA8(80, 210, 200)};
  // The count has to match the six tints.
  for (int i = 0; i < 6; ++i) {
    auto* b = Box("Button", grid, tints[i], rounded);
    auto* button = b->Add<Button>();
    int worth = (i + 1) * 5;
    // Captures by value, so each button keeps its own worth, from 5 for the first up to 25 for the
    // fifth. The driver is held as a bare pointer and must outlive the buttons.
    button->AddListener([driver, worth] { driver->AddCoins(worth); });
    // The sixth button gets a listener like the others but is set non-interactable, to show the
    // disabled look.
    button->interactable = i != 5;
    engine::Label(b, i == 5 ? "off" : "+" + std::to_string(worth), 40)->color = Color::FromRGBA8(20, 16, 32);
  }

  // A half-transparent group holding a nested panel on the right.
  auto* group = Box("Group", card, Color::FromRGBA8(255, 255, 255, 40), rounded);
  auto* grr = UIRect::Of(group);
  grr->anchorMin = {0.58f, 0};
  grr->anchorMax = {1, 1};
  grr->SetOffsetMin({0, 120});
  grr->SetOffsetMax({-30, -110});
  group->Add<WidgetGroup>()->alpha = 0.55f;
  auto* inner = Box("Inner", group, Color::FromRGBA8(90, 160, 255), rounded);
  UIRect::Of(inner)->Stretch(20, 20, 20, 20);
  engine::Label(inner, "group at 55%", 36);

  // A horizontal fill and a radial dial along the bottom.
  auto* track = Box("Track", card, Color::FromRGBA8(60, 50, 90), rounded);
  auto* tr = UIRect::Of(track);
  tr->anchorMin = {0, 0};
  tr->anchorMax = {1, 0};
  tr->pivot = {0.5f, 0};
  tr->SetOffsetMin({30, 34});
  // Stops 150 short of the right edge to leave room for the dial, which takes up the strip from 34
  // to 124.
  tr->SetOffsetMax({-150, 84});
  auto* fillObj = Box("Fill", track, Color::FromRGBA8(120, 220, 120));
  // The inset of 6 on each side lets the track show as a border around the fill.
  UIRect::Of(fillObj)->Stretch(6, 6, 6, 6);
  auto* fill = fillObj->Get<Image>();
  fill->type = Image::Type::Filled;
  driver->bar = fill;

  auto* dialObj = Box("Dial", card, Color::FromRGBA8(255, 190, 70), ui::CoinSprite());
  auto* dial = dialObj->Get<Image>();
  // Replaces the Sliced type that Box set because a sprite was passed; the driver's fillAmount is
  // meant for the Filled type.
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = 2;
  auto* dr = UIRect::Of(dialObj);
  dr->anchorMin = dr->anchorMax = {1, 0};
  dr->pivot = {1, 0};
  dr->sizeOffset = {90, 90};
  dr->anchoredPosition = {-34, 14};
  driver->dial = dial;
}

}  // namespace app

namespace app {

// Stands on its own canvas and registers the text sprites itself, so it does not depend on
// BuildDemoPage. No driver is attached and no label is handed out, so the level, moves and coins
// shown are fixed sample texts.
void BuildFieldHud() {
  auto rounded = engine::RoundedSprite();
  ui::RegisterTextSprites();
  auto* canvasObj = GameObject::Create("Canvas");
  canvasObj->Add<Canvas>();
  canvasObj->Add<CanvasFit>();
  canvasObj->Add<HitReceiver>();
  auto* bar = Box("Top Bar", canvasObj, Color::FromRGBA8(24, 18, 40, 220), rounded);
  auto* r = UIRect::Of(bar);
  r->anchorMin = {0, 1};
  r->anchorMax = {1, 1};
  r->pivot = {0.5f, 1};
  r->sizeOffset = {-40, 120};
  r->anchoredPosition = {0, -14};
  auto* level = engine::Label(bar, "LEVEL 1", 50, TextAlign::Left);
  // The inset of 36 is on the side the text is aligned to, which keeps it off the bar's rounded
  // end; the coins label does the same on the right.
  UIRect::Of(&level->gameObject())->Stretch(36, 0, 0, 0);
  level->color = Color::FromRGBA8(255, 230, 150);
  engine::Label(bar, "12 moves", 44);
  auto* coins = engine::Label(bar, "1250 <sprite name=Coins>", 48, TextAlign::Right);
  UIRect::Of(&coins->gameObject())->Stretch(0, 0, 36, 0);
}

}  // namespace app
