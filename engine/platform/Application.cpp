/*
 * Keeps one process-wide list of subscribers for focus, quit and close notices, plus the focus and
 * closing flags. Each subscription fills one handler slot of its record, and the notifying calls
 * skip records whose slot is empty. Close raises a flag for IsClosing to report and calls no
 * handler.
 */
#include "engine/platform/Application.h"

#include <vector>

namespace engine {

namespace {
struct Sub {
  int id;
  Application::FocusHandler focus;
  Application::QuitHandler quit;
  Application::CloseHandler close;
};
std::vector<Sub> g_subs;
int g_next = 1;
bool g_focus = true;
bool g_closing = false;
}  // namespace

int Application::OnFocusChanged(FocusHandler h) {
  g_subs.push_back({g_next, std::move(h), nullptr, nullptr});
  return g_next++;
}
int Application::OnQuitting(QuitHandler h) {
  g_subs.push_back({g_next, nullptr, std::move(h), nullptr});
  return g_next++;
}
int Application::OnCloseRequested(CloseHandler h) {
  g_subs.push_back({g_next, nullptr, nullptr, std::move(h)});
  return g_next++;
}
void Application::Unsubscribe(int id) { std::erase_if(g_subs, [&](const Sub& s) { return s.id == id; }); }

void Application::NotifyFocus(bool hasFocus) {
  if (g_focus == hasFocus) return;  // minimise after focus loss is one loss, not two
  g_focus = hasFocus;
  // Iterates over a copy because a handler may subscribe or unsubscribe and so change g_subs; one
  // removed mid-round is still called in that round.
  auto subs = g_subs;
  for (auto& s : subs)
    if (s.focus) s.focus(hasFocus);
}

void Application::NotifyQuitting() {
  auto subs = g_subs;
  for (auto& s : subs)
    if (s.quit) s.quit();
}

void Application::RequestClose() {
  auto subs = g_subs;
  for (auto& s : subs)
    if (s.close && s.close()) return;
  Close();
}

void Application::Close() { g_closing = true; }
bool Application::IsClosing() { return g_closing; }

bool Application::HasFocus() { return g_focus; }
// Leaves g_next alone, so an id from before the reset does not match a later subscription.
void Application::Reset() {
  g_subs.clear();
  g_focus = true;
  g_closing = false;
}

}  // namespace engine
