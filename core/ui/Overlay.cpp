/*
 * Runs the transition curtain: the static Overlay calls find the current instance's panel, switch
 * its canvas on, and let the panel animate itself in or out. Whether a panel is up is judged by
 * its canvas being enabled, so the canvas goes on before the show animation and off only after the
 * hide animation ends. Each panel keeps one running tween, and a new animation replaces it.
 * Animations use unscaled time.
 */
#include "core/ui/Overlay.h"

#include "core/tween/TweenCases.h"
#include "core/tween/UITweenCases.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace core {

using engine::Color;
using engine::GameObject;

// BaseOverlayPanel

engine::Canvas* BaseOverlayPanel::PanelCanvas() { return gameObject().GetInAncestry<engine::Canvas>(); }

// A panel with no canvas above it counts as inactive.
bool BaseOverlayPanel::IsActive() const {
  auto* c = gameObject().GetInAncestry<engine::Canvas>();
  return c && c->enabled();
}

void BaseOverlayPanel::SetState(bool state) {
  // Switches the canvas found in the ancestry, so anything else drawn on that canvas appears and
  // disappears with the panel.
  if (auto* c = PanelCanvas()) c->SetEnabled(state);
}

void BaseOverlayPanel::Run(TweenHandle fade, Ease::Type easing, SimpleCallback onCompleted) {
  // Must precede the assignment: Clear kills whatever tweenCase_ holds, which would otherwise be
  // the new fade.
  Clear();
  tweenCase_ = std::move(fade);
  if (!tweenCase_) {  // nothing to fade: done at once
    if (onCompleted) onCompleted();
    return;
  }
  tweenCase_->SetEasing(easing);
  if (onCompleted) tweenCase_->OnComplete(std::move(onCompleted));
}

void BaseOverlayPanel::SetLoadingState(bool state) {
  if (GameObject* o = loadingObject.Get()) o->SetActive(state);
}

// DummyOverlayPanel

void DummyOverlayPanel::Init() {
  auto* o = GameObject::Create("Overlay Image", &gameObject());
  engine::UIRect::Of(o)->Stretch();
  auto* img = o->Add<engine::Image>();
  // Starts transparent, so the first fade begins from nothing.
  img->color = Color::Black().WithAlpha(0);
  img->hitTarget = true;
  image_ = img;
}

void DummyOverlayPanel::Show(float duration, SimpleCallback onCompleted) {
  // The fade starts from the alpha the image has now, so a Show that interrupts a Hide carries on
  // without a jump.
  Run(DOFade(image_.Get(), 1, duration, 0, true), Ease::Type::Linear, std::move(onCompleted));
}

void DummyOverlayPanel::Hide(float duration, SimpleCallback onCompleted) {
  Run(DOFade(image_.Get(), 0, duration, 0, true), Ease::Type::Linear, std::move(onCompleted));
}

// FadeOverlayPanel

void FadeOverlayPanel::Init() {
  auto* g = gameObject().Get<engine::WidgetGroup>();
  // A group already on the object is reused, keeping its other settings.
  if (!g) g = gameObject().Add<engine::WidgetGroup>();
  g->alpha = 0;
  group_ = g;
}

void FadeOverlayPanel::Show(float duration, SimpleCallback onCompleted) {
  Run(DOFade(group_.Get(), 1, duration, 0, true), showEasingType, std::move(onCompleted));
}

void FadeOverlayPanel::Hide(float duration, SimpleCallback onCompleted) {
  Run(DOFade(group_.Get(), 0, duration, 0, true), hideEasingType, std::move(onCompleted));
}

// SwapOverlayPanel

