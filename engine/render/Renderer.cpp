#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneTree.hpp"
#include "engine/io/PngWriter.hpp"
#include "engine/render/Camera2D.hpp"
#include "engine/render/CanvasItem.hpp"
#include "engine/render/Texture.hpp"

namespace zorvat {

namespace {
void set_error(std::string* error) {
  if (error) *error = SDL_GetError();
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface) : _renderer(renderer), _surface(surface) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  Texture::set_device(_renderer);
  // Added shapes go through a white pixel: the software renderer ignores ADD on untextured quads.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  _white_add = Texture::from_pixels(white, 1, 1);
  if (_white_add && _white_add->sdl()) SDL_SetTextureBlendMode(_white_add->sdl(), SDL_BLENDMODE_ADD);
}

Renderer::~Renderer() {
  _white_add.reset();
  if (Texture::device() == _renderer) Texture::set_device(nullptr);
  SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
}

std::unique_ptr<Renderer> Renderer::create(SDL_Window* window, bool software, bool vsync, std::string* error) {
  if (!window) return nullptr;
  Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = software ? nullptr : SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    set_error(error);
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(r, nullptr));
}

std::unique_ptr<Renderer> Renderer::create_offscreen(int width, int height, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    set_error(error);
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    set_error(error);
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(r, s));
}

int Renderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int Renderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

Camera2D* Renderer::current_camera(SceneTree& tree) {
  for (Node* n : tree.get_nodes_in_group(Camera2D::GROUP)) {
    auto* c = dynamic_cast<Camera2D*>(n);
    if (c && c->enabled) return c;
  }
  return nullptr;
}

void Renderer::render(SceneTree& tree) { render(tree.root(), current_camera(tree)); }

void Renderer::render(Node* root, Camera2D* camera) {
  _stats = {};
  SDL_SetRenderDrawColor(_renderer, clear_color.r8(), clear_color.g8(), clear_color.b8(), clear_color.a8());
  SDL_RenderClear(_renderer);
  _list.build(root);
  Transform2D view;
  if (camera) {
    camera->set_viewport_size({static_cast<float>(width()), static_cast<float>(height())});
    view = camera->get_canvas_transform();
  }
  _place_clips(view);
  for (const auto& e : _list.entries()) {
    if (e.clip != DrawList::NO_CLIP) {
      const SDL_Rect& r = _clip_pixels[e.clip];
      if (r.w <= 0 || r.h <= 0) continue;  // clipped away in the window
    }
    _set_clip(e.clip);
    _submit(e, e.world ? view * e.transform : e.transform);
  }
  _flush();
  _set_clip(DrawList::NO_CLIP);  // leave SDL unclipped for clears and captures
  _stats.items = static_cast<int>(_list.entries().size());
}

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
    _clip_pixels[i] = {x0, y0, x1 - x0, y1 - y0};
  }
}

void Renderer::_set_clip(int clip) {
  const bool on = clip != DrawList::NO_CLIP;
  if (!on && !_clipped) return;
  if (on && _clipped) {
    const SDL_Rect& r = _clip_pixels[clip];
    if (r.x == _clip_now.x && r.y == _clip_now.y && r.w == _clip_now.w && r.h == _clip_now.h) return;
  }
  // Only a change of clip ends the batch. Queued draws must run under the clip they were
  // batched with, so they go out before SDL's clip moves, as for a texture's blend mode.
  _flush();
  SDL_RenderFlush(_renderer);
  _clipped = on;
  if (on) _clip_now = _clip_pixels[clip];
  SDL_RenderSetClipRect(_renderer, on ? &_clip_now : nullptr);
}

void Renderer::_submit(const DrawList::Entry& e, const Transform2D& t) {
  const Canvas& canvas = e.item->canvas();
  SDL_BlendMode blend = e.item->blend == CanvasItem::BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // Channels in 0..256 so that white leaves a colour exactly as it was.
  auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
  const int mr = channel(e.modulate.r), mg = channel(e.modulate.g), mb = channel(e.modulate.b),
            ma = channel(e.modulate.a);
  const bool tinted = mr != 256 || mg != 256 || mb != 256 || ma != 256;
  const SDL_Vertex* src = canvas.vertices().data();
  const int* src_idx = canvas.indices().data();
  for (const auto& cmd : canvas.commands()) {
    if (cmd.vertex_count == 0) continue;
    // Blended shapes go untextured (SDL fills those faster); added ones need the white pixel.
    SDL_Texture* tex = cmd.texture ? cmd.texture->sdl() : blend == SDL_BLENDMODE_ADD ? _white_add->sdl() : nullptr;
    if (cmd.texture && !tex) continue;
    if (tex != _batch_texture || blend != _batch_blend || !_batch_open) {
      _flush();
      _batch_texture = tex;
      _batch_blend = blend;
      _batch_open = true;
    }
    const int need_v = _vertex_count + cmd.vertex_count, need_i = _index_count + cmd.index_count;
    if (need_v > static_cast<int>(_vertices.size())) _vertices.resize(std::max<std::size_t>(need_v, _vertices.size() * 2));
    if (need_i > static_cast<int>(_indices.size())) _indices.resize(std::max<std::size_t>(need_i, _indices.size() * 2));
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
    const int shift = _vertex_count - cmd.first_vertex;
    int* out_idx = _indices.data() + _index_count;
    for (int i = 0; i < cmd.index_count; ++i) out_idx[i] = src_idx[cmd.first_index + i] + shift;
    _vertex_count = need_v;
    _index_count = need_i;
  }
}

void Renderer::_flush() {
  if (_index_count > 0 && !_batch_texture) {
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
    SDL_RenderGeometry(_renderer, _batch_texture, _vertices.data(), _vertex_count, _indices.data(), _index_count);
    ++_stats.geometry_calls;
    _stats.vertices += _vertex_count;
  }
  _vertex_count = 0;
  _index_count = 0;
  _batch_open = false;
}

void Renderer::present() {
  SDL_RenderPresent(_renderer);
  _batch_texture = nullptr;
}

std::vector<std::uint8_t> Renderer::read_pixels() const {
  int w = width(), h = height();
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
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
