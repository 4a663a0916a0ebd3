#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvat {

class Image;

// A picture cut into square cells, `columns` to a row, kept as the stretch of each cell row
// that holds anything. Animation sheets are mostly empty air around the figure, so this is a
// tenth of the decoded picture or less; a cell is put back together whole, byte for byte,
// when it is wanted. Rows below the last whole row of cells are dropped.
class CellSheet {
 public:
  // Read a band of cells at a time where the file allows it; nullopt when it cannot be read
  // or is narrower than `columns` pixels.
  static std::optional<CellSheet> load(const std::string& path, int columns);
  // Several files side by side on the machine's cores where it has threads, in the order of
  // `paths`.
  static std::vector<std::optional<CellSheet>> load_all(const std::vector<std::string>& paths, int columns);
  // Empty when the picture is narrower than `columns` pixels.
  static CellSheet from_image(const Image& image, int columns);

  int columns() const { return _columns; }
  int rows() const { return _rows; }
  int cell_size() const { return _cell; }
  bool empty() const { return _rows <= 0; }
  // The cell at (column, row), transparent black where nothing is kept; empty outside the sheet.
  Image cell(int column, int row) const;
  // Bytes held for the pixels and their bookkeeping.
  std::size_t bytes() const;

 private:
  struct Span {
    std::uint16_t x = 0;
    std::uint16_t width = 0;
  };
  struct Cell {
    std::uint32_t first_span = 0;   // spans of rows top .. top + lines - 1
    std::uint32_t first_pixel = 0;  // in 32-bit pixels
    std::uint16_t top = 0;
    std::uint16_t lines = 0;
  };

  CellSheet(int columns, int cell) : _columns(columns), _cell(cell) {}
  // Keeps one row of cells from `cell` rows of pixels `stride` bytes apart.
  void _add_band(const std::uint8_t* rgba, std::size_t stride);
  void _finish();

  int _columns = 0;
  int _cell = 0;
  int _rows = 0;
  std::vector<Cell> _cells;
  std::vector<Span> _spans;
  std::vector<std::uint32_t> _pixels;
};

}  // namespace zorvat
