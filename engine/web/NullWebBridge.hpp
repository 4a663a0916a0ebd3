#pragma once

#include "engine/web/WebBridge.hpp"

namespace zorvat {

// The desktop build: there is no page, so nothing is ever read, called or downloaded.
class NullWebBridge final : public WebBridge {
public:
    bool available() const override { return false; }

protected:
    std::optional<std::string> page_text(const std::string&) override { return std::nullopt; }
    std::optional<bool> page_bool(const std::string&) override { return std::nullopt; }
    bool page_has_function(const std::string&) override { return false; }
    bool page_call(const std::string&, std::span<const WebArg>) override { return false; }
    bool page_download(const std::string&, std::span<const std::uint8_t>, const std::string&) override {
        return false;
    }
};

}  // namespace zorvat
