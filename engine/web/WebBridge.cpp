/*
 * Guards the way to the page: the public methods check availability and the name, and only then
 * call the virtual page_ methods of the concrete bridge. A refused request looks the same to the
 * caller as a missing value or function. The tags come from the user agent and are stored by the
 * bridge's constructor through set_tags.
 */
#include "engine/web/WebBridge.hpp"

#include <algorithm>
#include <array>

#include "engine/web/EmWebBridge.hpp"
#include "engine/web/NullWebBridge.hpp"

namespace zorvat {

namespace {

// Matching is exact and case-sensitive. A new page name must be added here before any bridge, the
// fake one included, will pass it on.
constexpr std::array<std::string_view, 3> PAGE_VARIABLES = {"ZORVAT_SAVE", "ZORVAT_GUEST", "ZORVAT_EMAIL"};
constexpr std::array<std::string_view, 4> PAGE_FUNCTIONS = {"zorvatSave", "zorvatGuestDone", "zorvatAccount",
                                                            "zorvatSignOut"};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

bool WebBridge::is_page_variable(std::string_view name) {
    return std::find(PAGE_VARIABLES.begin(), PAGE_VARIABLES.end(), name) != PAGE_VARIABLES.end();
}

bool WebBridge::is_page_function(std::string_view name) {
    return std::find(PAGE_FUNCTIONS.begin(), PAGE_FUNCTIONS.end(), name) != PAGE_FUNCTIONS.end();
}

// The branches exclude each other, so "mobile" is added at most once and a text naming both
// Android and iPhone counts as Android.
std::vector<std::string> WebBridge::tags_for_user_agent(std::string_view user_agent) {
    std::vector<std::string> tags = {"web"};
    if (contains(user_agent, "Android")) {
        tags.emplace_back("web_android");
        tags.emplace_back("mobile");
    } else if (contains(user_agent, "iPhone") || contains(user_agent, "iPad") || contains(user_agent, "iPod")) {
        tags.emplace_back("web_ios");
        tags.emplace_back("mobile");
    }
    return tags;
}

std::unique_ptr<WebBridge> WebBridge::create() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<EmWebBridge>();
#else
    return std::make_unique<NullWebBridge>();
#endif
}

std::optional<std::string> WebBridge::get_text(std::string_view name) {
    if (!available() || !is_page_variable(name)) return std::nullopt;
    // The copy also ends the name with a NUL, which a string_view does not promise and the
    // Emscripten bridge needs for c_str().
    return page_text(std::string(name));
}

std::optional<bool> WebBridge::get_bool(std::string_view name) {
    if (!available() || !is_page_variable(name)) return std::nullopt;
    return page_bool(std::string(name));
}

bool WebBridge::has_function(std::string_view name) {
    if (!available() || !is_page_function(name)) return false;
    return page_has_function(std::string(name));
}

bool WebBridge::call(std::string_view name, std::span<const WebArg> args) {
    if (!available() || !is_page_function(name)) return false;
    return page_call(std::string(name), args);
}

bool WebBridge::download(std::string_view filename, std::span<const std::uint8_t> bytes, std::string_view mime) {
    // Empty `bytes` are let through; only the name is checked here.
    if (!available() || filename.empty() || filename == "." || filename == "..") return false;
    // Both separators are refused on every platform: "a/b.sav" and "a\b.sav" fail, "b.sav" passes.
    if (filename.find_first_of("/\\") != std::string_view::npos) return false;
    return page_download(std::string(filename), bytes, std::string(mime));
}

bool WebBridge::has_tag(std::string_view tag) const {
    return std::find(_tags.begin(), _tags.end(), tag) != _tags.end();
}

}  // namespace zorvat
