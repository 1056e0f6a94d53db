/*
 * Holds a page's displayed state and keeps its canvas and elements in step with it.
 * CacheComponents comes first, as the other methods use the canvas it finds or adds; PreparePage
 * then hides the page and initialises its elements. After that, EnableCanvas and DisableCanvas
 * flip the state and tell each live element.
 */
#include "ui/UIPage.h"

#include "engine/scene/GameObject.h"
#include "ui/UIController.h"

namespace ui {

void UIPage::OnSceneSaving() {
  registeredElements.clear();
  std::vector<engine::Component*> all;
  gameObject().GetAllInTree(all, true);
  for (auto* c : all)
    if (auto* e = dynamic_cast<IUIPageElement*>(c)) registeredElements.push_back({engine::Handle<engine::Component>(c), e});
}

// Hides the page without telling its elements, unlike DisableCanvas.
void UIPage::Unload() {
  isPageDisplayed = false;
  if (canvas) canvas->SetEnabled(false);
}

void UIPage::CacheComponents() {
  defaultName = gameObject().name();
  canvas = gameObject().Get<engine::Canvas>();
  if (!canvas) canvas = gameObject().Add<engine::Canvas>();
  pageRaycaster = gameObject().Get<engine::HitReceiver>();
  if (!pageRaycaster) pageRaycaster = gameObject().Add<engine::HitReceiver>();
}

void UIPage::PreparePage() {
  isPageDisplayed = false;
  if (canvas) canvas->SetEnabled(false);
  // Gathers the elements afresh, so those added since the last gathering are initialised too.
  OnSceneSaving();
  pageElements = registeredElements;
  for (auto& r : pageElements)
    if (auto* e = r.Get()) e->Init(this);
}

void UIPage::EnableCanvas() {
  isPageDisplayed = true;
  if (canvas) canvas->SetEnabled(true);
  for (auto& r : pageElements)
    if (auto* e = r.Get()) e->OnPageStateChanged(true);
}

void UIPage::DisableCanvas() {
  isPageDisplayed = false;
  if (canvas) canvas->SetEnabled(false);
  for (auto& r : pageElements)
    if (auto* e = r.Get()) e->OnPageStateChanged(false);
}

}  // namespace ui

namespace ui {
// A pop-up that isn't a UIPage casts to null, and HidePage then does nothing.
void IPopupWindow::Dismiss() { UIController::HidePage(dynamic_cast<UIPage*>(this)); }
}  // namespace ui
