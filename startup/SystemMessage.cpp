/*
 * Shows short floating messages and a loading panel that blocks input, both on one canvas kept
 * across scenes. Build makes the objects, but Init must run before the other calls have any effect
 * on screen, since they reach the instance through floatingMessage_. A message waits in a delayed
 * call, then fades out and is hidden. The loading panel takes precedence: it removes a visible
 * message and turns new ones away until it is hidden.
 */
#include "startup/SystemMessage.h"

#include <cairo.h>

#include "core/tween/Tween.h"
#include "core/tween/UITweenCases.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/render/Painter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/KeyCapture.h"
#include "engine/ui/WidgetInput.h"
#include "engine/ui/WidgetKit.h"

namespace startup {

using engine::Color;
using engine::GameObject;

namespace {
// Draws a faint full ring with a brighter arc of 2.77 radians, about 159 degrees, over it; without
// the arc the turning would not show. The stroke reaches 36 + 6 = 42 from the centre, inside the
// 48 available.
std::shared_ptr<engine::Sprite> SpinnerSprite() {
  auto tex = engine::Paint(96, 96, "system spinner", [](cairo_t* cr) {
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_arc(cr, 48, 48, 36, 0, 6.2832);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 0.9, 0.6, 1);
    cairo_arc(cr, 48, 48, 36, -1.57, 1.2);
    cairo_stroke(cr);
  });
  return engine::Sprite::Whole(tex);
}
}  // namespace

SystemMessage* SystemMessage::Build() {
  auto* root = GameObject::Create("[SYSTEM MESSAGE]");
  engine::UIRect::Of(root)->Stretch();
  auto* canvas = root->Add<engine::Canvas>();
  canvas->sortingOrder = 1000;  // over every page and the ad screens
  root->Add<engine::CanvasFit>();
  root->Add<engine::HitReceiver>();
  engine::Runtime::Get().scenes().KeepAcrossScenes(root);
  auto* sm = root->Add<SystemMessage>();

  auto* panel = engine::Panel("Message Panel", root, Color::FromRGBA8(26, 20, 44, 235));
  engine::Place(panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {900, 150}, {0, -260});
  sm->messagePanelRect = engine::UIRect::Of(panel);
  // The panel's background takes no taps; Init makes the text the target instead.
  panel->Get<engine::Image>()->hitTarget = false;
  sm->messageText = engine::Label(panel, "", 48);
  sm->messageText->wrap = true;
  engine::UIRect::Of(&sm->messageText->gameObject())->Stretch(30, 10, 30, 10);

  auto* loading = engine::Panel("Loading Panel", root, Color{0, 0, 0, 0.6f}, false);
  engine::UIRect::Of(loading)->Stretch();  // blocks every tap while up
  loading->Add<engine::KeyCapture>();     // and every key
  sm->loadingPanelObject = loading;
  auto* icon = engine::Panel("Loading Icon", loading, Color::White(), false);
  icon->Get<engine::Image>()->sprite = SpinnerSprite();
  icon->Get<engine::Image>()->hitTarget = false;
  engine::Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160}, {0, 60});
  sm->loadingIconRect = engine::UIRect::Of(icon);
  auto* status = GameObject::Create("Loading Status", loading);
  engine::Place(status, {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {-80, 100}, {0, -60});
  sm->loadingStatusText = status->Add<engine::Text>();
  sm->loadingStatusText->fontSize = 48;
  sm->loadingStatusText->text = engine::Tr("Loading..");
  return sm;
}

void SystemMessage::Init() {
  // The first instance to get here stays the active one. The return also keeps a repeated Init
  // from adding the tap callback twice.
  if (floatingMessage_) return;
  floatingMessage_ = this;
  if (messagePanelRect) {
    GameObject* panel = &messagePanelRect->gameObject();
    auto* g = panel->Get<engine::WidgetGroup>();
    messagePanelFader_ = g ? g : panel->Add<engine::WidgetGroup>();
  }
  if (messageText) {
    messageText->hitTarget = true;
    auto* taps = messageText->gameObject().Add<engine::PointerCallbacks>();
    engine::Handle<SystemMessage> self(this);
    taps->Add(engine::PointerEventKind::PointerClick, [self](const engine::WidgetEvent&) {
      if (!self) return;
      // Ends the waiting delay or a fade already running, so that it cannot act on the panel after
      // this quicker fade has begun.
      self->StopAnimation();
      self->FadeOut(0.3f);
    });
  }
  // Build leaves both panels active, so they are hidden here.
  if (loadingPanelObject) loadingPanelObject->SetActive(false);
  if (messagePanelRect) messagePanelRect->gameObject().SetActive(false);
}

