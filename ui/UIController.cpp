/*
 * Keeps the pages in a list and in a map by kind, and takes them from show to close. Init comes
 * first, as it sets the instance the static calls work on; InitPages then prepares the pages Init
 * collected. ShowPage and HidePage start a page's animation, while OnPageOpened and OnPageClosed
 * take its reports, update the pop-up lists and raise the events. The list of pausing pop-ups
 * decides when game time stops and runs again. Cached pages are built when first asked for and may
 * be destroyed on closing.
 */
#include "ui/UIController.h"

#include <algorithm>

#include "core/tween/Tween.h"
#include "core/util/TypeName.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace ui {

using engine::Log;

std::string KindName(PageKind kind) { return core::TypeName(kind.name()); }

const PageData* CachedPages::Find(PageKind kind) const {
  for (auto& p : pages)
    if (p.kind == kind) return &p;
  return nullptr;
}

namespace {
// Dereferencing gives the object's own class rather than UIPage, which is what makes it match the
// typeid(T) of the templates. The pointer must not be null.
PageKind KindOf(UIPage* p) { return typeid(*p); }
}  // namespace

void UIController::Init() {
  instance_ = this;
  engine::Canvas* own = gameObject().GetInAncestry<engine::Canvas>();
  mainCanvas_ = own ? own->rootCanvas() : nullptr;
  screenScaler_ = mainCanvas_ ? mainCanvas_->gameObject().Get<engine::CanvasFit>() : nullptr;
  camera_ = engine::Camera::main();
  float aspect = camera_ ? camera_->aspect()
                         : static_cast<float>(engine::Screen::width()) / std::max(1, engine::Screen::height());
  // 0.5625 is 1080 / 1920. A 1080x1920 screen is not above it and counts as a phone; 1536x2048
  // gives 0.75 and counts as a tablet.
  isTablet = aspect > 0.5625f;
  if (auto* s = screenScaler_.Get()) s->matchWidthOrHeight = isTablet ? 1.f : 0.f;

  pages.clear();
  pagesLink.clear();
  popupWindows.clear();
  pausePopups.clear();
  for (auto& child : gameObject().children()) {
    auto* page = child->Get<UIPage>();
    if (!page) continue;
    page->CacheComponents();
    PageKind kind = KindOf(page);
    // The first page of a kind wins. A later one joins neither the map nor the list, so InitPages
    // doesn't prepare it.
    if (pagesLink.count(kind)) {
      Log::Error("[UI Controller] Page " + KindName(kind) +
                 " is already added to the UIController. Please remove the duplicate object to resolve this issue.");
      continue;
    }
    pagesLink[kind] = page;
    pages.emplace_back(page);
  }
  cachedPages.controller = this;
}

void UIController::InitPages() {
  engine::Vec2 ref = screenScaler_ ? screenScaler_->referenceResolution : engine::Vec2{1080, 1920};
  float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
  // Takes the smaller of the two ratios, so the reference area fits the screen whole. With a
  // 1080x1920 reference, a 1536x2048 screen is wider in shape and gives 2048 / 1920 = 1.067, a
  // notch area of 1440x1920; a 1080x2400 screen gives 1 and 1080x2400.
  scaleFactor_ = W / H > ref.x / ref.y ? H / ref.y : W / ref.x;
  notchSaveArea.Init({W / scaleFactor_, H / scaleFactor_});
  if (currencyCloud) currencyCloud->Init();
  // A copy, because a page's Init may ask for a cached page, and building that one appends to
  // pages and would break the loop. Pages added this way are prepared as they are built.
  auto list = pages;
  for (auto& h : list)
    if (UIPage* p = h.Get()) {
      p->PreparePage();
      p->Init();
    }
}

bool UIController::CheckInstance() {
  if (instance_) return true;
  Log::Error("[UIController]: Controller is not initialized. Make sure the component exists in the scene and that the "
             "Init and InitPages methods have been called!");
  return false;
}

UIPage* UIController::FindRegistered(PageKind kind) {
  auto it = instance_->pagesLink.find(kind);
  if (it == instance_->pagesLink.end()) return nullptr;
  UIPage* p = it->second.Get();
  // Dropping the dead link lets GetPage build a cached page of this kind again.
  if (!p) instance_->pagesLink.erase(it);  // destroyed elsewhere
  return p;
}

