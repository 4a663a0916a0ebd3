#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Transform2D.hpp"
#include "engine/render/DrawList.hpp"

namespace zorvat {

class Camera2D;
class Node;
class SceneTree;
class Texture;

// The SDL backend: draws the tree's layers in order through the camera, batching every run
// of the same texture, blend mode and clip into one SDL_RenderGeometry call. It installs itself
// as the Texture device, so there is one live Renderer at a time.
class Renderer {
 public:
  struct Stats {
    int items = 0;
    int geometry_calls = 0;
    int vertices = 0;
  };

  // A renderer for a window: the software one when asked (headless), else accelerated with a
  // software fallback. Null with SDL's message in `error` when none can be made.
  static std::unique_ptr<Renderer> create(SDL_Window* window, bool software, bool vsync, std::string* error = nullptr);
  // A software renderer drawing into memory, for tests and benchmarks.
  static std::unique_ptr<Renderer> create_offscreen(int width, int height, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Color clear_color{0.0f, 0.0f, 0.0f, 1.0f};

  // Clears and draws the tree with its current camera.
  void render(SceneTree& tree);
  // Clears and draws the nodes under `root`; the world layer goes through `camera` when given.
  void render(Node* root, Camera2D* camera);
  void present();

  // The first enabled camera of the tree, or null.
  static Camera2D* current_camera(SceneTree& tree);

  int width() const;
  int height() const;
  // The last drawn frame as RGBA rows; empty on failure.
  std::vector<std::uint8_t> read_pixels() const;
  // The last drawn frame as a PNG file. Call before present().
  bool capture_png(const std::string& path) const;

  SDL_Renderer* sdl() const { return _renderer; }
  const Stats& stats() const { return _stats; }
  const DrawList& draw_list() const { return _list; }

 private:
  Renderer(SDL_Renderer* renderer, SDL_Surface* surface);
  void _submit(const DrawList::Entry& entry, const Transform2D& transform);
  void _flush();
  // Window pixels of each clip of the list, for this frame's view.
  void _place_clips(const Transform2D& view);
  void _set_clip(int clip);

  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // the offscreen target, owned
  std::shared_ptr<Texture> _white_add;  // added shapes; its own texture, so no mode switch flushes
  DrawList _list;
  Stats _stats;
  // Batch buffers: sized up once and reused, counts tracked apart so no frame re-initialises them.
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  int _vertex_count = 0;
  int _index_count = 0;
  SDL_Texture* _batch_texture = nullptr;
  SDL_BlendMode _batch_blend = SDL_BLENDMODE_BLEND;
  bool _batch_open = false;
  std::vector<SDL_Rect> _clip_pixels;
  SDL_Rect _clip_now{};        // what SDL clips to while _clipped
  bool _clipped = false;
};

}  // namespace zorvat