void SystemMessage::OnDestroy() {
  StopAnimation();
  // Another instance being destroyed must not unregister the active one.
  if (floatingMessage_ == this) floatingMessage_ = nullptr;
}

void SystemMessage::StopAnimation() {
  // The delay and the fade share this one field, so a single call ends whichever is in progress.
  core::TweenExtensions::KillActive(animationTweenCase_);
  animationTweenCase_.reset();
}

void SystemMessage::FadeOut(float duration) {
  engine::WidgetGroup* g = messagePanelFader_.Get();
  engine::Handle<SystemMessage> self(this);
  auto hide = [self] {
    if (self && self->messagePanelRect) self->messagePanelRect->gameObject().SetActive(false);
  };
  // With no group to fade, the panel is hidden at once; the same happens below when no tween is
  // made. Otherwise the message would stay up.
  if (!g) {
    hide();
    return;
  }
  animationTweenCase_ = core::DOFade(g, 0, duration, 0, true);
  if (!animationTweenCase_) {
    hide();
    return;
  }
  animationTweenCase_->SetEasing(core::Ease::Type::CircOut);
  animationTweenCase_->OnComplete(hide);
}

void SystemMessage::ShowMessage(const std::string& message, float duration) {
  SystemMessage* sm = floatingMessage_;
  // Before Init the text goes to the log, so it is not lost.
  if (!sm) {
    engine::Log::Info("[System Message]: " + message);
    engine::Log::Error("[System Message]: ShowMessage() method has called, but module isn't initialized!");
    return;
  }
  if (sm->isLoadingActive_) return;  // the loading panel has the screen
  // Without this, the delay of an earlier message would fade the new one out too soon.
  sm->StopAnimation();
  if (sm->messageText) sm->messageText->text = message;
  if (sm->messagePanelRect) sm->messagePanelRect->gameObject().SetActive(true);
  // An earlier fade may have left the alpha anywhere down to 0, which would keep the new message
  // invisible.
  if (auto* g = sm->messagePanelFader_.Get()) g->alpha = 1;
  engine::Handle<SystemMessage> self(sm);
  // The duration covers only the full display: with 2 seconds, the fade starts at 2 and the panel
  // is hidden at about 2.5.
  sm->animationTweenCase_ = core::Tween::DelayedCall(duration, [self] {
    if (self) self->FadeOut(0.5f);
  }, true);
}

void SystemMessage::ShowLoadingPanel() {
  SystemMessage* sm = floatingMessage_;
  if (!sm || sm->isLoadingActive_) return;
  // The message is dropped, not paused; it does not come back when the loading panel goes.
  sm->StopAnimation();
  if (sm->messagePanelRect) sm->messagePanelRect->gameObject().SetActive(false);
  sm->isLoadingActive_ = true;
  if (sm->loadingPanelObject) sm->loadingPanelObject->SetActive(true);
}

void SystemMessage::ChangeLoadingMessage(const std::string& message) {
  SystemMessage* sm = floatingMessage_;
  // Works whether or not the panel is up, so the text can be set before showing it. Hiding does
  // not reset it, and the next loading panel starts with the last text.
  if (sm && sm->loadingStatusText) sm->loadingStatusText->text = message;
}

void SystemMessage::HideLoadingPanel() {
  SystemMessage* sm = floatingMessage_;
  if (!sm) return;
  sm->isLoadingActive_ = false;
  if (sm->loadingPanelObject) sm->loadingPanelObject->SetActive(false);
}

bool SystemMessage::IsMessageVisible() {
  SystemMessage* sm = floatingMessage_;
  // Goes by the panel being active, so a message that is still fading out counts as visible.
  return sm && sm->messagePanelRect && sm->messagePanelRect->gameObject().activeSelf();
}

std::string SystemMessage::CurrentMessage() {
  SystemMessage* sm = floatingMessage_;
  // The text is not cleared on hiding, so this gives the last message even when none is visible.
  return sm && sm->messageText ? sm->messageText->text : std::string();
}

void SystemMessage::Update() {
  if (!isLoadingActive_ || !loadingIconRect) return;
  engine::Transform& t = loadingIconRect->gameObject().transform();
  engine::Vec3 e = t.localEulerAngles();
  // Unscaled time keeps the icon turning while the game is paused.
  t.SetLocalEulerAngles({e.x, e.y, e.z + ICON_SPEED * engine::Time::unscaledDeltaTime()});
}

}  // namespace startup