// Looks among the registered pages first and builds a cached one only when none is found, so this
// call may run a new page's PreparePage and Init. HasPage answers without building anything.
UIPage* UIController::GetPage(PageKind kind) {
  if (!CheckInstance()) return nullptr;
  if (UIPage* p = FindRegistered(kind)) return p;
  if (instance_->cachedPages.Find(kind)) return instance_->InstantiateCachedPage(kind);
  Log::Error("[UIController]: Page " + KindName(kind) +
             " not found in the scene and not linked as a cached page. Ensure it\uFFFDs instantiated or registered before showing.");
  return nullptr;
}

bool UIController::HasPage(PageKind kind) {
  if (!CheckInstance()) return false;
  return FindRegistered(kind) || instance_->cachedPages.Find(kind);
}

bool UIController::IsDisplayed(PageKind kind) {
  if (!CheckInstance()) return false;
  if (UIPage* p = FindRegistered(kind)) return p->IsPageDisplayed();
  Log::Error("[UIController]: Page type " + KindName(kind) + " was not found in the registered pages!");
  return false;
}

void UIController::ShowPage(PageKind kind) {
  if (UIPage* p = GetPage(kind)) ShowPage(p);
}

void UIController::ShowPage(UIPage* page) {
  if (!page) {
    Log::Error("[UIController]: Provided page reference cannot be null!");
    return;
  }
  if (!CheckInstance() || (page->IsPageDisplayed() && !page->isPageHiding)) return;
  // A show asked while the page is still hiding wins: its show animation replaces the hide.
  page->isPageHiding = false;
  if (page->pageRaycaster) page->pageRaycaster->SetEnabled(true);
  // The page's own animation code runs next and could destroy the page, so it is reached through
  // the handle afterwards.
  engine::Handle<UIPage> keep(page);
  page->PlayShowAnimation();
  if (keep) keep->EnableCanvas();
}

void UIController::HidePage(PageKind kind, core::SimpleCallback onPageClosed) {
  UIPage* p = nullptr;
  if (CheckInstance()) {
    p = FindRegistered(kind);
    if (!p) Log::Error("[UIController]: Page type " + KindName(kind) + " was not found in the registered pages!");
  }
  // The callback runs even when there is no page to hide, so whatever was to follow the closing
  // still happens.
  if (!p) {
    if (onPageClosed) onPageClosed();
    return;
  }
  HidePage(p, std::move(onPageClosed));
}

void UIController::HidePage(UIPage* page, core::SimpleCallback onPageClosed) {
  if (!page || !instance_ || !page->IsPageDisplayed()) {
    if (onPageClosed) onPageClosed();
    return;
  }
  // Stored before the animation starts, since an animation that ends at once may report the
  // closing from inside PlayHideAnimation, and ClosePage takes the callback from here.
  instance_->localPageClosedCallback = std::move(onPageClosed);
  page->isPageHiding = true;
  // Stops the page taking taps while it hides; ShowPage turns this back on.
  if (page->pageRaycaster) page->pageRaycaster->SetEnabled(false);
  page->PlayHideAnimation();
}

// Closes without the hide animation but through the same ClosePage, so events, pop-up lists and
// time scale are still dealt with.
void UIController::DisablePage(PageKind kind) {
  if (!CheckInstance()) return;
  UIPage* p = FindRegistered(kind);
  if (!p) {
    Log::Error("[UIController]: Page type " + KindName(kind) + " was not found in the registered pages!");
    return;
  }
  if (p->IsPageDisplayed()) instance_->ClosePage(p);
}

void UIController::ResetPages() {
  if (!CheckInstance()) return;
  auto list = instance_->pages;
  for (auto& h : list)
    if (UIPage* p = h.Get(); p && p->IsPageDisplayed()) p->Unload();
}

