#pragma once
#include <string>
#include <vector>

namespace zorvat::assetgen {

// One image that the art generator writes, under assets/art/.
struct ArtEntry {
  std::string path;  // relative to assets/art/
  int frame_w = 0;   // one frame (the whole picture for single images)
  int frame_h = 0;
  int columns = 1;
  int rows = 1;
  int width() const { return frame_w * columns; }
  int height() const { return frame_h * rows; }
};

// The table of every image the art generator writes, in writing order.
class ArtCatalog {
 public:
  static const std::vector<ArtEntry>& all();
  static const ArtEntry* find(const std::string& path);
  // The mech's extra layers (melee weapons, missile pods, shoulder plates, antennas).
  static const std::vector<std::string>& mech_layers();
  // Robot sheet stems under bots/ ("crawler" for bots/crawler_sheet.png); each has a flash twin.
  static const std::vector<std::string>& bot_stems();
  static std::string flash_path(const std::string& sheet_path);
};

}  // namespace zorvat::assetgen
