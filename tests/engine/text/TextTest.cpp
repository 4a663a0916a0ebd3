/*
 * Exercises text handling from raw bytes to drawn glyphs: UTF-8 decoding, font loading with
 * fallback faces, measuring, wrapping, shaping, drawing and the atlas pages that hold glyph
 * pictures. The expected widths come mostly from the fonts themselves, through measure(), so the
 * checks state relations between results instead of fixed pixel counts. shape() yields glyph
 * rectangles with a texture each, and those textures show which face and page served a character.
 * The font tests read real font files from disk and cannot run without them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Canvas.hpp"
#include "engine/render/Texture.hpp"
#include "engine/text/Font.hpp"
#include "engine/text/GlyphAtlas.hpp"
#include "engine/text/Utf8.hpp"

using namespace zorvat;

namespace {

const std::string BODY = std::string(ZORVAT_SOURCE_DIR) + "/.deps/node_modules/@fontsource/rajdhani/files/rajdhani-latin-600-normal.woff2";
const std::string MONO = std::string(ZORVAT_SOURCE_DIR) +
                         "/.deps/node_modules/@fontsource/share-tech-mono/files/share-tech-mono-latin-400-normal.woff2";
const std::string SYMBOLS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* STAR = "\xe2\x98\x85";  // ★

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
// failed load is therefore reported but still comes back as null, and the caller has to check the
// pointer before using it.
std::shared_ptr<Font> must_load(const std::string& path) {
  auto f = Font::load(path);
  EXPECT_TRUE(f) << path << " (installed by scripts/install-deps)";
  return f;
}

}  // namespace

TEST(Utf8, DecodesAndReplacesBadBytes) {
  struct Case { const char* name; std::string text; std::vector<char32_t> expect; };
  // Each byte that can't be part of a valid sequence gives one replacement of its own, so the
  // cut-short star (two of its three bytes) gives two. The overlong pair would otherwise decode to
  // 0x2F, a plain slash, and the surrogate bytes to U+D800, which UTF-8 does not allow.
  const Case cases[] = {
      {"ascii", "Ab", {'A', 'b'}},
      {"two, three and four bytes", "\xc3\xa9\xe2\x98\x85\xf0\x9f\x98\x80", {0xE9, 0x2605, 0x1F600}},
      {"cut short at the end", "a\xe2\x98", {'a', Utf8::REPLACEMENT, Utf8::REPLACEMENT}},
      {"overlong slash", "\xc0\xaf", {Utf8::REPLACEMENT, Utf8::REPLACEMENT}},
      {"surrogate", "\xed\xa0\x80", {Utf8::REPLACEMENT, Utf8::REPLACEMENT, Utf8::REPLACEMENT}},
      {"stray continuation", "\x80z", {Utf8::REPLACEMENT, 'z'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8::decode(c.text), c.expect);
  }
  // Append and decode must be inverses; the four code points take one, two, three and four bytes,
  // so each encoded length is covered.
  std::string round;
  for (char32_t cp : {char32_t{'x'}, char32_t{0xE9}, char32_t{0x2605}, char32_t{0x1F600}}) Utf8::append(round, cp);
  EXPECT_EQ(Utf8::decode(round), (std::vector<char32_t>{'x', 0xE9, 0x2605, 0x1F600}));
}

TEST(Font, MissingFilesLoadNothing) {
  EXPECT_FALSE(Font::load(std::string(ZORVAT_SOURCE_DIR) + "/no/such/font.woff2"));
  // This file exists and can be read, so the failure has to come from its contents and not from
  // the path.
  EXPECT_FALSE(Font::load(std::string(ZORVAT_SOURCE_DIR) + "/CMakeLists.txt")) << "not a font";
  auto f = must_load(BODY);
  ASSERT_TRUE(f);
  // A fallback that fails to load must leave the chain as it was, with the body face alone.
  EXPECT_FALSE(f->add_fallback(std::string(ZORVAT_SOURCE_DIR) + "/no/such/symbols.ttf"));
  EXPECT_EQ(f->face_count(), 1);
}

TEST(Font, SymbolsComeFromTheFallbackOnTheSameBaseline) {
  // The monospace face at 48 px has a lower ascent than the symbol face, so the star must move
  // down to sit on the same baseline.
  auto body = must_load(MONO);
  auto symbols = must_load(SYMBOLS);
  ASSERT_TRUE(body && symbols);
  const int size = 48;
  // With equal ascents the baseline shift checked at the end would be zero, and the test would
  // pass even if no shift were applied.
  ASSERT_NE(body->ascent(size), symbols->ascent(size));
  // Has to be measured before the fallback is added, while the body face still answers for a
  // character it lacks.
  float without = body->measure(STAR, size).x;
  ASSERT_TRUE(body->add_fallback(SYMBOLS));
  float with = body->measure(STAR, size).x;
  EXPECT_NE(with, without) << "the body face has no star of its own";
  // The star's advance is the symbol face's own, taken at the same size and not scaled to the body
  // face.
  EXPECT_FLOAT_EQ(with, symbols->measure(STAR, size).x);
  // Letters still come from the body face.
  EXPECT_FLOAT_EQ(body->measure("AB", size).x, must_load(MONO)->measure("AB", size).x);

  // The star is shaped twice, once after an A in the chain and once alone in its own face, so the
  // second result serves as the reference for the first.
  std::vector<CanvasFont::Glyph> chain, alone;
  body->shape(std::string("A") + STAR, size, chain);
  symbols->shape(STAR, size, alone);
  ASSERT_EQ(chain.size(), 2u);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_NE(chain[0].texture, chain[1].texture) << "each face has its own atlas";
  // Across, the star starts where the A's advance ends, plus its own offset within its face.
  // Vertically it differs from the lone star by exactly the difference of the two ascents.
  EXPECT_FLOAT_EQ(chain[1].rect.position.x, body->measure("A", size).x + alone[0].rect.position.x);
  EXPECT_FLOAT_EQ(chain[1].rect.position.y,
                  alone[0].rect.position.y + static_cast<float>(body->ascent(size) - symbols->ascent(size)));
}

TEST(Font, MeasuresUtf8AndSizes) {
  auto mono = must_load(MONO);
  ASSERT_TRUE(mono);
  // A monospace face gives every character one advance, so counts show through the widths.
  float one = mono->measure("M", 20).x;
  ASSERT_GT(one, 0.0f);
  // Five bytes but four characters: counting bytes would give 5 * one.
  EXPECT_FLOAT_EQ(mono->measure("caf\xc3\xa9", 20).x, 4 * one) << "a two-byte letter is one character";
  EXPECT_FLOAT_EQ(mono->measure("a\tb\r", 20).x, 2 * one) << "control characters take no room";
  EXPECT_FLOAT_EQ(mono->measure("", 20).x, 0.0f);
  EXPECT_EQ(mono->measure("", 20).y, mono->line_height(20));
  // Doubling the size should about double the width; 1.8 leaves room for advances that don't scale
  // exactly.
  EXPECT_GT(mono->measure("M", 40).x, 1.8f * one);
  // These two bytes never occur in valid UTF-8, so the decoder turns them into replacement
  // characters, which must still have a width.
  EXPECT_GT(mono->measure("\xff\xfe", 20).x, 0.0f) << "broken bytes still lay out";
}

TEST(Font, WrapsAtSpacesAndInsideLongWords) {
  auto f = must_load(BODY);
  ASSERT_TRUE(f);
  const int size = 22;
  // Line widths are measured with the font under test, so the cases hold whatever its real
  // advances are.
  auto w = [&](const char* s) { return f->measure(s, size).x; };
  struct Case { const char* name; std::string text; float width; std::vector<std::string> expect; };
  // The first two cases pin the limit as inclusive: a line as wide as the limit stays whole, and
  // one pixel less pushes BETA down. In the long-word case ABCD fills the line, EFGH follows on
  // the next, and XY starts a new line because nothing fits beside EFGH.
  const Case cases[] = {
      {"two words fit exactly", "ALPHA BETA GAMMA", w("ALPHA BETA"), {"ALPHA BETA", "GAMMA"}},
      {"one pixel less", "ALPHA BETA GAMMA", w("ALPHA BETA") - 1, {"ALPHA", "BETA", "GAMMA"}},
      {"hard breaks and an empty line", "ONE\n\nTWO", 1000, {"ONE", "", "TWO"}},
      {"runs of spaces collapse", "  A   B  ", 1000, {"A B"}},
      {"a word wider than the line", "ABCDEFGH XY", w("ABCD"), {"ABCD", "EFGH", "XY"}},
      {"empty text is one empty line", "", 100, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = f->wrap(c.text, size, c.width);
    EXPECT_EQ(lines, c.expect);
    // Whatever the split, no returned line may measure wider than the limit it was wrapped to.
    for (const auto& l : lines) EXPECT_LE(f->measure(l, size).x, c.width) << l;
  }
  // Even a line too narrow for one letter moves on, a letter at a time.
  EXPECT_EQ(f->wrap("WW", size, 1.0f), (std::vector<std::string>{"W", "W"}));
}

TEST(Font, DrawsOnTheBaselineFromOneAtlasPage) {
  auto f = must_load(BODY);
  ASSERT_TRUE(f);
  Canvas canvas;
  const int size = 32;
  // The y given to draw() is the baseline, not the top of the text, so the glyphs lie above 50.
  Vec2 drawn = f->draw(canvas, {10.0f, 50.0f}, "HUD 128", size, Color{});
  EXPECT_FLOAT_EQ(drawn.x, f->measure("HUD 128", size).x);
  // Capitals and digits stand on the baseline.
  Rect2 b = canvas.bounds();
  EXPECT_NEAR(b.end().y, 50.0f, 1.0f);
  // The first glyph's picture may sit a little to the side of the pen position, hence the wider
  // tolerance here.
  EXPECT_NEAR(b.position.x, 10.0f, 2.0f);
  ASSERT_EQ(canvas.commands().size(), 1u) << "one line, one texture, one command";

  // Drawing it again makes no new glyph pictures.
  std::vector<CanvasFont::Glyph> first, again;
  // The same texture and the same source x in both passes show that the second one found its
  // glyphs in the atlas instead of adding them again.
  f->shape("HUD 128", size, first);
  f->shape("HUD 128", size, again);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].texture, again[i].texture);
    EXPECT_FLOAT_EQ(first[i].source.position.x, again[i].source.position.x);
  }
}

TEST(Font, OutlineWrapsTheSameGlyphs) {
  auto f = must_load(BODY);
  ASSERT_TRUE(f);
  const int size = 32, px = 2;
  auto outl = f->outlined(px);
  // Asking twice for the same thickness has to give back the same object, not a second outlined
  // font.
  EXPECT_EQ(f->outlined(px), outl);
  // The outline must not change the advances, or outline and fill would drift apart along a line.
  EXPECT_FLOAT_EQ(outl->measure("AB", size).x, f->measure("AB", size).x);
  std::vector<CanvasFont::Glyph> plain, thick;
  f->shape("A", size, plain);
  outl->shape("A", size, thick);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(thick.size(), 1u);
  // The outline adds px on both sides, so a thickness of 2 makes the picture 4 wider and 4 taller,
  // while the centre stays where it was. The one-pixel tolerance absorbs rounding.
  EXPECT_NEAR(thick[0].rect.size.x, plain[0].rect.size.x + 2 * px, 1.0f);
  EXPECT_NEAR(thick[0].rect.size.y, plain[0].rect.size.y + 2 * px, 1.0f);
  EXPECT_NEAR(thick[0].rect.center().x, plain[0].rect.center().x, 1.0f);
  EXPECT_NEAR(thick[0].rect.center().y, plain[0].rect.center().y, 1.0f);

  Canvas canvas;
  f->draw_outlined(canvas, {0.0f, 40.0f}, "A", size, Color{}, Color{0, 0, 0, 1}, px);
  EXPECT_EQ(canvas.commands().size(), 2u) << "outline first, fill over it";
}

TEST(GlyphAtlas, PagesStartSmallAndDoubleAsGlyphsArrive) {
  // One buffer serves every add() in this test: it holds 200 * 200 * 4 = 160000 bytes, and the
  // largest glyph, 200 x 150, reads 120000 of them. The last argument to add() is the row stride
  // in bytes.
  const std::vector<std::uint8_t> px(200 * 200 * 4, 255);
  GlyphAtlas few;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(few.add(px.data(), 12, 18, 12 * 4).texture);
  // Twenty 12 x 18 glyphs cover 4320 pixels, well within the 16384 of a 128 x 128 page.
  EXPECT_EQ(few.page_count(), 1);
  EXPECT_EQ(few.page_bytes(), std::size_t{128 * 128 * 4}) << "a size with a few glyphs keeps a small page";

  // Many glyphs: every slot lies inside its own page, and the pages grow to the largest size.
  GlyphAtlas many;
  std::vector<GlyphAtlas::Slot> slots;
  for (int i = 0; i < 2000; ++i) slots.push_back(many.add(px.data(), 20, 24, 20 * 4));
  ASSERT_GE(many.page_count(), 4);
  for (const auto& s : slots) {
    ASSERT_TRUE(s.texture);
    EXPECT_LE(s.source.end().x, s.texture->size().x);
    EXPECT_LE(s.source.end().y, s.texture->size().y);
  }
  EXPECT_EQ(slots.front().texture->width(), GlyphAtlas::FIRST_PAGE_PIXELS);
  EXPECT_EQ(slots.back().texture->width(), GlyphAtlas::PAGE_PIXELS);
  for (std::size_t i = 1; i < slots.size(); ++i) {
    const Rect2 &a = slots[i - 1].source, &b = slots[i].source;
    // Coordinates start afresh on a new page, so neighbours on different textures can't be
    // compared.
    if (slots[i].texture != slots[i - 1].texture) continue;
    // Within a page the next glyph either starts on a lower row or on the same row at or past the
    // previous right edge. After a 20 wide glyph at x = 0, the next one on that row may start at
    // 20 at the earliest.
    EXPECT_TRUE(b.position.y > a.position.y || (b.position.y == a.position.y && b.position.x >= a.end().x))
        << "glyph " << i << " overlaps the one before";
  }

  GlyphAtlas big;
  // 128 can't hold a width of 200, but one doubling to 256 can, so a large glyph gets a page that
  // fits it from the start.
  EXPECT_EQ(big.add(px.data(), 200, 150, 200 * 4).texture->width(), 256) << "a glyph larger than the first page";
}
