/*
 * Cuts a sheet into square cells and packs them into three shared arrays: a cell points at its
 * first span and first pixel, and its spans and pixels follow in row order. The sheet is built
 * band by band from the top, either out of a whole image or streamed from a PNG. Each band appends
 * to all three arrays, so bands must arrive in order. Reading a cell back walks its spans and adds
 * up their widths to find each row's pixels.
 */
#include "engine/io/CellSheet.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/core/Parallel.hpp"
#include "engine/io/Image.hpp"
#include "engine/io/PngRows.hpp"

namespace zorvat {

namespace {
// A cell's stretches address pixels with 16 bits and the store with 32.
constexpr int MAX_CELL = std::numeric_limits<std::uint16_t>::max();
}  // namespace

CellSheet CellSheet::from_image(const Image& image, int columns) {
  // A picture narrower than the column count would give a cell size of 0, and the loop below would
  // never advance. The division rounds down: 130 pixels in 4 columns make cells of 32, and the
  // last 2 pixel columns are ignored.
  if (columns <= 0 || image.width() < columns || image.width() / columns > MAX_CELL) return CellSheet(0, 0);
  CellSheet out(columns, image.width() / columns);
  for (int top = 0; top + out._cell <= image.height(); top += out._cell)
    out._add_band(image.data() + static_cast<std::size_t>(top) * static_cast<std::size_t>(image.stride()),
                  static_cast<std::size_t>(image.stride()));
  out._finish();
  return out;
}

std::optional<CellSheet> CellSheet::load(const std::string& path, int columns) {
  if (columns <= 0) return std::nullopt;
  std::unique_ptr<PngRows> png = PngRows::open(path);
  if (!png) {
    // Not a PNG this can stream (another format, an interlaced file): read it whole.
    std::optional<Image> whole = Image::load(path);
    if (!whole) return std::nullopt;
    CellSheet out = from_image(*whole, columns);
    // from_image reports failure as a cell size of 0. A picture too short for one row of cells is
    // still returned, as an empty sheet.
    if (out._cell <= 0) return std::nullopt;
    return out;
  }
  if (png->width() < columns || png->width() / columns > MAX_CELL) return std::nullopt;
  CellSheet out(columns, png->width() / columns);
  const std::size_t stride = static_cast<std::size_t>(png->width()) * 4;
  // One band of decoded pixels, reused for each row of cells; _add_band copies out what it keeps.
  std::vector<std::uint8_t> band(stride * static_cast<std::size_t>(out._cell));
  for (int top = 0; top + out._cell <= png->height(); top += out._cell) {
    if (!png->read(band.data(), out._cell)) return std::nullopt;
    out._add_band(band.data(), stride);
  }
  out._finish();
  return out;
}

std::vector<std::optional<CellSheet>> CellSheet::load_all(const std::vector<std::string>& paths, int columns) {
  std::vector<std::optional<CellSheet>> out(paths.size());
  // Each call writes only its own slot in a vector sized beforehand, so results keep the order of
  // the paths whichever load finishes first.
  parallel_each(paths.size(), [&](std::size_t i) { out[i] = load(paths[i], columns); });
  return out;
}

void CellSheet::_add_band(const std::uint8_t* rgba, std::size_t stride) {
  for (int column = 0; column < _columns; ++column) {
    Cell cell;
    cell.first_span = static_cast<std::uint32_t>(_spans.size());
    cell.first_pixel = static_cast<std::uint32_t>(_pixels.size());
    int top = -1, bottom = -1;
    for (int y = 0; y < _cell; ++y) {
      std::uint32_t row[1];
      const std::uint8_t* from = rgba + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(column) * _cell * 4;
      int first = -1, last = -1;
      for (int x = 0; x < _cell; ++x) {
        std::memcpy(row, from + static_cast<std::size_t>(x) * 4, 4);
        // Only a pixel with all four bytes zero counts as empty. A transparent pixel that still
        // carries colour is kept, which lets a cell come back byte for byte.
        if (row[0] == 0) continue;
        if (first < 0) first = x;
        last = x;
      }
      if (first < 0) {
        // Keeps span i of a cell on row top + i. Empty rows above the first kept one need no span,
        // since top accounts for them.
        if (top >= 0) _spans.push_back({});  // an empty row between kept ones
        continue;
      }
      if (top < 0) top = y;
      bottom = y;
      // The stretch includes any gaps inside it: pixels at x 3 and 7 alone store five pixels.
      _spans.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last - first + 1)});
      const std::size_t at = _pixels.size();
      _pixels.resize(at + static_cast<std::size_t>(last - first + 1));
      std::memcpy(_pixels.data() + at, from + static_cast<std::size_t>(first) * 4,
                  static_cast<std::size_t>(last - first + 1) * 4);
    }
    // With rows 2, 3 and 5 of 8 filled, spans were pushed for rows 2 to 7, and the first four
    // stay. A cell with nothing in it has no spans and 0 lines.
    if (top >= 0) {
      // Empty rows after the last kept one were pushed as they came: drop them again.
      _spans.resize(cell.first_span + static_cast<std::size_t>(bottom - top + 1));
      cell.top = static_cast<std::uint16_t>(top);
      cell.lines = static_cast<std::uint16_t>(bottom - top + 1);
    }
    // Empty cells are stored too, because cell() finds its entry by row * columns + column.
    _cells.push_back(cell);
  }
  ++_rows;
}

void CellSheet::_finish() {
  _cells.shrink_to_fit();
  _spans.shrink_to_fit();
  _pixels.shrink_to_fit();
}

Image CellSheet::cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= _columns || row >= _rows) return {};
  // Only the kept stretches are written below, so the new image has to start out as zeros.
  Image out(_cell, _cell);
  const Cell& c = _cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                         static_cast<std::size_t>(column)];
  const std::uint32_t* from = _pixels.data() + c.first_pixel;
  for (int i = 0; i < c.lines; ++i) {
    const Span& s = _spans[c.first_span + static_cast<std::size_t>(i)];
    // An empty row has no stored pixels, so the read position must stay where it is.
    if (s.width == 0) continue;
    std::uint8_t* to = out.data() + static_cast<std::size_t>(c.top + i) * static_cast<std::size_t>(out.stride()) +
                       static_cast<std::size_t>(s.x) * 4;
    std::memcpy(to, from, static_cast<std::size_t>(s.width) * 4);
    from += s.width;
  }
  return out;
}

std::size_t CellSheet::bytes() const {
  return _cells.capacity() * sizeof(Cell) + _spans.capacity() * sizeof(Span) +
         _pixels.capacity() * sizeof(std::uint32_t);
}

}  // namespace zorvat
