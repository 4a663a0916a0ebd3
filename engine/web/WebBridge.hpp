#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zorvat {

// One argument handed to a page function: a text (JSON goes as one text) or a boolean.
using WebArg = std::variant<std::string, bool>;

// The web page that hosts the game. Only a fixed set of page names can be read or called, so no
// value from a save or the network can ever steer which page code runs; arguments travel as real
// arguments and are never pasted into script source.
class WebBridge {
public:
    virtual ~WebBridge() = default;

    // The page names the game knows: readable globals and callable functions.
    static bool is_page_variable(std::string_view name);
    static bool is_page_function(std::string_view name);
    // Build tags a browser with this user agent gets: "web", plus "web_android" or "web_ios" and
    // "mobile" on phones and tablets.
    static std::vector<std::string> tags_for_user_agent(std::string_view user_agent);

    // The bridge for this build: the page under Emscripten, no page on the desktop.
    static std::unique_ptr<WebBridge> create();

    // True when there is a page to talk to.
    virtual bool available() const = 0;

    // A page global, only when it holds a value of that very type.
    std::optional<std::string> get_text(std::string_view name);
    std::optional<bool> get_bool(std::string_view name);

    bool has_function(std::string_view name);
    // Calls the page function when the page defines it; false when it does not, the name is not
    // known, or the function threw.
    bool call(std::string_view name, std::span<const WebArg> args);
    template <typename... Args>
    bool call(std::string_view name, Args&&... args) {
        const WebArg list[] = {make_arg(std::forward<Args>(args))...};
        return call(name, std::span<const WebArg>(list, sizeof...(Args)));
    }
    bool call(std::string_view name) { return call(name, std::span<const WebArg>()); }

    // Hands a file to the browser as a download. The name is a plain file name, never a path.
    bool download(std::string_view filename, std::span<const std::uint8_t> bytes, std::string_view mime);

    bool has_tag(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return _tags; }

    static WebArg make_arg(bool value) { return value; }
    static WebArg make_arg(std::string value) { return value; }
    static WebArg make_arg(std::string_view value) { return std::string(value); }
    static WebArg make_arg(const char* value) { return std::string(value); }

protected:
    void set_tags(std::vector<std::string> tags) { _tags = std::move(tags); }

    // The page side, reached only with a known name.
    virtual std::optional<std::string> page_text(const std::string& name) = 0;
    virtual std::optional<bool> page_bool(const std::string& name) = 0;
    virtual bool page_has_function(const std::string& name) = 0;
    virtual bool page_call(const std::string& name, std::span<const WebArg> args) = 0;
    virtual bool page_download(const std::string& filename, std::span<const std::uint8_t> bytes,
                               const std::string& mime) = 0;

private:
    std::vector<std::string> _tags;
};

}  // namespace zorvat