void UIController::OnPageOpened(UIPage* page) {
  if (!page || !instance_) return;
  PageKind kind = KindOf(page);
  engine::Handle<UIPage> keep(page);
  // Handlers may destroy the page: the call stops once the handle is dead, and the check below
  // keeps the pop-up steps off a destroyed page.
  pageOpened_.InvokeWhile([&] { return keep.Alive(); }, page, kind);
  if (!keep) return;
  auto* popup = dynamic_cast<IPopupWindow*>(page);
  if (!popup) return;
  auto& list = instance_->popupWindows;
  // A pop-up reported open twice without closing is listed once and raises the pop-up event once.
  if (std::any_of(list.begin(), list.end(), [&](auto& h) { return h.Get() == page; })) return;
  list.emplace_back(page);
  if (auto* pause = dynamic_cast<IPausePopup*>(page); pause && pause->PausesGame()) {
    instance_->pausePopups.emplace_back(page);
    // Time stops before the pop-up event is raised, so its handlers already find the game frozen.
    if (instance_->usePausePopups) engine::Time::SetTimeScale(0);
  }
  popupOpened_.Invoke(popup, true);
}

void UIController::OnPageClosed(UIPage* page) {
  if (!page || !instance_) return;
  if (page->IsPageDisplayed() && !page->isPageHiding) return;  // shown again before its hide ended
  instance_->ClosePage(page);
}

// The order matters: the page is switched off first, the pop-up lists are brought up to date
// before the pop-up event, and the caller's callback follows the events. Destroying comes last, as
// the earlier steps still use the page. The kind is read at the top because typeid needs a live
// object.
void UIController::ClosePage(UIPage* page) {
  PageKind kind = KindOf(page);
  engine::Handle<UIPage> keep(page);
  page->isPageHiding = false;
  page->DisableCanvas();
  pageClosed_.InvokeWhile([&] { return keep.Alive(); }, page, kind);
  auto* popup = keep ? dynamic_cast<IPopupWindow*>(page) : nullptr;
  if (popup) {
    auto it = std::find_if(popupWindows.begin(), popupWindows.end(), [&](auto& h) { return h.Get() == page; });
    if (it != popupWindows.end()) {
      popupWindows.erase(it);
      // Membership, not the kind: a page that opened without pausing leaves the time alone.
      bool wasPause = std::any_of(pausePopups.begin(), pausePopups.end(), [&](auto& h) { return h.Get() == page; });
      std::erase_if(pausePopups, [&](auto& h) { return !h || h.Get() == page; });
      // Time runs again only when the last pausing pop-up goes: with two open, closing one leaves
      // the scale at 0.
      if (wasPause && pausePopups.empty() && usePausePopups) engine::Time::SetTimeScale(1);
      popupClosed_.Invoke(popup, false);
    }
  }
  if (localPageClosedCallback) {
    // Moved out and cleared before the call, so the callback can hide another page and store a new
    // callback without it being wiped here.
    core::SimpleCallback cb = std::move(localPageClosedCallback);
    localPageClosedCallback = nullptr;
    cb();
  }
  // Handlers and the callback have run by now and may have destroyed the page.
  if (!keep || !keep->isCached) return;
  const PageData* data = cachedPages.Find(kind);
  if (data && data->autoDestroy) {
    // Unlinked before the object is destroyed, so the next GetPage of this kind builds a fresh
    // page instead of finding this one.
    pagesLink.erase(kind);
    std::erase_if(pages, [&](auto& h) { return !h || h.Get() == page; });
    engine::Destroy(&page->gameObject());
  }
}

UIPage* UIController::InstantiateCachedPage(PageKind kind) {
  const PageData* data = cachedPages.Find(kind);
  if (!data) {
    Log::Warning("[UIController]: Cached page " + KindName(kind) +
                 " was not found. Make sure the controller is initialized with the page template linked.");
    return nullptr;
  }
  if (!data->pageTemplate) {
    Log::Warning("[UIController]: Cached page " + KindName(kind) + " is registered, but its template link is missing.");
    return nullptr;
  }
  engine::GameObject* obj = data->pageTemplate(&gameObject());
  UIPage* page = obj ? obj->Get<UIPage>() : nullptr;
  // A page of another kind would be filed under the wrong key, and the typed GetPage would then
  // cast it to null.
  if (!page || KindOf(page) != kind) {
    Log::Warning("[UIController]: Cached page " + KindName(kind) + " template does not make a page of that kind.");
    if (obj) engine::Destroy(obj);
    return nullptr;
  }
  page->CacheComponents();
  if (page->canvas && page->canvas->sortingOrder != 0) {
    // The override waits for the next frame, by which time the canvas may be gone, hence the
    // handle.
    engine::Handle<engine::Canvas> c(page->canvas);
    core::Tween::NextFrame([c] {
      if (c) c->overrideSorting = true;
    }, 0, true);
  }
  page->PreparePage();
  page->Init();
  // Marks the page for ClosePage, which destroys only cached pages, and of those only the ones
  // with autoDestroy set.
  page->isCached = true;
  pagesLink[kind] = page;
  pages.emplace_back(page);
  return page;
}

