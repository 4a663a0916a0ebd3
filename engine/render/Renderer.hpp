#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Transform2D.hpp"
#include "engine/render/Canvas.hpp"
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
  // The side of one square of cached drawing (CanvasItem::cache_as_texture), in window pixels.
  static constexpr int SQUARE = 256;

  // What the last frame cost; test and benchmark support.
  struct Stats {
    int items = 0;
    int geometry_calls = 0;  // draw calls sent to SDL
    int vertices = 0;
    double pixels_filled = 0.0;  // area of every triangle sent, inside its clip and the window
    double screen_area = 0.0;
    int squares_drawn = 0;  // squares of cached drawing copied to the window
    int squares_made = 0;   // of those, drawn into their texture this frame
    double screens_filled() const;  // pixels_filled over the window's area
  };

  // A renderer for a window: the software one when asked (headless), else accelerated with a
  // software fallback. Null with SDL's message in `error` when none can be made. The software
  // one draws into the window's own pixels, through SoftRaster like the memory renderer.
  static std::unique_ptr<Renderer> create(SDL_Window* window, bool software, bool vsync, std::string* error = nullptr);
  // Whether the machine shows a graphics device (Linux lists them under `devices`, and a
  // driver without them as `control`). Without one the system's GL is a software rasteriser:
  // slower than our own drawing, and it holds some 90 MB for its compiler and code.
  static bool has_gpu(const std::string& devices = "/dev/dri", const std::string& control = "/dev/nvidiactl");
  // A software renderer drawing into memory, for tests and benchmarks.
  static std::unique_ptr<Renderer> create_offscreen(int width, int height, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Color clear_color{0.0f, 0.0f, 0.0f, 1.0f};
  // Plain blended shapes and textured rectangles drawn into the memory surface are filled and
  // copied by SoftRaster (same pixels, far fewer passes). Off sends them through SDL; test and
  // benchmark support.
  bool fill_in_memory = true;

  // Clears and draws the tree with its current camera.
  void render(SceneTree& tree);
  // Clears and draws the nodes under `root`; the world layer goes through `camera` when given.
  void render(Node* root, Camera2D* camera);
  // The same, unless the frame would be the very one last drawn (nothing moved, redrew or
  // changed tint): then nothing is drawn and it returns false, and the window can keep
  // showing what it shows. invalidate() forgets the last frame (the window was exposed).
  bool render_if_changed(SceneTree& tree);
  void invalidate() { _shown_signature = 0; }
  void present();

  // Gives the tree's camera this window's size without drawing, for frames nobody sees.
  void place_camera(SceneTree& tree);
  // The first enabled camera of the tree, or null.
  static Camera2D* current_camera(SceneTree& tree);

  int width() const;
  int height() const;
  // The last drawn frame as RGBA rows; empty on failure.
  std::vector<std::uint8_t> read_pixels() const;
  // The last drawn frame as a PNG file. Call before present().
  bool capture_png(const std::string& path) const;

  // Squares of cached drawing held, over every cached item.
  int cached_squares() const;

  SDL_Renderer* sdl() const { return _renderer; }
  const Stats& stats() const { return _stats; }
  const DrawList& draw_list() const { return _list; }

 private:
  Renderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window = nullptr);
  void _submit(const DrawList::Entry& entry, const Transform2D& transform);
  void _append(const Canvas& canvas, const Canvas::Command& cmd, SDL_BlendMode blend, const Transform2D& t,
               const int (&tint)[4]);
  void _flush();
  // Sends the open textured batch, copying the rectangles SoftRaster copies as SDL would into
  // the memory surface itself and the rest through SDL, in order.
  void _draw_textured();
  // Whether the open batch of plain shapes is filled by SoftRaster rather than SDL: blended,
  // drawn into the memory surface.
  bool _draws_itself() const;
  // The window rectangle that the current clip leaves, in window pixels (or the square being
  // made).
  Rect2 _visible_area() const;
  struct Square {
    SDL_Texture* texture = nullptr;
    std::int64_t used = 0;  // frame
  };
  struct Group {
    const CanvasItem* root = nullptr;
    std::uint64_t signature = 0;
    std::map<std::pair<int, int>, Square> squares;
    std::int64_t drawn = 0;  // frame
  };
  // Draws the entries [first, end) of one cache_as_texture item from its squares; false when
  // they must be drawn as they are.
  bool _draw_group(std::size_t first, std::size_t end, const Transform2D& view);
  bool _make_square(Square& square, std::size_t first, std::size_t end, const Transform2D& view, Vec2 origin);
  std::size_t _first_shown(const Transform2D& view) const;
  bool render_if_changed(Node* root, Camera2D* camera, bool skip_same);
  std::uint64_t _signature(const Transform2D& view) const;
  // Frees the squares of items no longer drawn, and the oldest beyond what two windows need.
  void _trim_groups();
  static void _free(Group& group);
  // Window pixels of each clip of the list, for this frame's view.
  void _place_clips(const Transform2D& view);
  void _set_clip(int clip);

  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // the offscreen target, owned; or the window's, which SDL owns
  SDL_Window* _window = nullptr;    // set when drawing into the window's own pixels
  Uint32 _square_format = SDL_PIXELFORMAT_ARGB8888;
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
  std::vector<int> _visible;  // commands of a large recording that are in view
  std::vector<Group> _groups;
  std::int64_t _frame = 0;
  bool _making_square = false;
  std::uint64_t _shown_signature = 0;
};

}  // namespace zorvat
