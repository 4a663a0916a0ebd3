/*
 * Searches a node tree depth first, in child order, for a widget of a given type that passes a
 * test; the button and label helpers supply only the type and a text test.
 */
#pragma once
#include <string>

#include "engine/core/Node.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Control.hpp"
#include "engine/ui/Label.hpp"

namespace zorvat::test {

// The first visible node under `root` of type T that passes `match`.
template <class T, class F>
T* find_in(Node* root, F match) {
  if (!root) return nullptr;
  for (int i = 0; i < root->get_child_count(); ++i) {
    Node* c = root->get_child(i);
    // A hidden control takes its whole subtree with it, because the loop moves on before it
    // descends.
    if (auto* ctl = dynamic_cast<Control*>(c); ctl && !ctl->is_visible_in_tree()) continue;
    if (auto* t = dynamic_cast<T*>(c); t && match(t)) return t;
    if (T* deeper = find_in<T>(c, match)) return deeper;
  }
  return nullptr;
}
inline Button* button(Node* root, const std::string& text) {
  return find_in<Button>(root, [&](Button* b) { return b->get_text() == text; });
}
inline Label* label_with(Node* root, const std::string& part) {
  return find_in<Label>(root, [&](Label* l) { return l->get_text().find(part) != std::string::npos; });
}

}  // namespace zorvat::test
