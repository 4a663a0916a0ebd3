#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Palette.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/ui/StyleBoxFlat.hpp"

namespace zorvat {

class Button;
class Canvas;
class Control;
class Font;
class Game;
class HBox;
class Label;
class Panel;

// The look every screen and the HUD are built from: chamfered boxes, buttons with their
// sounds and tweens, labels in the three faces and a few small composites. Stateless: each
// factory hands back a new node (or box) for the caller to place. Factories that need a face
// or a sound take the Game that holds them.
class Style {
 public:
  enum class Align { LEFT, CENTER, RIGHT };

  static inline const Color PANEL_BG = Color::hex("#0C1620").with_alpha(0.9f);
  static inline const Color PANEL_BORDER = Color::hex("#2B4252");
  static inline const Color PILL_BG = Color::hex("#05090C").with_alpha(0.85f);
  // Text on amber and other bright fills.
  static inline const Color DARK_TEXT = Color::hex("#0A1016");

  static constexpr float CHAMFER_PER_RADIUS = 0.8f;
  static constexpr float BUTTON_MIN_HEIGHT = 56.0f;
  static constexpr float PRESS_SCALE = 0.94f;
  static constexpr double PRESS_IN_S = 0.05;
  static constexpr double PRESS_OUT_S = 0.16;
  static constexpr float HOVER_BRIGHTNESS = 1.12f;
  static constexpr double HOVER_IN_S = 0.08;
  static constexpr double HOVER_OUT_S = 0.12;

  // A filled box with a border on every side and each corner cut by one straight chamfer.
  static std::shared_ptr<StyleBoxFlat> box(Color bg, Color border, float width = 2.0f, float radius = 12.0f);
  // A focusable button in the display face; "click" on every press, a shrink and spring on
  // button down and a brighten while the pointer is over it.
  static std::unique_ptr<Button> button(Game& game, std::string text, bool primary = false, int font_size = 26);
  static std::unique_ptr<Label> label(Game& game, std::string text, int size = 22, Color colour = Palette::INK,
                                      bool display = false);
  static std::unique_ptr<Label> mono(Game& game, std::string text, int size = 18, Color colour = Palette::DIM);
  static std::unique_ptr<Panel> panel(Color bg = PANEL_BG, Color border = PANEL_BORDER);
  // One line with its baseline at `position`; with a width the alignment applies inside a
  // box of that width starting at position.x. A null font is the display face.
  static void text(Game& game, Canvas& canvas, Vec2 position, std::string_view text, int size, Color colour,
                   Align align = Align::LEFT, std::optional<float> width = std::nullopt, Font* font = nullptr);
  static std::unique_ptr<Panel> chip(Game& game, std::string text, Color colour, int size = 15, bool filled = false);
  static std::unique_ptr<HBox> credits(Game& game, std::int64_t amount, int size = 26);
  static std::unique_ptr<Panel> pill(std::unique_ptr<Control> content);
  static std::unique_ptr<HBox> title(Game& game, std::string text, std::string sub = "",
                                     Color colour = Palette::AMBER);
  // 1500 -> "1,500".
  static std::string commas(std::int64_t n);
  // The blurred title art, mirrored, over the whole screen and darkened towards blue.
  static std::unique_ptr<Control> backdrop(float darken = 0.55f);

 private:
  static void _add_press_feedback(Game& game, Button& button);
};

}  // namespace zorvat