void SwapOverlayPanel::Init() {
  if (!image) {
    auto* o = GameObject::Create("Swap Image", &gameObject());
    image = o->Add<engine::Image>();
  }
  // The opaque band of the gradient must cover the screen; the fringes hang over.
  float first = -1, last = -1;
  // Finds the first and last fully opaque keys. They mark the ends of the band only if the keys
  // are in time order.
  for (auto& k : gradient.keys)
    if (k.color.a >= 1) {
      if (first < 0) first = k.time;
      last = k.time;
    }
  // Opaque keys at 0.5 and 1 give a span of 0.5. With fewer than two distinct opaque times the
  // whole sheet is taken as the band.
  float span = first >= 0 && last > first ? last - first : 1;
  auto* canvas = gameObject().GetInAncestry<engine::Canvas>();
  // Screen sizes are in pixels; dividing by the scale factor gives canvas units, so 1080 pixels at
  // a factor of 2 become 540.
  float sf = canvas ? canvas->scaleFactor() : 1;
  float screenH = engine::Screen::height() / sf, screenW = engine::Screen::width() / sf;
  auto* ref = canvas ? canvas->rootCanvas()->gameObject().Get<engine::CanvasFit>() : nullptr;
  float width = (ref ? ref->referenceResolution.x : screenW) + 10;
  // Stretches the sheet until its opaque part alone is as tall as the screen: 1000 units with a
  // span of 0.5 need a sheet of 2000.
  sheetHeight_ = screenH / span;
  // Half the screen plus half the sheet puts the sheet just outside the edge, above for +travel_
  // and below for -travel_.
  travel_ = screenH / 2 + sheetHeight_ / 2;
  // 100 samples down the sheet: the top row is the gradient's end.
  std::vector<uint32_t> px(100);
  // Dividing by 99 makes the 100 rows include both ends of the gradient.
  for (int i = 0; i < 100; ++i) px[i] = engine::Texture::Pack(gradient.Evaluate(1 - i / 99.f));
  image->sprite = engine::Sprite::Whole(engine::Texture::FromPixels(1, 100, std::move(px), "overlay gradient"));
  auto* rt = image->uiRect();
  // Anchoring at the middle makes positions count from the centre, as travel_ and coverY_ assume.
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeOffset = {std::max(width, screenW + 10), sheetHeight_};
  rt->anchoredPosition = {0, travel_};
  // Shifts the sheet so the middle of the opaque band meets the screen's centre. For a band from
  // 0.5 to 1 on a sheet of 2000 that is -(0.75 - 0.5) * 2000 = -500.
  coverY_ = first >= 0 && last > first ? -((first + last) / 2 - 0.5f) * sheetHeight_ : 0;
}

void SwapOverlayPanel::Show(float duration, SimpleCallback onCompleted) {
  Clear();
  auto* rt = image->uiRect();
  // Hide leaves the sheet below the screen, so each Show first puts it back on top.
  rt->anchoredPosition = {0, travel_};
  tweenCase_ = DOAnchoredPosition(rt, {0, coverY_}, duration, 0, true);
  if (onCompleted) tweenCase_->OnComplete(std::move(onCompleted));
}

void SwapOverlayPanel::Hide(float duration, SimpleCallback onCompleted) {
  Clear();
  tweenCase_ = DOAnchoredPosition(image->uiRect(), {0, -travel_}, duration, 0, true);
  if (onCompleted) tweenCase_->OnComplete(std::move(onCompleted));
}

// Overlay

void Overlay::Awake() {
  instance_ = this;
  std::vector<engine::Component*> all;
  gameObject().GetAllInTree(all, true);
  for (auto* c : all)
    if (auto* p = dynamic_cast<IOverlayPanel*>(c)) {
      panel_ = p;
      panelOwner_ = c;
      break;
    }
  // Without an authored panel, a black one is built on its own canvas, with a high sorting order
  // to draw over canvases of lower order.
  if (!panel_) {
    auto* temp = GameObject::Create("[TEMP OVERLAY]", &gameObject());
    int uiLayer = engine::PhysicsWorld::Get().NameToLayer("UI");
    if (uiLayer >= 0) temp->SetLayer(uiLayer);
    engine::UIRect::Of(temp)->Stretch();
    auto* canvas = temp->Add<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 999;
    temp->Add<engine::CanvasFit>();
    temp->Add<engine::HitReceiver>();
    auto* dummy = temp->Add<DummyOverlayPanel>();
    panel_ = dummy;
    panelOwner_ = dummy;
    tempCanvas_ = temp;
  }
  panel_->Init();
  // Show ignores a panel that is already active, so it has to start switched off.
  panel_->SetState(false);
  panel_->SetLoadingState(false);
}

void Overlay::OnDestroy() {
  // A newer Overlay may have taken over instance_ in its Awake and must not be cleared by the
  // older one.
  if (instance_ == this) instance_ = nullptr;
}

void Overlay::Show(float duration, SimpleCallback onCompleted, bool showLoadingAnimation) {
  IOverlayPanel* p = instance_ ? instance_->Panel() : nullptr;
  // A request made while the panel is up is dropped, and its callback is not called.
  if (!p || p->IsActive()) return;
  p->SetState(true);
  p->Show(duration, std::move(onCompleted));
  if (showLoadingAnimation) p->SetLoadingState(true);
}

void Overlay::Hide(float duration, SimpleCallback onCompleted) {
  IOverlayPanel* p = instance_ ? instance_->Panel() : nullptr;
  if (!p || !p->IsActive()) {
    // Nothing to take down: the caller must not wait for ever.
    if (onCompleted) onCompleted();
    return;
  }
  // The overlay may be destroyed during the animation; the handle then skips the panel, and the
  // caller is still called back.
  engine::Handle<Overlay> self(instance_);
  p->Hide(duration, [self, onCompleted] {
    if (IOverlayPanel* panel = self ? self->Panel() : nullptr) {
      // Switched off before the callback, so that the callback can call Show again.
      panel->SetState(false);
      panel->SetLoadingState(false);
    }
    if (onCompleted) onCompleted();
  });
}

void Overlay::Clear() {
  if (IOverlayPanel* p = instance_ ? instance_->Panel() : nullptr) p->Clear();
}

}  // namespace core
