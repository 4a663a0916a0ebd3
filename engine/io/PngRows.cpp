/*
 * Streams a PNG from disk through libpng, turning its rows into 8-bit RGBA as they are decoded.
 * open checks the signature, builds the libpng structs and lets start set up the conversions; read
 * then pulls rows strictly in file order, with _next counting those delivered. State owns the file
 * and the libpng structs, so an early return from open releases whatever exists by then.
 */
#include "engine/io/PngRows.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace zorvat {

struct PngRows::State {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;

  // Copes with a half-built state: info may still be null when png exists, and both may be null
  // when only the file was opened.
  ~State() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

namespace {

// libpng reports errors by jumping back to the setjmp of the call that met them; warnings
// (an unknown chunk, a stray profile) are not worth a line each.
void on_error(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void on_warning(png_structp, png_const_charp) {}

// Reads the header and asks for RGBA8 whatever the file holds. False on a damaged header.
bool start(png_structp png, png_infop info, std::FILE* file, int& width, int& height, bool& interlaced) {
  // The jump target must belong to a function that is still running, so start and read_rows each
  // set their own before calling into libpng.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const int type = png_get_color_type(png, info);
  // The conversions cover each PNG layout: 16-bit samples drop to 8, palette and grey become RGB,
  // and small grey depths are expanded. Transparency comes from a tRNS chunk when there is one;
  // otherwise a file without alpha gets an opaque 0xff after each pixel.
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  // After the update the row size reflects the conversions. A row 100 pixels wide must now take
  // 400 bytes, or read would not match the caller's buffer.
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

bool read_rows(png_structp png, std::uint8_t* rgba, int rows, int width) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int y = 0; y < rows; ++y) png_read_row(png, rgba + static_cast<std::size_t>(y) * width * 4, nullptr);
  return true;
}

}  // namespace

PngRows::PngRows(std::unique_ptr<State> state) : _state(std::move(state)) {}
// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
PngRows::~PngRows() = default;

std::unique_ptr<PngRows> PngRows::open(const std::string& path) {
  auto s = std::make_unique<State>();
  s->file = std::fopen(path.c_str(), "rb");
  if (!s->file) return nullptr;
  png_byte signature[8];
  if (std::fread(signature, 1, sizeof signature, s->file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0)
    return nullptr;
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!s->png) return nullptr;
  s->info = png_create_info_struct(s->png);
  if (!s->info) return nullptr;
  // The eight signature bytes are already consumed from the file, so libpng must be told not to
  // expect them again.
  png_set_sig_bytes(s->png, 8);
  int width = 0, height = 0;
  bool interlaced = false;
  if (!start(s->png, s->info, s->file, width, height, interlaced) || interlaced || width <= 0 || height <= 0)
    return nullptr;
  std::unique_ptr<PngRows> out(new PngRows(std::move(s)));
  out->_width = width;
  out->_height = height;
  return out;
}

bool PngRows::read(std::uint8_t* rgba, int rows) {
  // Requests past the end are refused before the stream is touched: with height 10 and 8 rows
  // delivered, asking for 3 fails. A libpng error instead sets _failed, which blocks later reads
  // because the decoder has stopped midway.
  if (_failed || !rgba || rows < 0 || rows > _height - _next) return false;
  if (!read_rows(_state->png, rgba, rows, _width)) {
    _failed = true;
    return false;
  }
  _next += rows;
  return true;
}

}  // namespace zorvat
