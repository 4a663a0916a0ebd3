// A small browser program that proves the web toolchain: it draws frames through SDL's WebGL
// renderer, decodes a PNG written by stb, renders a WOFF2 face, opens the mixer, and talks to the
// page only through the bridge. It reports each step on the console as "PROBE <step> <result>".
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <stb_image_write.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/web/WebBridge.hpp"

namespace {

// State shared by the checks and the frame loop. The checks fill in the textures and frame() draws
// those that are not null, so a failed check only leaves its picture out.
struct Probe {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* label = nullptr;
    SDL_Texture* image = nullptr;
    int label_w = 0;
    int label_h = 0;
    int frames = 0;
};

Probe probe;

void report(const char* step, const std::string& result) { std::printf("PROBE %s %s\n", step, result.c_str()); }

// Write callback for stb: `context` is the vector handed to the writer. It appends rather than
// assigns, so output that arrives in several pieces is joined in order.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A 2x2 PNG made here, so the check needs no file: SDL_image must read back the same pixels.
void check_image() {
    const unsigned char rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::vector<unsigned char> png;
    // The last argument is the row stride: 2 pixels of 4 bytes make 8.
    stbi_write_png_to_func(append_bytes, &png, 2, 2, 4, rgba, 8);
    const int formats = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
    // The stream reads straight from `png` without copying it, so the vector must outlive the
    // load. The final 1 makes SDL_image close the stream itself, on failure too.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!loaded) {
        report("image", std::string("fail ") + IMG_GetError());
        return;
    }
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the order of `rgba`, so
    // the bytes can be compared by index.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    const auto* px = static_cast<const unsigned char*>(surface->pixels);
    // Samples the red and green bytes of the top row: the first pixel must give 255 and 0, the
    // second 0 and 255.
    const bool same = surface->w == 2 && surface->h == 2 && px[0] == 255 && px[1] == 0 && px[4] == 0 && px[5] == 255;
    char line[96];
    std::snprintf(line, sizeof line, "%s png=%d jpg=%d webp=%d", same ? "ok" : "fail", (formats & IMG_INIT_PNG) != 0,
                  (formats & IMG_INIT_JPG) != 0, (formats & IMG_INIT_WEBP) != 0);
    report("image", line);
    probe.image = SDL_CreateTextureFromSurface(probe.renderer, surface);
    SDL_FreeSurface(surface);
}

void check_font() {
    if (TTF_Init() != 0) {
        report("font", std::string("fail ") + TTF_GetError());
        return;
    }
    TTF_Font* font = TTF_OpenFont("/probe/font.woff2", 48);
    if (!font) {
        report("font", std::string("fail ") + TTF_GetError());
        return;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "ZORVAT", SDL_Color{255, 214, 64, 255});
    if (!text) {
        report("font", std::string("fail ") + TTF_GetError());
        TTF_CloseFont(font);
        return;
    }
    // The size is kept because frame() draws the label unscaled, after the surface is gone.
    probe.label_w = text->w;
    probe.label_h = text->h;
    probe.label = SDL_CreateTextureFromSurface(probe.renderer, text);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    report("font", "ok " + std::to_string(probe.label_w) + "x" + std::to_string(probe.label_h));
}

void check_mixer() {
    const int decoders = Mix_Init(MIX_INIT_MP3);
    const bool opened = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    // MP3 support is reported beside the result and doesn't decide it; only opening the device
    // does.
    report("mixer", std::string(opened ? "ok" : "fail") + " mp3=" + ((decoders & MIX_INIT_MP3) ? "1" : "0"));
}

// Reads the profile the page offers and hands it back, as one text argument, to the page's save.
void check_bridge() {
    auto bridge = zorvat::WebBridge::create();
    nlohmann::json out = nlohmann::json::object();
    out["available"] = bridge->available();
    const auto save = bridge->get_text("ZORVAT_SAVE");
    out["save"] = save ? nlohmann::json::parse(*save, nullptr, false) : nlohmann::json();
    out["guest"] = bridge->get_bool("ZORVAT_GUEST").value_or(false);
    out["tags"] = bridge->tags();
    const bool saved = bridge->call("zorvatSave", out.dump());
    // Checks that the bridge turns down a name other than the page's save: a false return counts
    // as the refusal. This shows in the second word of the report, while "ok" or "fail" depends on
    // the save alone.
    const bool refused = !bridge->call("eval", "1");
    report("bridge", std::string(saved ? "ok" : "fail") + (refused ? " refused-unknown" : " CALLED-UNKNOWN"));
}

void frame() {
    ++probe.frames;
    // The remainder runs from 0 to 93 in steps of 3, so the blue value goes from 96 to 189 and
    // starts over every 32 frames. It always fits a Uint8.
    const Uint8 pulse = static_cast<Uint8>(96 + (probe.frames * 3) % 96);
    SDL_SetRenderDrawColor(probe.renderer, 16, 40, pulse, 255);
    SDL_RenderClear(probe.renderer);
    // The width runs from 80 to 596 in steps of 4. With the left edge at 40, the bar ends at 636
    // at most, inside the 640 wide window.
    SDL_Rect bar{40, 260, 80 + (probe.frames * 4) % 520, 40};
    SDL_SetRenderDrawColor(probe.renderer, 255, 96, 32, 255);
    SDL_RenderFillRect(probe.renderer, &bar);
    if (probe.image) {
        SDL_Rect where{520, 40, 80, 80};
        SDL_RenderCopy(probe.renderer, probe.image, nullptr, &where);
    }
    if (probe.label) {
        SDL_Rect where{40, 40, probe.label_w, probe.label_h};
        SDL_RenderCopy(probe.renderer, probe.label, nullptr, &where);
    }
    SDL_RenderPresent(probe.renderer);
    // Testing for equality prints the line once, as proof that the page really keeps calling the
    // loop.
    if (probe.frames == 30) report("frames", "30");
}

}  // namespace

// The renderer must exist before the image and font checks, which make textures with it. Failing
// to start SDL or get a renderer ends the program with 1, while a failed check is reported and the
// next one still runs.
int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        report("sdl", std::string("fail ") + SDL_GetError());
        return 1;
    }
    probe.window = SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 360, 0);
    probe.renderer = SDL_CreateRenderer(probe.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!probe.renderer) {
        report("sdl", std::string("fail ") + SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(probe.renderer, &info);
    report("sdl", std::string("ok ") + info.name);
    check_image();
    check_font();
    check_mixer();
    check_bridge();
    // The page's animation frames drive the loop; main returns and the runtime stays.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
