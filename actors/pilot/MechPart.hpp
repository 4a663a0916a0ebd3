#pragma once
#include <memory>
#include <string>

#include "engine/io/MaskRecolor.hpp"
#include "engine/render/CanvasItem.hpp"

namespace zorvat {

class CellSheet;
class Texture;

// One layer of the mech: a 16-facing sheet (the first or the second of its part) showing one
// cell, optionally through the mech paint program. Built and driven by MechLook.
class MechPart : public CanvasItem {
 public:
  static constexpr int COLUMNS = 16;

  MechPart() : CanvasItem("MechPart") {}

  std::string part;
  bool second = false;     // shows the part's second sheet
  int first_rows = 0;      // rows of the part's first sheet
  int rows = 0;            // rows of the sheet on show; 0 draws nothing
  int column = 0;
  int row = 0;             // within the sheet on show
  std::shared_ptr<const CellSheet> sheet;
  // The paint program, when this part has one.
  bool painted = false;
  bool whole_armour = false;
  std::string mask;        // file stem of the mask that matches the sheet on show
  MaskRecolor::Paint paint;
  float glow = 0.0f;

  // The cell's size in sheet pixels; zero without a picture or rows.
  float cell() const;
  // Whether the paint program changes anything: a plain sheet otherwise.
  bool paint_shows() const;
  std::string sheet_stem() const;

 protected:
  void draw(Canvas& canvas) override;

 private:
  // The cell texture the recording draws: it lives as long as the recording, whatever the
  // cache keeps.
  std::shared_ptr<Texture> _drawn;
};

}  // namespace zorvat
