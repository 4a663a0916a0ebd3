/*
 * Draws a scene tree through SDL2, into a window or a memory surface. A frame starts by building
 * the draw list and hashing it with the view; an unchanged hash can end the frame there. Otherwise
 * entries are transformed and gathered into one open batch of vertices and indices, which goes out
 * when texture, blend mode or clip changes, either to SDL or straight into the surface's pixels
 * through SoftRaster. Cached items are instead drawn into square textures that later frames copy.
 * Since the batch, the clip and the render target are shared state, the batch has to be flushed
 * before the clip or the target changes.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/SceneTree.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/SoftRaster.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

namespace {
void set_error(std::string* error) {
  if (error) *error = SDL_GetError();
}

// Folds a value into a running hash. The result depends on the order of the calls, so the same
// entries drawn in another order give another signature.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); }
// The float's exact bit pattern, so the smallest change in a position or tint changes the hash,
// with no tolerance.
std::uint64_t bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// An entry's item, recording, place, tint and blend mode.
std::uint64_t mix_entry(std::uint64_t h, const DrawList::Entry& e) {
  h = mix(h, reinterpret_cast<std::uintptr_t>(e.item));
  // The version stands in for the recording's contents, which saves hashing its vertices each
  // frame.
  h = mix(h, e.item->canvas().version());
  const Transform2D& t = e.transform;
  for (float f :
       {t.x.x, t.x.y, t.y.x, t.y.y, t.origin.x, t.origin.y, e.modulate.r, e.modulate.g, e.modulate.b, e.modulate.a})
    h = mix(h, bits(f));
  return mix(h, static_cast<std::uint64_t>(e.item->blend));
}

// The area of a triangle inside a rectangle: the triangle cut against each edge in turn.
double clipped_area(Vec2 a, Vec2 b, Vec2 c, const Rect2& r) {
  // Sutherland-Hodgman clipping: each pass reads the polygon from one buffer and writes what lies
  // on the inner side of one edge to the other. A convex polygon gains at most one corner per
  // edge, so a triangle ends with at most 3 + 4 = 7 points and the buffers of 9 hold them.
  const Vec2 lo = r.position, hi = r.end();
  const bool inside = std::min({a.x, b.x, c.x}) >= lo.x && std::max({a.x, b.x, c.x}) <= hi.x &&
                      std::min({a.y, b.y, c.y}) >= lo.y && std::max({a.y, b.y, c.y}) <= hi.y;
  if (inside) return std::abs(static_cast<double>((b - a).cross(c - a))) * 0.5;  // most triangles
  Vec2 buf[2][9];
  int n = 3;
  buf[0][0] = a, buf[0][1] = b, buf[0][2] = c;
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    const Vec2* in = buf[edge % 2];
    Vec2* out = buf[(edge + 1) % 2];
    auto inside = [&](Vec2 p) {
      switch (edge) {
        case 0: return p.x >= lo.x;
        case 1: return p.x <= hi.x;
        case 2: return p.y >= lo.y;
        default: return p.y <= hi.y;
      }
    };
    auto cross = [&](Vec2 p, Vec2 q) {
      float t = 0.0f;
      switch (edge) {
        // The division is sound because this is called just for a segment with one end on each
        // side of the edge, so the two coordinates differ.
        case 0: t = (lo.x - p.x) / (q.x - p.x); break;
        case 1: t = (hi.x - p.x) / (q.x - p.x); break;
        case 2: t = (lo.y - p.y) / (q.y - p.y); break;
        default: t = (hi.y - p.y) / (q.y - p.y); break;
      }
      return p + (q - p) * t;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      Vec2 p = in[i], q = in[(i + 1) % n];
      bool pin = inside(p), qin = inside(q);
      // An inner corner is kept, and a side that crosses the edge adds its crossing point after
      // it, which preserves the order around the polygon that the area sum relies on.
      if (pin) out[m++] = p;
      if (pin != qin) out[m++] = cross(p, q);
    }
    n = m;
  }
  // Four passes bring the result back to the first buffer. If a pass leaves no points the loop
  // stops early, perhaps on the other buffer, but then n is 0 and nothing is read.
  const Vec2* poly = buf[0];
  double twice = 0.0;
  // The shoelace sum gives twice the signed area. The triangle (0,0), (10,0), (0,10) cut to the
  // rectangle from 0 to 5 on both axes leaves a 5 by 5 square: the sum is 50 and the result 25.
  // Taking the absolute value makes the winding irrelevant.
  for (int i = 0; i < n; ++i) twice += static_cast<double>(poly[i].cross(poly[(i + 1) % n]));
  return std::abs(twice) * 0.5;
}
}  // namespace

double Renderer::Stats::screens_filled() const {
  // Before the first frame, or with a window of no size, the area is 0 and the answer is 0 rather
  // than a division by it.
  return screen_area > 0.0 ? pixels_filled / screen_area : 0.0;
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window)
    : _renderer(renderer), _surface(surface), _window(window) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  // Into memory (ARGB), pictures are ARGB too and squares RGBA; elsewhere the other way round.
  // Either way SDL copies a picture into a square and a square into the frame with the same
  // blitters, and so the same rounding, as the picture straight into the frame.
  // A window's pixels are ARGB or the same without alpha.
  const bool argb = _surface && (_surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                 _surface->format->format == SDL_PIXELFORMAT_RGB888);
  _square_format = argb ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888;
  // The device has to be installed before the white pixel below is made, since textures are
  // created on it.
  Texture::set_device(_renderer, argb ? Texture::Layout::ARGB : Texture::Layout::RGBA);
  // Added shapes go through a white pixel: the software renderer ignores ADD on untextured quads.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  _white_add = Texture::from_pixels(white, 1, 1);
  // Set to ADD once here, so _flush finds the mode it wants already in place and need not drain
  // SDL's queue to switch it.
  if (_white_add && _white_add->sdl()) SDL_SetTextureBlendMode(_white_add->sdl(), SDL_BLENDMODE_ADD);
}

Renderer::~Renderer() {
  // Textures belong to the SDL renderer, so the cached squares and the white pixel go before it
  // does. The device is cleared only if it is still this renderer, which leaves a newer one's
  // registration alone. A window's surface is SDL's to free; the offscreen one is ours, and goes
  // last because the renderer draws into it.
  for (Group& g : _groups) _free(g);
  _white_add.reset();
  if (Texture::device() == _renderer) Texture::set_device(nullptr);
  SDL_DestroyRenderer(_renderer);
  if (_surface && !_window) SDL_FreeSurface(_surface);
}

bool Renderer::has_gpu(const std::string& devices, const std::string& control) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // The error code overloads report a missing path as "not there" instead of throwing; a missing
  // directory just gives an empty loop.
  std::error_code ec;
  if (std::filesystem::exists(control, ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(devices, ec)) {
    const std::string name = entry.path().filename().string();
    // rfind at position 0 is a prefix test: "card0" and "renderD128" match, while "by-path" does
    // not.
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  (void)devices;
  (void)control;
  return true;
#endif
}

std::unique_ptr<Renderer> Renderer::create(SDL_Window* window, bool software, bool vsync, std::string* error) {
  if (!window) return nullptr;
  Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = software ? nullptr : SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  // No surface is passed for an accelerated renderer, so the constructor picks the RGBA picture
  // layout and ARGB squares.
  if (r) return std::unique_ptr<Renderer>(new Renderer(r, nullptr));
  // Reached both when software was asked for and when no accelerated renderer could be made. The
  // vsync flag is not passed on here.
  r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    set_error(error);
    return nullptr;
  }
  // Passing the window along marks the surface as borrowed: the destructor then leaves it alone,
  // and each frame fetches it again.
  return std::unique_ptr<Renderer>(new Renderer(r, SDL_GetWindowSurface(window), window));
}

std::unique_ptr<Renderer> Renderer::create_offscreen(int width, int height, std::string* error) {
  // ARGB: SDL has ready-made blitters for it, where copies onto RGBA take its slow general one.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    set_error(error);
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    set_error(error);
    // No Renderer exists yet to own the surface, so it is released by hand on this path.
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(r, s));
}

int Renderer::width() const {
  int w = 0, h = 0;
  // This is the output size in pixels, which can differ from the window's size on high-density
  // displays. If SDL fails, the zeros set above remain.
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int Renderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

Camera2D* Renderer::current_camera(SceneTree& tree) {
  // The group's order decides between several enabled cameras. Nodes in the group that are not
  // cameras fail the cast and are passed over.
  for (Node* n : tree.get_nodes_in_group(Camera2D::GROUP)) {
    auto* c = dynamic_cast<Camera2D*>(n);
    if (c && c->enabled) return c;
  }
  return nullptr;
}

void Renderer::place_camera(SceneTree& tree) {
  // Nothing is drawn for such a frame, so the last frame's costs are cleared as well.
  _stats = {};
  if (Camera2D* camera = current_camera(tree))
    camera->set_viewport_size({static_cast<float>(width()), static_cast<float>(height())});
}

void Renderer::render(SceneTree& tree) { render(tree.root(), current_camera(tree)); }

void Renderer::render(Node* root, Camera2D* camera) {
  // With skip_same false the frame is drawn even when its signature matches the last one.
  render_if_changed(root, camera, false);
}

bool Renderer::render_if_changed(SceneTree& tree) { return render_if_changed(tree.root(), current_camera(tree), true); }

bool Renderer::render_if_changed(Node* root, Camera2D* camera, bool skip_same) {
  // The window's pixels are made anew when it changes size.
  if (_window) _surface = SDL_GetWindowSurface(_window);
  // The list comes first: the signature, the clips and the drawing below all read it.
  _list.build(root);
  Transform2D view;
  if (camera) {
    // The viewport size is given before the transform is asked for, so that the camera works with
    // the size of this frame.
    camera->set_viewport_size({static_cast<float>(width()), static_cast<float>(height())});
    view = camera->get_canvas_transform();
  }
  const std::uint64_t signature = _signature(view);
  if (skip_same && signature == _shown_signature) {
    // A skipped frame reports no work but keeps its area, so screens_filled() gives 0 for it.
    _stats = {};
    _stats.screen_area = static_cast<double>(width()) * height();
    return false;
  }
  _shown_signature = signature;
  _stats = {};
  _stats.screen_area = static_cast<double>(width()) * height();
  SDL_SetRenderDrawColor(_renderer, clear_color.r8(), clear_color.g8(), clear_color.b8(), clear_color.a8());
  SDL_RenderClear(_renderer);
  // Clips are turned into pixels before the loop, since _set_clip and the empty-clip test look
  // them up by index.
  _place_clips(view);
  const auto& entries = _list.entries();
  for (std::size_t i = _first_shown(view); i < entries.size();) {
    const DrawList::Entry& e = entries[i];
    if (e.group) {
      // Finds the end of the unbroken run of entries that share this group. If _draw_group takes
      // the run, the loop jumps past it; if it declines, this entry is drawn singly below.
      std::size_t end = i;
      while (end < entries.size() && entries[end].group == e.group) ++end;
      if (_draw_group(i, end, view)) {
        i = end;
        continue;
      }
    }
    ++i;
    if (e.clip != DrawList::NO_CLIP) {
      const SDL_Rect& r = _clip_pixels[e.clip];
      if (r.w <= 0 || r.h <= 0) continue;  // clipped away in the window
    }
    _set_clip(e.clip);
    // World entries pass through the camera's view; the others are already placed in window
    // coordinates.
    _submit(e, e.world ? view * e.transform : e.transform);
  }
  // The last batch is still open here. It must go out under its own clip, before that clip is
  // lifted on the next line.
  _flush();
  _set_clip(DrawList::NO_CLIP);  // leave SDL unclipped for clears and captures
  // This counts the whole list, including entries skipped because something opaque covers them.
  _stats.items = static_cast<int>(_list.entries().size());
  // Trimming compares each group's and square's frame number with _frame, so it has to run before
  // the number moves on.
  _trim_groups();
  ++_frame;
  return true;
}

// Everything a frame's pixels depend on: the entries in order with their recordings, places,
// tints and clips, the view, the window and the clear colour.
std::uint64_t Renderer::_signature(const Transform2D& view) const {
  std::uint64_t h = mix(static_cast<std::uint64_t>(width()), static_cast<std::uint64_t>(height()));
  h = mix(h, Texture::changes());
  for (float f : {view.x.x, view.x.y, view.y.x, view.y.y, view.origin.x, view.origin.y, clear_color.r, clear_color.g,
                  clear_color.b, clear_color.a})
    h = mix(h, bits(f));
  for (const DrawList::Entry& e : _list.entries()) {
    h = mix_entry(h, e);
    h = mix(h, static_cast<std::uint64_t>(e.z + 65536));
    // The layer is doubled to leave the lowest bit free for the world flag: layer 0 gives 131073
    // in the world and 131072 outside it.
    h = mix(h, static_cast<std::uint64_t>(e.layer + 65536) * 2 + (e.world ? 1 : 0));
    h = mix(h, reinterpret_cast<std::uintptr_t>(e.group));
    // The clip's rectangle is hashed rather than its index, so moving or resizing a clip counts as
    // a change even if its index stays the same.
    if (e.clip != DrawList::NO_CLIP) {
      const Rect2& r = _list.clips()[static_cast<std::size_t>(e.clip)].rect;
      for (float f : {r.position.x, r.position.y, r.size.x, r.size.y}) h = mix(h, bits(f));
    }
  }
  return h;
}

// Works in two parts. The checks down to the loop over the run draw nothing, so returning false
// there leaves the caller free to draw the entries itself. After that the run counts as handled:
// squares in view are made if missing and copied to the window.
bool Renderer::_draw_group(std::size_t first, std::size_t end, const Transform2D& view) {
  const auto& entries = _list.entries();
  const DrawList::Entry& head = entries[first];
  if (!SDL_RenderTargetSupported(_renderer)) return false;
  for (std::size_t i = end; i < entries.size(); ++i)
    if (entries[i].group == head.group) return false;  // split by other drawing: keep the order
  const Transform2D base = head.world ? view * head.transform : head.transform;
  // Squares hold the drawing at one scale and copy it unturned.
  if (base.x.y != 0.0f || base.y.x != 0.0f || base.x.x <= 0.0f || base.y.y <= 0.0f) return false;
  // Just the scale of the view goes in, along with each entry's own transform. Panning the camera
  // therefore keeps the squares, while zooming, or moving the item itself, makes them anew.
  std::uint64_t signature = mix(bits(base.x.x), bits(base.y.y));
  Rect2 content;
  for (std::size_t i = first; i < end; ++i) {
    const DrawList::Entry& e = entries[i];
    if (e.clip != DrawList::NO_CLIP) return false;
    signature = mix_entry(signature, e);
    Rect2 r = DrawList::transform_rect(e.world ? view * e.transform : e.transform, e.item->canvas().bounds());
    // The first rectangle starts the union by itself; merging it with the empty one at the origin
    // would stretch the content to the window's corner.
    content = i == first ? r : content.merge(r);
  }
  auto it = std::find_if(_groups.begin(), _groups.end(), [&](const Group& g) { return g.root == head.group; });
  if (it == _groups.end()) {
    _groups.push_back({head.group, signature, {}, _frame});
    // push_back may move the groups in memory, so the iterator is taken again afterwards.
    it = _groups.end() - 1;
  }
  Group& group = *it;
  if (group.signature != signature) {
    _free(group);
    group.signature = signature;
  }
  // Marked before the early return for content out of view, so an item scrolled off the window is
  // not dropped by _trim_groups for that alone.
  group.drawn = _frame;
  // Entries batched so far lie beneath this item and must reach the target before its squares do.
  // It also keeps them out of a square's texture, should one be made below.
  _flush();
  _set_clip(DrawList::NO_CLIP);
  const Vec2 origin = base.origin;
  // Squares land on whole pixels, so that copying them at their own size needs no resampling.
  const Vec2 placed{std::round(origin.x), std::round(origin.y)};
  const Rect2 area = _visible_area();
  const Rect2 shown = content.intersection(area);
  if (shown.size.x <= 0.0f || shown.size.y <= 0.0f) return true;
  const float side = static_cast<float>(SQUARE);
  // Squares are numbered from the item's origin, which may lie outside the window. With the origin
  // at -300 and content filling a window 800 wide, x0 is floor(300 / 256) = 1 and x1 is ceil(1100
  // / 256) - 1 = 4. The ceiling less one also avoids an extra square when the content ends exactly
  // on a border.
  const int x0 = static_cast<int>(std::floor((shown.position.x - placed.x) / side));
  const int y0 = static_cast<int>(std::floor((shown.position.y - placed.y) / side));
  const int x1 = static_cast<int>(std::ceil((shown.end().x - placed.x) / side)) - 1;
  const int y1 = static_cast<int>(std::ceil((shown.end().y - placed.y) / side)) - 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Looking up a missing square inserts an empty one, which is why a failed _make_square
      // erases it again: a square that stays in the map has a texture.
      Square& square = group.squares[{x, y}];
      const Vec2 corner{x * side, y * side};
      if (!square.texture) {
        if (!_make_square(square, first, end, view, origin + corner)) {
          group.squares.erase({x, y});
          continue;
        }
        ++_stats.squares_made;
      }
      square.used = _frame;
      const SDL_Rect dst{static_cast<int>(placed.x + corner.x), static_cast<int>(placed.y + corner.y), SQUARE, SQUARE};
      SDL_RenderCopy(_renderer, square.texture, nullptr, &dst);
      ++_stats.geometry_calls;
      ++_stats.squares_drawn;
      // Only the part of the square inside the window counts as filled.
      _stats.pixels_filled +=
          Rect2(static_cast<float>(dst.x), static_cast<float>(dst.y), side, side).intersection(area).area();
    }
  return true;
}

// The square's drawing starts at `origin` in the window, as the entries would draw there this
// frame but for the fraction of a pixel that placing the square rounds away.
bool Renderer::_make_square(Square& square, std::size_t first, std::size_t end, const Transform2D& view,
                            Vec2 origin) {
  square.texture = SDL_CreateTexture(_renderer, _square_format, SDL_TEXTUREACCESS_TARGET, SQUARE, SQUARE);
  if (!square.texture) return false;
  // Blended when copied, so the parts of the square that nothing was drawn on let the background
  // through.
  SDL_SetTextureBlendMode(square.texture, SDL_BLENDMODE_BLEND);
  if (SDL_SetRenderTarget(_renderer, square.texture) != 0) {
    SDL_DestroyTexture(square.texture);
    square.texture = nullptr;
    return false;
  }
  // Clearing to full transparency is needed because a new target's contents are undefined. The
  // draw colour is left changed, and the next frame sets its own before clearing.
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
  SDL_RenderClear(_renderer);
  // While this is set, _visible_area answers with the square instead of the window, and SoftRaster
  // is kept out, since it writes to the window's surface and not to this texture.
  _making_square = true;
  // Moves the square's top left corner to (0, 0), where the texture's own coordinates begin.
  const Transform2D shift = Transform2D::translation(-origin);
  const auto& entries = _list.entries();
  for (std::size_t i = first; i < end; ++i) {
    const DrawList::Entry& e = entries[i];
    _submit(e, shift * (e.world ? view * e.transform : e.transform));
  }
  // The batch has to go out while the flag and the render target still point at the square;
  // afterwards it would land in the window.
  _flush();
  _making_square = false;
  SDL_SetRenderTarget(_renderer, nullptr);
  return true;
}

// Destroys the textures but leaves the group itself in the list, either to be filled again under a
// new signature or to be erased by _trim_groups.
void Renderer::_free(Group& group) {
  for (auto& [at, square] : group.squares)
    if (square.texture) SDL_DestroyTexture(square.texture);
  group.squares.clear();
}

int Renderer::cached_squares() const {
  int n = 0;
  for (const Group& g : _groups) n += static_cast<int>(g.squares.size());
  return n;
}

void Renderer::_trim_groups() {
  // Group has no destructor that releases its textures, so they are freed here before the erase
  // below forgets them.
  for (Group& g : _groups)
    if (g.drawn != _frame) _free(g);
  std::erase_if(_groups, [this](const Group& g) { return g.drawn != _frame; });
  // The extra 2 each way allows for squares cut by the window's borders. At 1280 by 720 this is 2
  // * (5 + 2) * (2 + 2) = 56 squares.
  const int keep = 2 * (width() / SQUARE + 2) * (height() / SQUARE + 2);
  int held = cached_squares();
  while (held > keep) {
    Group* oldest_group = nullptr;
    std::pair<int, int> oldest_at{};
    // Starting from the current frame with a strict comparison means that squares used this frame
    // are never picked, even if that leaves more than the limit.
    std::int64_t oldest = _frame;
    for (Group& g : _groups)
      for (const auto& [at, square] : g.squares)
        if (square.used < oldest) oldest = square.used, oldest_group = &g, oldest_at = at;
    if (!oldest_group) break;  // every square is in view
    SDL_DestroyTexture(oldest_group->squares[oldest_at].texture);
    oldest_group->squares.erase(oldest_at);
    --held;
  }
}


// Keeps _clip_pixels in step with the list's clips, so that an entry's clip number indexes both.
void Renderer::_place_clips(const Transform2D& view) {
  const auto& clips = _list.clips();
  _clip_pixels.resize(clips.size());
  if (clips.empty()) return;
  const float w = static_cast<float>(width()), h = static_cast<float>(height());
  for (std::size_t i = 0; i < clips.size(); ++i) {
    Rect2 r = clips[i].world ? DrawList::transform_rect(view, clips[i].rect) : clips[i].rect;
    // Pixel edges rounded the way SDL fills: a quad from 10 to 20 covers pixels 10..19.
    int x0 = static_cast<int>(std::lround(std::clamp(r.position.x, 0.0f, w)));
    int y0 = static_cast<int>(std::lround(std::clamp(r.position.y, 0.0f, h)));
    int x1 = static_cast<int>(std::lround(std::clamp(r.end().x, 0.0f, w)));
    int y1 = static_cast<int>(std::lround(std::clamp(r.end().y, 0.0f, h)));
    // Clamping both edges to the window makes a clip outside it empty: one from -50 to -10 becomes
    // 0 to 0, of width 0, and the render loop skips its entries.
    _clip_pixels[i] = {x0, y0, x1 - x0, y1 - y0};
  }
}

void Renderer::_set_clip(int clip) {
  const bool on = clip != DrawList::NO_CLIP;
  if (!on && !_clipped) return;
  // Pixel rectangles are compared, not clip numbers, so different clips that cover the same pixels
  // share a batch.
  if (on && _clipped) {
    const SDL_Rect& r = _clip_pixels[clip];
    if (r.x == _clip_now.x && r.y == _clip_now.y && r.w == _clip_now.w && r.h == _clip_now.h) return;
  }
  // Only a change of clip ends the batch. Queued draws must run under the clip they were
  // batched with, so they go out before SDL's clip moves, as for a texture's blend mode.
  _flush();
  SDL_RenderFlush(_renderer);
  _clipped = on;
  // Updated after the flush above, because _flush measures and fills with the old rectangle.
  if (on) _clip_now = _clip_pixels[clip];
  SDL_RenderSetClipRect(_renderer, on ? &_clip_now : nullptr);
}

// An entry that paints the whole window opaquely hides everything before it: start there.
std::size_t Renderer::_first_shown(const Transform2D& view) const {
  const auto& entries = _list.entries();
  const Rect2 window{0.0f, 0.0f, static_cast<float>(width()), static_cast<float>(height())};
  // Searches from the top down, so the first hit is the last covering entry and saves the most
  // drawing.
  for (std::size_t i = entries.size(); i-- > 0;) {
    const DrawList::Entry& e = entries[i];
    // Cached, clipped, added or see-through entries cannot be relied on to hide what lies below,
    // so they are not considered.
    if (e.group || e.clip != DrawList::NO_CLIP || e.item->blend != CanvasItem::BlendMode::MIX || e.modulate.a < 1.0f)
      continue;
    const Canvas& canvas = e.item->canvas();
    if (canvas.index().indexed()) continue;
    const Transform2D t = e.world ? view * e.transform : e.transform;
    // For a turned shape the merged corners give a bounding box larger than the shape, which could
    // seem to cover the window when it does not.
    if (t.x.y != 0.0f || t.y.x != 0.0f) continue;
    const auto& vertices = canvas.vertices();
    for (const Canvas::Command& cmd : canvas.commands()) {
      // Four vertices and six indices make one quad of two triangles, the only form whose corners
      // are enough to tell what it covers.
      if (cmd.vertex_count != 4 || cmd.index_count != 6) continue;
      if (cmd.kind != Canvas::Kind::RECT && !(cmd.kind == Canvas::Kind::TEXTURE && cmd.texture->opaque())) continue;
      bool solid = true;
      Rect2 r;
      for (int k = 0; k < 4; ++k) {
        const SDL_Vertex& v = vertices[static_cast<std::size_t>(cmd.first_vertex + k)];
        // One corner with alpha below 255 would let the background show through, so all four must
        // be opaque.
        solid = solid && v.color.a == 255;
        Rect2 p{t.xform({v.position.x, v.position.y}), {}};
        r = k == 0 ? p : r.merge(p);
      }
      if (solid && r.encloses(window)) return i;
    }
  }
  // No entry covers the window, so drawing starts at the very first.
  return 0;
}

Rect2 Renderer::_visible_area() const {
  // Tested first, because the square being made is the target whatever the window's clip is.
  if (_making_square) return {0.0f, 0.0f, static_cast<float>(SQUARE), static_cast<float>(SQUARE)};
  if (_clipped) return Rect2(static_cast<float>(_clip_now.x), static_cast<float>(_clip_now.y),
                             static_cast<float>(_clip_now.w), static_cast<float>(_clip_now.h));
  return {0.0f, 0.0f, static_cast<float>(width()), static_cast<float>(height())};
}

void Renderer::_submit(const DrawList::Entry& e, const Transform2D& t) {
  const Canvas& canvas = e.item->canvas();
  SDL_BlendMode blend = e.item->blend == CanvasItem::BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // Channels in 0..256 so that white leaves a colour exactly as it was.
  auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
  // With 0.5 a channel becomes 128, and _append then turns a colour of 200 into (200 * 128) >> 8 =
  // 100. At 256 a value of 255 stays 255, which a scale of 0..255 with the same shift would lower
  // to 254.
  const int tint[4] = {channel(e.modulate.r), channel(e.modulate.g), channel(e.modulate.b), channel(e.modulate.a)};
  const auto& commands = canvas.commands();
  const CanvasIndex& index = canvas.index();
  if (!index.indexed()) {
    for (const auto& cmd : commands) _append(canvas, cmd, blend, t, tint);
    return;
  }
  // A large recording (a whole map): only what lies in the window, in its batching order.
  Rect2 area = DrawList::transform_rect(t.affine_inverse(), _visible_area()).grow(1.0f);
  // The visible area was taken back through the inverse transform because the index works in the
  // recording's own coordinates. The margin of one unit keeps shapes that just touch the border.
  index.query(area, _visible);
  for (int i : _visible) _append(canvas, commands[static_cast<std::size_t>(i)], blend, t, tint);
}

void Renderer::_append(const Canvas& canvas, const Canvas::Command& cmd, SDL_BlendMode blend, const Transform2D& t,
                       const int (&tint)[4]) {
  // An alpha that rounds to 0 adds nothing in either blend mode, so such shapes never reach the
  // batch.
  if (cmd.vertex_count == 0 || tint[3] == 0) return;
  // Blended shapes go untextured (SDL fills those faster); added ones need the white pixel.
  SDL_Texture* tex = cmd.texture ? cmd.texture->sdl() : blend == SDL_BLENDMODE_ADD ? _white_add->sdl() : nullptr;
  if (cmd.texture && !tex) return;
  // A change of texture or blend mode closes the batch. Clips need no test here, as _set_clip
  // flushes when they change.
  if (tex != _batch_texture || blend != _batch_blend || !_batch_open) {
    _flush();
    _batch_texture = tex;
    _batch_blend = blend;
    _batch_open = true;
  }
  const int mr = tint[0], mg = tint[1], mb = tint[2], ma = tint[3];
  const bool tinted = mr != 256 || mg != 256 || mb != 256 || ma != 256;
  const SDL_Vertex* src = canvas.vertices().data();
  const int* src_idx = canvas.indices().data();
  const int need_v = _vertex_count + cmd.vertex_count, need_i = _index_count + cmd.index_count;
  // Buffers at least double when they grow and are not shrunk, so a steady scene soon stops
  // allocating. The vector's size is capacity here; _vertex_count says how much is in use.
  if (need_v > static_cast<int>(_vertices.size())) _vertices.resize(std::max<std::size_t>(need_v, _vertices.size() * 2));
  if (need_i > static_cast<int>(_indices.size())) _indices.resize(std::max<std::size_t>(need_i, _indices.size() * 2));
  // Taken after the resize, which may have moved the buffer.
  SDL_Vertex* out = _vertices.data() + _vertex_count;
  for (int i = 0; i < cmd.vertex_count; ++i) {
    const SDL_Vertex& v = src[cmd.first_vertex + i];
    out[i].position.x = t.x.x * v.position.x + t.y.x * v.position.y + t.origin.x;
    out[i].position.y = t.x.y * v.position.x + t.y.y * v.position.y + t.origin.y;
    out[i].tex_coord = v.tex_coord;
    if (tinted) {
      out[i].color = {static_cast<Uint8>((v.color.r * mr) >> 8), static_cast<Uint8>((v.color.g * mg) >> 8),
                      static_cast<Uint8>((v.color.b * mb) >> 8), static_cast<Uint8>((v.color.a * ma) >> 8)};
    } else {
      out[i].color = v.color;
    }
  }
  // Indices count from the start of the recording's vertices and must be moved to where those now
  // sit in the batch. With 8 vertices batched and a command starting at vertex 20, the shift is
  // -12, so index 21 becomes 9.
  const int shift = _vertex_count - cmd.first_vertex;
  int* out_idx = _indices.data() + _index_count;
  for (int i = 0; i < cmd.index_count; ++i) out_idx[i] = src_idx[cmd.first_index + i] + shift;
  _vertex_count = need_v;
  _index_count = need_i;
}

// Sends the open batch by one of three ways: plain shapes through SoftRaster, plain shapes through
// SDL, or textured ones through _draw_textured. An empty batch just resets the state, so calling
// it again is harmless.
void Renderer::_flush() {
  if (_index_count > 0) {
    // Measured with the clip now in force, one more reason to flush before the clip changes.
    const Rect2 area = _visible_area();
    const SDL_Vertex* v = _vertices.data();
    for (int i = 0; i + 2 < _index_count; i += 3) {
      const SDL_FPoint &a = v[_indices[i]].position, &b = v[_indices[i + 1]].position, &c = v[_indices[i + 2]].position;
      _stats.pixels_filled += clipped_area({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, area);
    }
  }
  if (_index_count > 0 && !_batch_texture && _draws_itself()) {
    // Plain shapes in memory: fill them here, after what SDL holds queued.
    SDL_RenderFlush(_renderer);
    const SDL_Rect whole{0, 0, _surface->w, _surface->h};
    SoftRaster::fill(_surface, _clipped ? _clip_now : whole, _vertices.data(), _indices.data(), _index_count);
    ++_stats.geometry_calls;
    _stats.vertices += _vertex_count;
  } else if (_index_count > 0 && !_batch_texture) {
    SDL_SetRenderDrawBlendMode(_renderer, _batch_blend);
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), _vertex_count, _indices.data(), _index_count);
    ++_stats.geometry_calls;
    _stats.vertices += _vertex_count;
  } else if (_index_count > 0) {
    // SDL reads a texture's blend mode when its queued draws run, not when they are queued:
    // draw what is queued before changing it, or earlier batches would take the new mode.
    SDL_BlendMode current = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(_batch_texture, &current);
    if (current != _batch_blend) {
      SDL_RenderFlush(_renderer);
      SDL_SetTextureBlendMode(_batch_texture, _batch_blend);
    }
    _draw_textured();
    ++_stats.geometry_calls;
    _stats.vertices += _vertex_count;
  }
  // Only the counts go back to zero; the buffers keep their size for the next batch.
  _vertex_count = 0;
  _index_count = 0;
  _batch_open = false;
}

void Renderer::_draw_textured() {
  const SDL_Vertex* v = _vertices.data();
  const int* idx = _indices.data();
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  void* pixels = nullptr;
  int pitch = 0;
  // The lock stands last in the chain, so it is taken only when the other tests pass, and the
  // early return below leaves nothing locked.
  const bool in_memory = fill_in_memory && !_making_square && SoftRaster::supports(_surface) &&
                         SDL_QueryTexture(_batch_texture, &format, &access, &w, &h) == 0 &&
                         access == SDL_TEXTUREACCESS_STREAMING && format == _surface->format->format &&
                         SDL_LockTexture(_batch_texture, nullptr, &pixels, &pitch) == 0;
  if (!in_memory) {
    SDL_RenderGeometry(_renderer, _batch_texture, v, _vertex_count, idx, _index_count);
    return;
  }
  // The software renderer's streaming pixels are its texture's own: they stay put unlocked.
  SDL_UnlockTexture(_batch_texture);
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(_batch_texture, &mode);
  const SoftRaster::Picture picture{pixels, pitch, w, h, mode != SDL_ScaleModeNearest};
  const SDL_Rect whole{0, 0, _surface->w, _surface->h};
  const SDL_Rect clip = _clipped ? _clip_now : whole;
  // SDL pairs each triangle with the one before it; the pairs it copies as rectangles are
  // copied here, and whatever lies between goes to SDL first.
  int sent = 0, pending = -1;
  // `sent` marks the indices already dealt with and `pending` the triangle waiting for a partner.
  // With triangles at 0, 3, 6 and 9, if the first two form a quad that is copied, sent becomes 6;
  // if the other two do not pair, indices 6 to 11 go to SDL after the loop.
  for (int i = 0; i + 2 < _index_count; i += 3) {
    if (pending < 0 || !SoftRaster::is_upright_quad(v, idx + pending, idx + i)) {
      pending = i;
      continue;
    }
    if (pending > sent) SDL_RenderGeometry(_renderer, _batch_texture, v, _vertex_count, idx + sent, pending - sent);
    // SoftRaster writes the pixels at once, while SDL may still hold earlier draws queued; they
    // must run first or they would cover this copy.
    SDL_RenderFlush(_renderer);
    // If the copy is refused, sent stays at the pair's start, so both triangles go to SDL with the
    // next stretch.
    sent = SoftRaster::copy(_surface, clip, picture, _batch_blend, v, idx + pending) ? i + 3 : pending;
    pending = -1;
  }
  if (_index_count > sent)
    SDL_RenderGeometry(_renderer, _batch_texture, v, _vertex_count, idx + sent, _index_count - sent);
}

bool Renderer::_draws_itself() const {
  // Shapes being drawn into a square stay with SDL, as SoftRaster fills the surface and not the
  // texture.
  return fill_in_memory && _batch_blend == SDL_BLENDMODE_BLEND && !_making_square && SoftRaster::supports(_surface);
}

void Renderer::present() {
  SDL_RenderPresent(_renderer);
  // The texture last drawn may be gone by the next frame, so its pointer is not kept.
  _batch_texture = nullptr;
}

std::vector<std::uint8_t> Renderer::read_pixels() const {
  int w = width(), h = height();
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  // A zero-sized output gives an empty buffer and is treated as a failure too. SDL converts to
  // RGBA whatever the target's own format, with rows packed at w * 4 bytes: 640 by 360 takes
  // 921600 bytes.
  if (px.empty() || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
    return {};
  }
  return px;
}

bool Renderer::capture_png(const std::string& path) const {
  auto px = read_pixels();
  if (px.empty()) return false;
  return PngWriter::write(path, px.data(), width(), height());
}

}  // namespace zorvat
