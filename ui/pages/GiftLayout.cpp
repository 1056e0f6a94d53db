#include <cairo.h>

#include "engine/render/Painter.h"
#include "engine/scene/StaticState.h"
#include "engine/ui/WidgetKit.h"
#include "engine/platform/Language.h"
#include "meta/rewards/MenuGift.h"
#include "meta/rewards/RewardsHolder.h"
#include "ui/pages/PageLayouts.h"

using namespace engine;

namespace ui {

namespace {
// A wrapped box with a ribbon and a bow, drawn once.
std::shared_ptr<Sprite> GiftSprite() {
  static std::shared_ptr<Sprite> gift;
  static const bool reset [[maybe_unused]] = StaticState::Register([] { gift.reset(); });
  if (gift) return gift;
  gift = Sprite::Whole(Paint(128, 128, "gift", [](cairo_t* cr) {
    auto rect = [&](double x, double y, double w, double h, double r, double g, double b) {
      cairo_rectangle(cr, x, y, w, h);
      cairo_set_source_rgb(cr, r, g, b);
      cairo_fill(cr);
    };
    rect(18, 58, 92, 62, 0.91, 0.40, 0.48);  // the box
    rect(10, 40, 108, 24, 0.98, 0.50, 0.58);  // its lid
    rect(56, 40, 16, 80, 1.0, 0.84, 0.30);    // the ribbon down
    for (int side : {-1, 1}) {  // the bow's two loops
      cairo_save(cr);
      cairo_translate(cr, 64 + side * 18, 28);
      cairo_scale(cr, 1.6, 1);
      cairo_arc(cr, 0, 0, 11, 0, 6.2832);
      cairo_restore(cr);
      cairo_set_line_width(cr, 7);
      cairo_set_source_rgb(cr, 1.0, 0.84, 0.30);
      cairo_stroke(cr);
    }
    cairo_arc(cr, 64, 34, 7, 0, 6.2832);
    cairo_fill(cr);
  }));
  return gift;
}
}  // namespace

meta::TimerRewardsHolder* BuildMenuGift(GameObject* parent, Vec2 topRight) {
  // A card like the menu's other marks: the box above a band that reads FREE or the time left.
  // The whole card is the button; the holder widens it with its text.
  auto* card = Panel("Menu Gift", parent, Color::FromRGBA8(60, 50, 96, 230));
  Place(card, {1, 1}, {1, 1}, {1, 1}, {280, 220}, topRight);
  auto* button = card->Add<Button>();
  auto* box = Panel("Gift Box", card, Color::White(), false);
  box->Get<Image>()->sprite = GiftSprite();
  Place(box, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {124, 124}, {0, -6});
  auto* band = Panel("Band", card, Color::FromRGBA8(120, 210, 110));
  UIRect::Of(band)->anchorMin = {0, 0};
  UIRect::Of(band)->anchorMax = {1, 0};
  UIRect::Of(band)->pivot = {0.5f, 0};
  UIRect::Of(band)->sizeOffset = {-16, 78};
  UIRect::Of(band)->anchoredPosition = {0, 8};
  auto* text = Label(band, Tr(meta::TimerRewardsHolder::DEFAULT_BUTTON_TEXT), 44);
  text->color = Color::FromRGBA8(28, 20, 44);
  Place(&text->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {270, 78});
  auto* holder = card->Add<meta::TimerRewardsHolder>();
  holder->saveID = meta::MenuGiftSettings::SAVE_ID;
  holder->button = button;
  holder->timerText = text;
  return holder;
}

}  // namespace ui
