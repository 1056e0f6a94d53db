/*
 * Keeps the lists of canvases and layouts and turns them into drawing and pointer events. At frame
 * start Dispatch, on a press or release, applies the layouts and notifies the widget under the
 * pointer; the overlay pass applies them again and draws. Both rely on Collect, which walks each
 * active root canvas and sorts the graphics back to front, so Draw runs through the list forwards
 * and HitTest backwards. The system is made on the first Get and handed to the runtime to own.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace engine {

UISystem* UISystem::current_ = nullptr;

UISystem::UISystem(Runtime* owner) : owner_(owner) {
  passId_ = Graphics::AddOverlayPass(100, [this] { Draw(); });
  hookStart_ = owner->AddHook(Phase::FrameStart, [this] { Dispatch(); });
}

UISystem::~UISystem() {
  Graphics::RemoveOverlayPass(passId_);
  if (current_ == this) current_ = nullptr;
}

bool UISystem::Exists() { return current_ != nullptr; }

UISystem& UISystem::Get() {
  if (!current_) {
    Runtime& rt = Runtime::Get();
    std::shared_ptr<UISystem> sys(new UISystem(&rt));
    rt.Own(sys);
    current_ = sys.get();
  }
  return *current_;
}

void UISystem::AddCanvas(Canvas* c) {
  for (auto& h : canvases_)
    if (h.Get() == c) return;
  canvases_.emplace_back(c);
}
void UISystem::RemoveCanvas(Canvas* c) {
  std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h || h.Get() == c; });
}
void UISystem::AddLayout(Layout* g) { layouts_.emplace_back(g); }
void UISystem::RemoveLayout(Layout* g) {
  std::erase_if(layouts_, [&](const Handle<Layout>& h) { return !h || h.Get() == g; });
}

// One depth-first pass over a canvas tree. Transform, rect, alpha, order and hit flags are passed
// by value, so what an object changes reaches its descendants but not its siblings.
struct UISystem::Walk {
  std::vector<Item>& items;
  float screenHeight = 0;
  size_t batches = 0;

  void Visit(GameObject* o, const Affine2& parentM, Rect parentRect, float alpha, int order, size_t batch,
             bool hittable, bool interactable, bool receiverOn) {
    if (!o->activeInHierarchy()) return;
    Affine2 m = parentM;
    Rect rect = parentRect;
    auto* canvas = o->Get<Canvas>();
    if (canvas && !canvas->enabled()) return;
    if (auto* rt = o->Get<UIRect>()) {
      if (canvas && canvas->isRootCanvas()) {
        m = rt->LocalToScreen();
        rect = rt->rect();
      } else {
        m = parentM * UIRect::ChildLocal(*rt, parentRect);
        rect = UIRect::ChildRect(*rt, parentRect);
      }
    }
    if (canvas) {
      // A nested canvas that does not override sorting stays in its parent's order and batch.
      if (canvas->isRootCanvas() || canvas->overrideSorting) {
        order = canvas->EffectiveSortingOrder();
        batch = ++batches;
      }
      auto* rc = o->Get<HitReceiver>();
      // Replaces the flag of the canvas above: a nested canvas without an enabled HitReceiver of
      // its own takes no hits, even inside one that does.
      receiverOn = rc && rc->enabled();
    }
    if (auto* g = o->Get<WidgetGroup>(); g && g->enabled()) {
      // The reset comes before the group's own values, so a group of alpha 0.5 inside another of
      // 0.5 draws at 0.25, or at 0.5 when it ignores its parents.
      if (g->ignoresParents) alpha = 1, hittable = true, interactable = true;
      alpha *= g->alpha;
      hittable = hittable && g->takesHits;
      interactable = interactable && g->interactable;
    }
    for (auto& c : o->components()) {
      auto* gr = dynamic_cast<Graphic*>(c.get());
      if (!gr || !gr->enabled() || gr->IsDestroyPending()) continue;
      items.push_back({gr, UIDrawContext{m, rect, alpha, screenHeight}, order, batch,
                       hittable && receiverOn && gr->hitTarget, interactable});
    }
    // Children come after their parent's graphics, which places them on top at equal order.
    for (auto& ch : o->children())
      Visit(ch.get(), m, rect, alpha, order, batch, hittable, interactable, receiverOn);
  }
};

void UISystem::Collect(std::vector<Item>& out) {
  out.clear();
  Walk w{out};
  w.screenHeight = static_cast<float>(Screen::height());
  roots_ = canvases_;  // visiting never changes the list, but stay safe against it
  for (auto& h : roots_) {
    Canvas* c = h.Get();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    w.Visit(&c->gameObject(), Affine2{}, Rect{}, 1, 0, 0, true, true, false);
  }
  // Stable by walk order; a stable sort would want a buffer from the heap every time.
  for (size_t i = 0; i < out.size(); ++i) out[i].walk = i;
  std::sort(out.begin(), out.end(),
            [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.walk < b.walk; });
}

void UISystem::ApplyLayouts() {
  std::erase_if(layouts_, [](const Handle<Layout>& h) { return !h; });
  // Parents first; equal depths keep the order they were added in.
  layoutOrder_.clear();
  for (auto& h : layouts_) {
    int d = 0;
    // Depth is the number of ancestors; a parent has to be placed before its children because
    // their rects are computed from its size.
    for (GameObject* o = h.Get()->gameObject().parent(); o; o = o->parent()) ++d;
    layoutOrder_.push_back({d, layoutOrder_.size(), h});
  }
  std::sort(layoutOrder_.begin(), layoutOrder_.end(),
            [](const LayoutAt& a, const LayoutAt& b) { return a.depth != b.depth ? a.depth < b.depth : a.added < b.added; });
  for (auto& at : layoutOrder_)
    if (Layout* g = at.layout.Get(); g && g->isActiveAndEnabled()) g->Apply();
}

void UISystem::Draw() {
  ApplyLayouts();
  if (drawing_) return;  // a widget that draws the interface again gets nothing
  drawing_ = true;
  Collect(drawItems_);
  for (auto& it : drawItems_) it.graphic->Draw(it.ctx);
  drawing_ = false;
}

GameObject* UISystem::HitTest(Vec2 screen) {
  // A separate buffer from drawItems_, so a hit test made while drawing does not change the list
  // Draw is looping over.
  std::vector<Item>& items = hitItems_;
  Collect(items);
  for (size_t i = items.size(); i-- > 0;) {
    const Item& it = items[i];
    if (!it.hittable) continue;
    Affine2 inv;
    // A graphic scaled to zero has no inverse and covers nothing, so the one behind it gets its
    // chance.
    if (!it.ctx.toScreen.Invert(inv)) continue;
    if (it.graphic->HitTest(inv * screen, it.ctx.rect)) return &it.graphic->gameObject();
  }
  return nullptr;
}

namespace {
template <class Handler>
GameObject* HandlerOf(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
  return nullptr;
}
}  // namespace

void UISystem::Dispatch() {
  pressTakenThisFrame_ = false;
  bool pressed = Input::PressedThisFrame(), released = Input::ReleasedThisFrame();
  if (!pressed && !released) return;
  ApplyLayouts();
  Vec2 pos = Input::PointerPosition();
  // A press and release within one frame run through both blocks in this order, so a quick tap
  // still arrives.
  if (pressed) {
    GameObject* hit = HitTest(pos);
    pressed_ = hit;
    pressPosition_ = pos;
    pressOnUI_ = pressTakenThisFrame_ = hit != nullptr;
    pressHandler_.Reset();
    if (hit) {
      WidgetEvent e{pos, pos, 0, nullptr, hit};
      GameObject* down = WidgetInput::SendUpward<PressHandler>(hit, [&](PressHandler& h) { h.OnPress(e); });
      // If nothing took the press, the nearest click handler is remembered, so a widget that only
      // handles clicks can still get its tap.
      pressHandler_ = down ? down : HandlerOf<ClickHandler>(hit);
    }
  }
  if (released) {
    GameObject* hit = HitTest(pos);
    GameObject* handler = pressHandler_.Get();
    WidgetEvent e{pos, pressPosition_, 0, handler, hit};
    if (handler) {
      // The release handler may destroy the object, so the handle is checked again before the tap.
      Handle<GameObject> keep(handler);
      WidgetInput::SendUpward<ReleaseHandler>(handler, [&](ReleaseHandler& h) { h.OnRelease(e); });
      // A tap needs the release over the same handler: pressing one button and letting go on
      // another releases the first and taps neither.
      if (keep && hit && HandlerOf<ClickHandler>(hit) == keep.Get())
        WidgetInput::SendUpward<ClickHandler>(keep.Get(), [&](ClickHandler& h) { h.OnTap(e); });
    }
    pressed_.Reset();
    pressHandler_.Reset();
  }
}

// WidgetInput: the static face of the current system.

GameObject* WidgetInput::HitTest(Vec2 p) { return UISystem::Get().HitTest(p); }

bool WidgetInput::IsPointerOverUI() {
  UISystem& s = UISystem::Get();
  if (Input::IsPressed() || Input::ReleasedThisFrame()) return s.pointerOverUI();
  return s.HitTest(Input::PointerPosition()) != nullptr;
}

// Asks Exists first so that the question alone does not create the system.
bool WidgetInput::PressTakenByUI() { return UISystem::Exists() && UISystem::Get().pressTaken(); }
GameObject* WidgetInput::selected() { return UISystem::Get().selected(); }
void WidgetInput::SetSelected(GameObject* o) { UISystem::Get().SetSelected(o); }

void WidgetInput::SendClick(GameObject* target) {
  if (!target) return;
  Vec2 at = Input::PointerPosition();
  WidgetEvent e{at, at, 0, target, target};
  SendUpward<ClickHandler>(target, [&](ClickHandler& h) { h.OnTap(e); });
}

void PointerCallbacks::Fire(PointerEventKind type, const WidgetEvent& e) {
  // Callbacks may add or remove entries; looping over a copy keeps the iterators valid.
  auto copy = entries_;
  for (auto& en : copy)
    if (en.type == type && en.cb) en.cb(e);
}

}  // namespace engine
