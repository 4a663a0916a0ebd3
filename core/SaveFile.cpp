/*
 * Loads the profile from the host page or a local file, and saves it to both. The page wins when
 * it has text; otherwise the file is read. Either text passes the same parse and depth check
 * before ProfileRepair changes the data, so a failed load leaves the caller's data as it was. The
 * result tells the caller which source failed, which decides whether saving over it is allowed.
 */
#include "core/SaveFile.hpp"

#include <cstdio>

#include "data/profile/ProfileRepair.hpp"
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

}  // namespace

std::string SaveFile::default_path() {
  std::string dir = FileSystem::user_data_dir();
  return dir.empty() ? std::string() : FileSystem::join(dir, FILE_NAME);
}

void SaveFile::apply(SaveData& data, const Json& parsed) { ProfileRepair::apply(data, parsed); }

SaveFile::Loaded SaveFile::load(SaveData& data, WebBridge* page, const std::string& path) {
  std::string text;
  bool from_page = false;
  if (page && page->available()) {
    std::string page_text = page->get_text("ZORVAT_SAVE").value_or("");
    if (!page_text.empty()) {
      if (trimmed(page_text) == "{}") return Loaded::DEFAULTS;  // a fresh profile; the local file stays unread
      text = std::move(page_text);
      from_page = true;
    }
  }
  if (!from_page) {
    if (path.empty()) return Loaded::DEFAULTS;
    auto file = FileSystem::read_text(path);
    if (!file) return Loaded::DEFAULTS;
    text = std::move(*file);
  }
  // Parsing with exceptions off turns bad text into a discarded value, which is not an object and
  // so takes the failure path below along with valid JSON of the wrong shape.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_object() && !ProfileRepair::too_deep(parsed)) {
    apply(data, parsed);
    return Loaded::PROFILE;
  }
  if (from_page) {
    std::fprintf(stderr,
                 "zorvat: the profile from the page could not be read; playing on a fresh one, "
                 "and the page's copy is left as it is for this session\n");
    return Loaded::BAD_PAGE;
  }
  auto aside = FileSystem::move_aside(path, ".bad");
  std::fprintf(stderr, "zorvat: the profile could not be read; %s, starting fresh\n",
               aside ? ("kept it as " + *aside).c_str() : "left it in place");
  return Loaded::BAD_FILE;
}

bool SaveFile::save(const SaveData& data, WebBridge* page, const std::string& path) {
  // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
  // throw and lose the save. The page gets its copy even when the file write fails, and the
  // returned value speaks for the file alone.
  bool written = !path.empty() && FileSystem::write_atomic(path, data.root.dump(2, ' ', false, Json::error_handler_t::replace));
  if (page && page->available()) page->call("zorvatSave", data.root.dump(-1, ' ', false, Json::error_handler_t::replace));
  return written;
}

}  // namespace zorvat