bool UIController::IsPopupOpened() {
  if (!instance_) return false;
  return std::any_of(instance_->popupWindows.begin(), instance_->popupWindows.end(), [](auto& h) { return h.Alive(); });
}

bool UIController::IsPopupOnScreen() {
  if (!instance_) return false;
  // The list alone would miss a pop-up already displayed but not yet reported by OnPageOpened, so
  // the displayed pages are searched too.
  return IsPopupOpened() || std::any_of(instance_->pages.begin(), instance_->pages.end(), [](auto& h) {
           UIPage* p = h.Get();
           return p && p->IsPageDisplayed() && dynamic_cast<IPopupWindow*>(p);
         });
}

IPopupWindow* UIController::TopPopup() {
  if (!instance_) return nullptr;
  // Pop-ups are appended as they open, so walking backwards meets the latest first; dead handles
  // cast to null and are passed over.
  for (auto it = instance_->popupWindows.rbegin(); it != instance_->popupWindows.rend(); ++it)
    if (auto* popup = dynamic_cast<IPopupWindow*>(it->Get())) return popup;
  return nullptr;
}

bool UIController::IsPausePopupOpened() {
  if (!instance_) return false;
  return std::any_of(instance_->pausePopups.begin(), instance_->pausePopups.end(), [](auto& h) { return h.Alive(); });
}

// With no pop-up open the callback runs at once, inside this call. Otherwise the condition is
// checked again until none is left, and the wait is completed before the callback runs.
void UIController::WaitForPopupsClose(core::SimpleCallback callback) {
  if (!IsPopupOpened()) {
    if (callback) callback();
    return;
  }
  core::Tween::DoWaitForCondition([callback](core::TweenCase* c) {
    if (IsPopupOpened()) return;
    c->Complete();
    if (callback) callback();
  });
}

std::vector<UIPage*> UIController::Pages() const {
  std::vector<UIPage*> out;
  for (auto& h : pages)
    if (h) out.push_back(h.Get());
  return out;
}

std::map<PageKind, UIPage*> UIController::PagesLink() const {
  std::map<PageKind, UIPage*> out;
  for (auto& [k, h] : pagesLink)
    if (h) out.emplace(k, h.Get());
  return out;
}

std::vector<IPausePopup*> UIController::PausePopups() const {
  std::vector<IPausePopup*> out;
  for (auto& h : pausePopups)
    if (h) out.push_back(dynamic_cast<IPausePopup*>(h.Get()));
  // The cast succeeds for a live page, since OnPageOpened lists only pages that passed the same
  // cast.
  return out;
}

void UIController::Unsubscribe(int id) {
  // Ids are unique across events: the one that holds it lets it go.
  pageOpened_.Unsubscribe(id);
  pageClosed_.Unsubscribe(id);
  popupOpened_.Unsubscribe(id);
  popupClosed_.Unsubscribe(id);
}

void UIController::OnDestroy() {
  if (currencyCloud) currencyCloud->Clear();
  // Without this, a controller destroyed under a pausing pop-up would leave time stopped for
  // whatever comes next.
  if (usePausePopups) engine::Time::SetTimeScale(1);
  // Another controller's Init may have taken the place already, and its instance must stay.
  if (instance_ == this) instance_ = nullptr;
}

// The static members outlive any one controller, so this reset drops the subscribers and handles
// that would otherwise carry over.
void UIController::UnloadStatic() {
  instance_ = nullptr;
  mainCanvas_.Reset();
  screenScaler_.Reset();
  scaleFactor_ = 1;
  camera_.Reset();
  pageOpened_.Clear();
  pageClosed_.Clear();
  popupOpened_.Clear();
  popupClosed_.Clear();
  engine::NotchSaveArea::UnloadStatic();
}

}  // namespace ui
