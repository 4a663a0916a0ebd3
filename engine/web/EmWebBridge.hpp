#pragma once

#ifdef __EMSCRIPTEN__

#include "engine/web/WebBridge.hpp"

namespace zorvat {

// The page that hosts the browser build. Names reach the page only as text looked up on
// `window`, and values cross as arguments, so nothing here ever evaluates script text.
class EmWebBridge final : public WebBridge {
public:
    EmWebBridge();

    bool available() const override { return _available; }

protected:
    std::optional<std::string> page_text(const std::string& name) override;
    std::optional<bool> page_bool(const std::string& name) override;
    bool page_has_function(const std::string& name) override;
    bool page_call(const std::string& name, std::span<const WebArg> args) override;
    bool page_download(const std::string& filename, std::span<const std::uint8_t> bytes,
                       const std::string& mime) override;

private:
    bool _available = false;
};

}  // namespace zorvat

#endif
