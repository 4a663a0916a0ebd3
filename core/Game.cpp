/*
 * Ties the profile, page bridge, sound and run-wide state together behind one node. The
 * constructor leaves sound playing into a null device; start_up() then loads assets and profile
 * and swaps in the real audio. Loading and saving share one flag that decides whether the page may
 * be written, and the sound methods just forward to the SoundBoard.
 */
#include "core/Game.hpp"

#include "core/Art.hpp"
#include "core/GameFonts.hpp"
#include "core/GameInput.hpp"
#include "core/SaveFile.hpp"
#include "core/SoundBoard.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/text/Font.hpp"
#include "engine/ui/Theme.hpp"
#include "data/gear/Guns.hpp"
#include "engine/web/WebBridge.hpp"

namespace zorvat {

Game::Game(std::unique_ptr<WebBridge> page, std::string save_path)
    : Node("Game"), _page(std::move(page)), _save_path(std::move(save_path)) {
  set_process_mode(ProcessMode::ALWAYS);
  // Silent until start-up hands over a device.
  _sound = std::make_unique<SoundBoard>(
      *this, data,
      std::make_unique<Audio>(std::make_unique<NullAudioDevice>(SoundBoard::SOUND_PLAYERS), SoundBoard::SOUND_PLAYERS));
}

void Game::start_up(InputMap& actions, std::unique_ptr<Audio> audio, const std::string& asset_root) {
  GameInput::create_actions(actions);
  // Art, fonts and sounds all come from the one root, wherever the game was started from.
  Art::set_root(asset_root + "/art");

  GameFonts fonts;
  fonts.load(asset_root + "/fonts");
  font_display = fonts.display;
  font_body = fonts.body;
  font_mono = fonts.mono;
  // Every control without a face of its own.
  Theme::set_default(fonts.make_theme());

  load_save();

  if (audio) _sound->set_audio(std::move(audio));
  _sound->load_sounds(asset_root);
  // A second start_up() must not connect again, or each emitted effect would play twice.
  if (!_sfx_connected) {
    _sfx_connected = true;
    sfx.connect([this](const std::string& name) { play(name); });
  }
}

// Defined here, where SoundBoard and WebBridge are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
Game::~Game() = default;

void Game::load_save() {
  // Recomputed on each load, so a later successful one lets save() write to the page again.
  _keep_page_copy = SaveFile::load(data, _page.get(), _save_path) == SaveFile::Loaded::BAD_PAGE;
}

void Game::save() {
  if (seed_override != 0) return;
  // Defaults must never replace the player's cloud copy that merely failed to read.
  SaveFile::save(data, _keep_page_copy ? nullptr : _page.get(), _save_path);
}

// A gun without an entry, or a profile without `mastery`, has 0 XP.
int Game::gun_xp(std::string_view gun) const {
  const Json* mastery = data.find("mastery");
  return mastery ? json::get_int(*mastery, gun, 0) : 0;
}

int Game::gun_rank(std::string_view gun) const { return Guns::rank_for_xp(gun_xp(gun)); }

EnemyTarget* Game::nearest_pilot(Vec2 from) const {
  EnemyTarget* best = nullptr;
  float best_d = 0.0f;
  // Squared distances rank pilots the same as real ones without a square root; null handles and
  // dead pilots are skipped.
  for (const auto& h : pilots) {
    EnemyTarget* p = h.get();
    if (!p || p->dead) continue;
    float d = p->get_global_position().distance_squared_to(from);
    if (!best || d < best_d) {
      best = p;
      best_d = d;
    }
  }
  return best;
}

bool Game::web_guest() const { return _page->available() && _page->get_bool("ZORVAT_GUEST").value_or(false); }

std::string Game::web_account() const {
  if (!_page->available()) return {};
  return _page->get_text("ZORVAT_EMAIL").value_or("");
}

void Game::play(const std::string& name) { _sound->play(name); }
void Game::music(const std::string& track) { _sound->music(track); }
void Game::music_intensity(bool loud) { _sound->music_intensity(loud); }
float Game::music_db() const { return _sound->music_db(); }
void Game::apply_music_volume() { _sound->apply_music_volume(); }
void Game::set_music_enabled(bool on) { _sound->set_music_enabled(on); }

}  // namespace zorvat
