#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zorvat {

// A PNG read a few rows at a time as 8-bit RGBA, so a picture of tens of megabytes never has
// to be whole in memory. Interlaced files are not read this way (their rows come in passes).
class PngRows {
 public:
  // Null when the file is missing, is not a PNG, is interlaced or its header is damaged.
  static std::unique_ptr<PngRows> open(const std::string& path);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  // The next `rows` rows into `rgba`, `width() * 4` bytes a row. False when the file is
  // damaged or fewer rows are left; the reader is of no further use then.
  bool read(std::uint8_t* rgba, int rows);

 private:
  struct State;
  explicit PngRows(std::unique_ptr<State> state);

  std::unique_ptr<State> _state;
  int _width = 0;
  int _height = 0;
  int _next = 0;
  bool _failed = false;
};

}  // namespace zorvat
