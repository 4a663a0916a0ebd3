/*
 * Checks that a CellSheet, which cuts a picture into square cells and stores them in less space,
 * gives back each cell exactly as it was. fixture draws a picture with awkward cells, region cuts
 * the same cell straight from that picture, and expect_cells_of compares the two for the whole
 * sheet. The same comparison serves sheets made from an image in memory, read from a PNG, and read
 * several at a time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/CellSheet.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/io/Image.hpp"

using namespace zorvat;

namespace {

constexpr int COLUMNS = 4;
constexpr int CELL = 8;

// Three rows of 8 px cells and five spare rows under them. The cells cover what cutting must
// keep: an empty one, a full one, a lone corner pixel, a transparent pixel that still has a
// colour, rows with a gap between them, and two rows of scattered pixels.
Image fixture() {
  Image img(COLUMNS * CELL, 3 * CELL + 5);
  // The added value runs from 0 to 63, so each pixel of this cell is different and the sum stays
  // within the low byte. A swapped or shifted pixel would show.
  for (int y = 0; y < CELL; ++y)
    for (int x = 0; x < CELL; ++x) img.set_rgba32(CELL + x, y, 0x10203040u + static_cast<std::uint32_t>(x * 8 + y));
  img.set_rgba32(2 * CELL + 7, 7, 0xffffffffu);
  // Alpha is the low byte, so this pixel is invisible but still has a grey colour. It must come
  // back as it is and not as plain zero.
  img.set_rgba32(3 * CELL, 0, 0x80808000u);
  img.set_rgba32(3 * CELL + 4, 5, 0x000000ffu);
  std::uint32_t state = 12345;
  // Runs on into the five spare rows, so they hold pixels too and dropping them is a real cut.
  for (int y = CELL; y < 3 * CELL + 5; ++y)
    for (int x = 0; x < COLUMNS * CELL; ++x) {
      // A fixed start value and unsigned wrap-around give the same scatter on each run.
      state = state * 1664525u + 1013904223u;
      // The top byte is below 80 for roughly 80 of 256 values, so about a third of the pixels are
      // set. The lowest bit is forced on to keep alpha above zero.
      if ((state >> 24) < 80) img.set_rgba32(x, y, state | 0x1u);
    }
  return img;
}

Image region(const Image& img, int column, int row) {
  // The stride counts bytes and a pixel takes 4. Row 1, column 2 starts 8 strides plus 64 bytes
  // in. The picture's own stride is passed on so that each line of the cell skips the rest of the
  // picture's row.
  return Image::from_rgba(img.data() + static_cast<std::size_t>(row * CELL) * img.stride() + column * CELL * 4, CELL,
                          CELL, img.stride());
}

void expect_same(const Image& a, const Image& b, const std::string& what) {
  // A failed ASSERT leaves only this helper, not the test that called it. The size checks come
  // first so that the loop reads no pixel outside b.
  ASSERT_EQ(a.width(), b.width()) << what;
  ASSERT_EQ(a.height(), b.height()) << what;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) ASSERT_EQ(a.get_rgba32(x, y), b.get_rgba32(x, y)) << what << " at " << x << "," << y;
}

void expect_cells_of(const CellSheet& sheet, const Image& img) {
  ASSERT_EQ(sheet.columns(), COLUMNS);
  ASSERT_EQ(sheet.cell_size(), CELL);
  ASSERT_EQ(sheet.rows(), 3) << "the spare rows under the last whole cell are dropped";
  for (int row = 0; row < sheet.rows(); ++row)
    for (int column = 0; column < COLUMNS; ++column)
      expect_same(sheet.cell(column, row), region(img, column, row),
                  "cell " + std::to_string(column) + "," + std::to_string(row));
}

class SheetDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / "zorvat_cellsheet_test").string();
    // Clears what an interrupted earlier run may have left, since the folder name is fixed.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const char* name) const { return FileSystem::join(dir, name); }
  std::string dir;
};

}  // namespace

TEST(CellSheet, EveryCellComesBackByteForByte) {
  const Image img = fixture();
  const CellSheet sheet = CellSheet::from_image(img, COLUMNS);
  expect_cells_of(sheet, img);
  // The whole picture takes 32 * 29 * 4 = 3712 bytes.
  EXPECT_LT(sheet.bytes(), static_cast<std::size_t>(img.width() * img.height() * 4))
      << "mostly empty cells are kept smaller than the picture";
}

// The cell size comes from the width divided by the columns. 3 px over 4 columns gives 0, so there
// is no sheet, and a picture 7 px high has no room for one 8 px row.
TEST(CellSheet, CellsOutsideTheSheetAndSheetsTooNarrowAreEmpty) {
  const CellSheet sheet = CellSheet::from_image(fixture(), COLUMNS);
  for (const auto& [column, row] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {COLUMNS, 0}, {0, 3}})
    EXPECT_TRUE(sheet.cell(column, row).empty()) << column << "," << row;
  EXPECT_TRUE(CellSheet::from_image(Image(3, 40), COLUMNS).empty());
  EXPECT_TRUE(CellSheet::from_image(Image(), COLUMNS).empty());
  EXPECT_TRUE(CellSheet::from_image(Image(COLUMNS * CELL, CELL - 1), COLUMNS).empty()) << "no whole row of cells";
}

TEST_F(SheetDir, AFileReadInBandsHoldsWhatThePictureHolds) {
  const Image img = fixture();
  ASSERT_TRUE(img.save_png(path("sheet.png")));
  std::optional<CellSheet> read = CellSheet::load(path("sheet.png"), COLUMNS);
  ASSERT_TRUE(read);
  expect_cells_of(*read, img);
  std::optional<Image> decoded = Image::load(path("sheet.png"));
  ASSERT_TRUE(decoded);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < COLUMNS; ++column)
      expect_same(read->cell(column, row), region(*decoded, column, row), "as the whole picture decodes");
}

TEST_F(SheetDir, MissingDamagedAndForeignFilesReadAsNothing) {
  const Image img = fixture();
  ASSERT_TRUE(img.save_png(path("whole.png")));
  std::string bytes;
  {
    // The inner block closes the file before it is used again. The unnamed output streams below
    // close at the end of their own statements, so load sees them fully written.
    std::ifstream in(path("whole.png"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 100u);
  std::ofstream(path("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(path("text.png"), std::ios::binary) << "not a picture at all";
  for (const char* name : {"nothing.png", "cut.png", "text.png"})
    EXPECT_FALSE(CellSheet::load(path(name), COLUMNS)) << name;
  EXPECT_FALSE(CellSheet::load(path("whole.png"), 0));
  EXPECT_FALSE(CellSheet::load(path("whole.png"), img.width() + 1)) << "narrower than its columns";
}

// There is one result for each path, in the order given, with an empty one for the missing file
// and a full one for the repeated path. The row counts, 1 for b.png and 3 for a.png, tell which
// file landed where.
TEST_F(SheetDir, ReadingSeveralKeepsTheirOrder) {
  const Image img = fixture();
  Image other(COLUMNS * CELL, CELL);
  other.set_rgba32(1, 1, 0x11223344u);
  ASSERT_TRUE(img.save_png(path("a.png")));
  ASSERT_TRUE(other.save_png(path("b.png")));
  const std::vector<std::optional<CellSheet>> got =
      CellSheet::load_all({path("b.png"), path("none.png"), path("a.png"), path("b.png")}, COLUMNS);
  ASSERT_EQ(got.size(), 4u);
  // Checked with ASSERT because the lines below look inside these results.
  ASSERT_TRUE(got[0] && got[2] && got[3]);
  EXPECT_FALSE(got[1]);
  EXPECT_EQ(got[0]->rows(), 1);
  EXPECT_EQ(got[0]->cell(0, 0).get_rgba32(1, 1), 0x11223344u);
  expect_cells_of(*got[2], img);
  EXPECT_EQ(got[3]->rows(), 1);
}
