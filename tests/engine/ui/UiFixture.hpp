/*
 * Gives interface tests a complete scene tree with a Gui, an input state and a font with simple,
 * predictable measurements. Tests add controls under the root, feed events through the helpers and
 * step frames by hand. Each helper builds one event and passes it to send(), which updates the
 * input state before the tree sees the event. The theme is shared with the Gui, so a test can
 * change it afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneTree.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputEventGamepadAxis.hpp"
#include "engine/input/InputEventGamepadButton.hpp"
#include "engine/input/InputEventKey.hpp"
#include "engine/input/InputEventMouseButton.hpp"
#include "engine/input/InputEventMouseMotion.hpp"
#include "engine/input/InputEventMouseWheel.hpp"
#include "engine/render/CanvasFont.hpp"
#include "engine/render/Texture.hpp"
#include "engine/text/Utf8.hpp"
#include "engine/ui/Gui.hpp"
#include "engine/input/InputEventText.hpp"

namespace zorvat::test {

// A font where every character is 10 px wide at size 20 (half the size) and a line is `size`
// tall, so layouts can be worked out by hand.
class FakeFont : public CanvasFont {
 public:
  // A single white pixel is enough, as each glyph stretches it over its own cell.
  FakeFont() {
    std::uint8_t white[4] = {255, 255, 255, 255};
    _tex = Texture::from_pixels(white, 1, 1);
  }
  // Counts decoded characters, not bytes: "abç" at size 20 is 3 * 20 * 0.5 = 30 wide although it
  // takes four bytes. Empty text is 0 wide but still one line tall.
  Vec2 measure(std::string_view text, int size) override {
    return {static_cast<float>(Utf8::decode(text).size()) * size * 0.5f, static_cast<float>(size)};
  }
  // Appends to out without clearing it. A space adds no glyph but still moves x on, so glyph
  // counts leave spaces out. The glyphs hold a raw pointer to the font's texture, so the font must
  // outlive them.
  void shape(std::string_view text, int size, std::vector<Glyph>& out) override {
    float x = 0.0f;
    for (char32_t c : Utf8::decode(text)) {
      if (c != U' ') out.push_back({_tex.get(), {0, 0, 1, 1}, {x, 0, size * 0.5f, static_cast<float>(size)}});
      x += size * 0.5f;
    }
  }

 private:
  std::shared_ptr<Texture> _tex;
};

// A tree with a Gui, its own Input and the interface actions, 800 x 600.
class UiTest : public ::testing::Test {
 protected:
  // A derived fixture with its own SetUp must call this one first, since gui and theme are unset
  // before it.
  void SetUp() override {
    input.map().add_ui_actions();
    gui = tree.root()->make_child<Gui>();
    gui->set_input(&input);
    gui->set_viewport_size({800, 600});
    theme = std::make_shared<Theme>();
    theme->font = font;
    theme->font_size = 20;
    gui->theme = theme;
  }

  // The order matters: a control that asks the input state while handling the event finds it
  // already updated.
  void send(InputEvent& e) {
    input.parse_event(e);
    tree.push_input(e);
  }
  void key(SDL_Scancode sc, bool pressed = true, int mods = 0) {
    InputEventKey e;
    e.scancode = sc;
    e.keycode = SDL_GetKeyFromScancode(sc);
    e.mods = mods;
    e.pressed = pressed;
    send(e);
  }
  // Sends the modifiers with the release as well as with the press.
  void tap_key(SDL_Scancode sc, int mods = 0) {
    key(sc, true, mods);
    key(sc, false, mods);
  }
  void pad(SDL_GameControllerButton b, bool pressed = true) {
    InputEventGamepadButton e;
    e.button = b;
    e.pressed = pressed;
    send(e);
  }
  void stick_x(float v) {
    InputEventGamepadAxis e;
    e.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.value = v;
    send(e);
  }
  void mouse_button(Vec2 p, bool pressed) {
    InputEventMouseButton e;
    e.button = SDL_BUTTON_LEFT;
    e.pressed = pressed;
    e.position = p;
    send(e);
  }
  // The mask tells the receiver whether the left button is down during the move, which turns a
  // plain move into a drag.
  void mouse_move(Vec2 p, Vec2 rel, bool held) {
    InputEventMouseMotion e;
    e.position = p;
    e.relative = rel;
    e.button_mask = held ? SDL_BUTTON_LMASK : 0;
    send(e);
  }
  void click(Vec2 p) {
    mouse_button(p, true);
    mouse_button(p, false);
  }
  void wheel(Vec2 p, float dy) {
    InputEventMouseWheel e;
    e.position = p;
    e.delta = {0, dy};
    send(e);
  }
  // Sends the text as one text event with no key events, so typing "\n" here is not the same as
  // tapping Return.
  void type(const std::string& text) {
    InputEventText e;
    e.text = text;
    send(e);
  }
  // Steps a fixed 1/60 s regardless of real time, so results do not depend on the speed of the
  // machine.
  void frame() { tree.step_frame(1.0 / 60.0); }

  // Creates the control as a child of the root, beside the Gui rather than under it. The pointer
  // is for use only; tests do not delete it.
  template <class T, class... A>
  T* add(A&&... args) {
    return tree.root()->make_child<T>(std::forward<A>(args)...);
  }

  SceneTree tree;
  Input input;
  // Created as a child of the tree's root in SetUp, and not deleted here.
  Gui* gui = nullptr;
  std::shared_ptr<FakeFont> font = std::make_shared<FakeFont>();
  std::shared_ptr<Theme> theme;
};

}  // namespace zorvat::test
