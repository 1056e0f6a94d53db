/*
 * Computes cells for the children of a layout object and writes them into the children's rects.
 * Apply collects the participating children, measures the whole block, aligns it inside the padded
 * area and places each child from the top down. Cells are in the parent's local units with y up,
 * and Place converts them to anchored positions. Enabled layouts are registered with the UISystem.
 */
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Where content of `size` sits inside `area` for an alignment (local units, y up).
Vec2 Aligned(BoxAlign a, Rect area, Vec2 size) {
  // The value counts through a 3x3 grid, left to right from the top row: 5 gives column 2 and row
  // 1, so right-aligned at middle height.
  int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float x = area.x + (area.w - size.x) * (col * 0.5f);
  float y = area.y + (area.h - size.y) * (1 - row * 0.5f);
  return {x, y};
}

// Places a child's rect with its top-left anchored at the parent's top-left corner.
void Place(UIRect* ch, Rect parent, Rect cell) {
  ch->anchorMin = ch->anchorMax = {0, 1};
  ch->sizeOffset = {cell.w, cell.h};
  // The anchor point is the parent's top-left; positions are measured from there.
  Vec2 topLeft{parent.x, parent.y + parent.h};
  // anchoredPosition locates the pivot, not a corner. In a 200x100 parent at the origin, a 100x40
  // cell at (10, 20) with pivot 0.5 gets (60, -60).
  ch->anchoredPosition = {cell.x - topLeft.x + ch->pivot.x * cell.w, cell.y - topLeft.y + ch->pivot.y * cell.h};
}
}  // namespace

// The first source that applies wins: an explicit hint, the text, a nested vertical layout, then
// the rect's own size. A negative hint counts as not set.
float Layout::PreferredHeight(GameObject* child) {
  if (auto* le = child->Get<LayoutHints>(); le && le->preferredHeight >= 0) return le->preferredHeight;
  if (auto* t = child->Get<Text>()) return t->preferredHeight();
  if (auto* v = child->Get<VerticalLayout>()) return v->preferredHeight();
  return UIRect::Of(child)->sizeOffset.y;
}

float Layout::PreferredWidth(GameObject* child) {
  if (auto* le = child->Get<LayoutHints>(); le && le->preferredWidth >= 0) return le->preferredWidth;
  if (auto* t = child->Get<Text>()) return t->preferredWidth();
  return UIRect::Of(child)->sizeOffset.x;
}

void Layout::OnEnable() {
  UIRect::Of(&gameObject());
  UISystem::Get().AddLayout(this);
}

void Layout::OnDisable() {
  if (UISystem::Exists()) UISystem::Get().RemoveLayout(this);
}

Rect Layout::Inner(Rect r) const {
  return {r.x + padding.left, r.y + padding.bottom, r.w - padding.left - padding.right, r.h - padding.top - padding.bottom};
}

// Refills kids_ and returns a reference to it, so the next call on this layout replaces what an
// earlier caller still holds.
const std::vector<UIRect*>& Layout::LayoutChildren() {
  std::vector<UIRect*>& out = kids_;
  out.clear();
  for (auto& ch : gameObject().children()) {
    if (!ch->activeSelf()) continue;
    if (auto* le = ch->Get<LayoutHints>(); le && le->ignoreLayout) continue;
    out.push_back(UIRect::Of(ch.get()));
  }
  return out;
}

// Adds up padding, heights and gaps as Apply does, so a nested layout asks for the height its own
// children will take. Without children it is just the padding.
float VerticalLayout::preferredHeight() {
  float h = padding.top + padding.bottom;
  const auto& kids = LayoutChildren();
  for (size_t i = 0; i < kids.size(); ++i) {
    h += childControlHeight ? PreferredHeight(&kids[i]->gameObject()) : kids[i]->size().y;
    if (i > 0) h += spacing;
  }
  return h;
}

void VerticalLayout::Apply() {
  Rect r = UIRect::Of(&gameObject())->rect();
  Rect inner = Inner(r);
  const auto& kids = LayoutChildren();
  std::vector<Vec2>& sizes = sizes_;
  sizes.clear();
  float total = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    GameObject* o = &kids[i]->gameObject();
    // An expanding child takes the full inner width, a controlled one its preferred width capped
    // to it, and others keep their size.
    float w = childControlWidth && childForceExpandWidth ? inner.w
              : childControlWidth                       ? std::min(inner.w, PreferredWidth(o))
                                                        : kids[i]->size().x;
    float h = childControlHeight ? PreferredHeight(o) : kids[i]->size().y;
    sizes.push_back({w, h});
    total += h + (i > 0 ? spacing : 0);
  }
  Vec2 origin = Aligned(childAlignment, inner, {inner.w, total});
  // With an inner area from 0 to 100, top alignment, heights 30 and 20 and spacing 10, total is 60
  // and y starts at 100. The children's bottom edges land at 70 and 40.
  float y = origin.y + total;  // top of the stack
  for (size_t i = 0; i < kids.size(); ++i) {
    // Each child is aligned across by its own width, since the block above was measured at full
    // width.
    float x = Aligned(childAlignment, inner, {sizes[i].x, 0}).x;
    y -= sizes[i].y;
    Place(kids[i], r, {x, y, sizes[i].x, sizes[i].y});
    y -= spacing;
  }
}

int GridLayout::Columns(float width) const {
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
  float avail = width - padding.left - padding.right;
  // n cells have n - 1 gaps, so one extra gap is added before dividing: 320 available with cells
  // of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps rounding from losing an
  // exact fit, and a narrow area still gets one column.
  return std::max(1, static_cast<int>(std::floor((avail + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
}

void GridLayout::Apply() {
  Rect r = UIRect::Of(&gameObject())->rect();
  Rect inner = Inner(r);
  const auto& kids = LayoutChildren();
  if (kids.empty()) return;
  int cols = Columns(r.w);
  // Rounds up: 7 children in 3 columns need 3 rows.
  int rows = static_cast<int>((kids.size() + cols - 1) / cols);
  // Two children in a four-column grid are aligned as a block two cells wide, without the empty
  // columns.
  int usedCols = std::min<int>(cols, static_cast<int>(kids.size()));
  Vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  Vec2 origin = Aligned(childAlignment, inner, block);
  for (size_t i = 0; i < kids.size(); ++i) {
    int c = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    float x = origin.x + c * (cellSize.x + spacing.x);
    // Row 0 is the top one, and y is the cell's bottom edge, hence row + 1 cell heights but only
    // row gaps.
    float y = origin.y + block.y - (row + 1) * cellSize.y - row * spacing.y;
    Place(kids[i], r, {x, y, cellSize.x, cellSize.y});
  }
}

}  // namespace engine
