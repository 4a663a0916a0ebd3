/*
 * Plays the page from in-memory maps, so tests can run the checks in the WebBridge base class
 * without a browser. Reads look in _globals, calls look in _functions, and what gets through is
 * copied into _calls and _downloads, so the records outlive the caller's spans.
 */
#include "engine/web/FakeWebBridge.hpp"

namespace zorvat {

// The tags are set once here; a later set_available(false) leaves them as they are.
FakeWebBridge::FakeWebBridge(std::string_view user_agent) { set_tags(tags_for_user_agent(user_agent)); }

std::optional<std::string> FakeWebBridge::page_text(const std::string& name) {
    auto it = _globals.find(name);
    if (it == _globals.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::nullopt;
}

std::optional<bool> FakeWebBridge::page_bool(const std::string& name) {
    auto it = _globals.find(name);
    if (it == _globals.end()) return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&it->second)) return *flag;
    return std::nullopt;
}

bool FakeWebBridge::page_has_function(const std::string& name) { return _functions.count(name) > 0; }

bool FakeWebBridge::page_call(const std::string& name, std::span<const WebArg> args) {
    auto it = _functions.find(name);
    if (it == _functions.end()) return false;
    // Recorded before the result is known, so a throwing function leaves a record although the
    // call returns false.
    _calls.push_back({name, std::vector<WebArg>(args.begin(), args.end())});
    return !it->second;
}

bool FakeWebBridge::page_download(const std::string& filename, std::span<const std::uint8_t> bytes,
                                  const std::string& mime) {
    _downloads.push_back({filename, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), mime});
    return true;
}

}  // namespace zorvat
