/*
 * Keeps focus and quit handlers in one list and calls them when the platform layer reports a
 * change.
 */
#include "engine/platform/Application.h"

#include <vector>

namespace engine {

namespace {
struct Sub {
  int id;
  Application::FocusHandler focus;
  Application::QuitHandler quit;
};
std::vector<Sub> g_subs;
int g_next = 1;
bool g_focus = true;
}  // namespace

int Application::OnFocusChanged(FocusHandler h) {
  g_subs.push_back({g_next, std::move(h), nullptr});
  return g_next++;
}
int Application::OnQuitting(QuitHandler h) {
  g_subs.push_back({g_next, nullptr, std::move(h)});
  return g_next++;
}
// Ids are not reused, even after Reset, so an old id cannot remove a newer handler.
void Application::Unsubscribe(int id) { std::erase_if(g_subs, [&](const Sub& s) { return s.id == id; }); }

void Application::NotifyFocus(bool hasFocus) {
  if (g_focus == hasFocus) return;  // minimise after focus loss is one loss, not two
  g_focus = hasFocus;
  // Works on a copy, so handlers may subscribe or unsubscribe; one removed meanwhile is still
  // called this round.
  auto subs = g_subs;
  for (auto& s : subs)
    if (s.focus) s.focus(hasFocus);
}

void Application::NotifyQuitting() {
  auto subs = g_subs;
  for (auto& s : subs)
    if (s.quit) s.quit();
}

bool Application::HasFocus() { return g_focus; }
void Application::Reset() {
  g_subs.clear();
  g_focus = true;
}

}  // namespace engine
