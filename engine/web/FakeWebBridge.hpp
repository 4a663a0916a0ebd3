#pragma once

#include <map>

#include "engine/web/WebBridge.hpp"

namespace zorvat {

// A page for tests: globals and functions are set up by hand, and every call and download the
// game makes is recorded. Any name can be set on it, so tests can show the bridge refusing names
// the game does not know.
class FakeWebBridge final : public WebBridge {
public:
    struct Call {
        std::string name;
        std::vector<WebArg> args;
    };
    struct Download {
        std::string filename;
        std::vector<std::uint8_t> bytes;
        std::string mime;
    };

    explicit FakeWebBridge(std::string_view user_agent = "Mozilla/5.0 (X11; Linux x86_64)");

    bool available() const override { return _available; }
    void set_available(bool available) { _available = available; }

    // A page global holding a text or a boolean; a cleared one stands for any other value too.
    void set_global(std::string name, WebArg value) { _globals[std::move(name)] = std::move(value); }
    void clear_global(const std::string& name) { _globals.erase(name); }
    // Defines a page function; a throwing one makes the call fail after it ran.
    void define_function(std::string name, bool throws = false) { _functions[std::move(name)] = throws; }
    void remove_function(const std::string& name) { _functions.erase(name); }

    const std::vector<Call>& calls() const { return _calls; }
    const std::vector<Download>& downloads() const { return _downloads; }
    void clear_records() { _calls.clear(); _downloads.clear(); }

protected:
    std::optional<std::string> page_text(const std::string& name) override;
    std::optional<bool> page_bool(const std::string& name) override;
    bool page_has_function(const std::string& name) override;
    bool page_call(const std::string& name, std::span<const WebArg> args) override;
    bool page_download(const std::string& filename, std::span<const std::uint8_t> bytes,
                       const std::string& mime) override;

private:
    bool _available = true;
    std::map<std::string, WebArg> _globals;
    std::map<std::string, bool> _functions;
    std::vector<Call> _calls;
    std::vector<Download> _downloads;
};

}  // namespace zorvat
