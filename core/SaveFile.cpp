#include "core/SaveFile.hpp"

#include <cstdio>

#include "data/Chips.hpp"
#include "data/Shop.hpp"
#include "data/Stars.hpp"
#include "engine/io/FileSystem.hpp"
#include "engine/web/WebBridge.hpp"

namespace zorvat {

namespace {
std::string trimmed(std::string_view s) {
  auto b = s.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n\f\v");
  return std::string(s.substr(b, e - b + 1));
}

bool loadout_holds_swarm(const SaveData& data) {
  const Json* lo = data.find("loadout");
  if (lo && json::get_text(*lo, "zorvation", "") == "swarm") return true;
  const Json* owned = data.find("owned");
  const Json* list = owned ? json::find(*owned, "zorvation") : nullptr;
  if (list && list->is_array())
    for (const auto& id : *list)
      if (id.is_string() && id.get<std::string>() == "swarm") return true;
  return false;
}
}  // namespace

std::string SaveFile::default_path() {
  std::string dir = FileSystem::user_data_dir();
  return dir.empty() ? std::string() : FileSystem::join(dir, FILE_NAME);
}

void SaveFile::apply(SaveData& data, const Json& parsed) {
  for (const auto& [key, value] : parsed.items()) data.root[key] = value;
  if (!parsed.contains("owned")) Shop::migrate_old_save(data);
  if (loadout_holds_swarm(data)) data.set("had_swarm", true);
  Shop::fix_loadout(data);
  if (!parsed.contains("stars_v")) data.set("stars_v", 1);
  Stars::migrate(data);
  Chips::sync_earned(data);
}

void SaveFile::load(SaveData& data, WebBridge* page, const std::string& path) {
  std::string text;
  bool from_page = false;
  if (page && page->available()) {
    std::string page_text = page->get_text("ZORVAT_SAVE").value_or("");
    if (!page_text.empty()) {
      if (trimmed(page_text) == "{}") return;  // a fresh profile; the local file stays unread
      text = std::move(page_text);
      from_page = true;
    }
  }
  if (!from_page) {
    if (path.empty()) return;
    auto file = FileSystem::read_text(path);
    if (!file) return;
    text = std::move(*file);
  }
  Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_object()) {
    if (!from_page) {
      auto aside = FileSystem::move_aside(path, ".bad");
      std::fprintf(stderr, "zorvat: the profile could not be read; %s, starting fresh\n",
                   aside ? ("kept it as " + *aside).c_str() : "left it in place");
    }
    return;
  }
  apply(data, parsed);
}

bool SaveFile::save(const SaveData& data, WebBridge* page, const std::string& path) {
  bool written = !path.empty() && FileSystem::write_atomic(path, data.root.dump(2, ' ', false, Json::error_handler_t::replace));
  if (page && page->available()) page->call("zorvatSave", data.root.dump(-1, ' ', false, Json::error_handler_t::replace));
  return written;
}

}  // namespace zorvat
