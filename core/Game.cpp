#include "core/Game.hpp"

#include "core/SaveFile.hpp"
#include "data/Guns.hpp"
#include "engine/web/WebBridge.hpp"

namespace zorvat {

Game::Game(std::unique_ptr<WebBridge> page, std::string save_path)
    : Node("Game"), _page(std::move(page)), _save_path(std::move(save_path)) {
  set_process_mode(ProcessMode::ALWAYS);
}

Game::~Game() = default;

void Game::load_save() { SaveFile::load(data, _page.get(), _save_path); }

void Game::save() {
  if (seed_override != 0) return;
  SaveFile::save(data, _page.get(), _save_path);
}

int Game::gun_xp(std::string_view gun) const {
  const Json* mastery = data.find("mastery");
  return mastery ? json::get_int(*mastery, gun, 0) : 0;
}

int Game::gun_rank(std::string_view gun) const { return Guns::rank_for_xp(gun_xp(gun)); }

bool Game::web_guest() const { return _page->available() && _page->get_bool("ZORVAT_GUEST").value_or(false); }

std::string Game::web_account() const {
  if (!_page->available()) return {};
  return _page->get_text("ZORVAT_EMAIL").value_or("");
}

void Game::play(const std::string&) {}
void Game::music(const std::string&) {}
void Game::music_intensity(bool) {}

}  // namespace zorvat
