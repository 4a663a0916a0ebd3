/*
 * Connects the game to the browser page through small JavaScript functions that look names up on
 * `window`. The class methods turn C++ values into pointers and integers, call those functions and
 * turn the integer results back into optionals and booleans. The calls are synchronous, so
 * pointers into C++ buffers need to live only until each one returns.
 */
#ifdef __EMSCRIPTEN__

#include "engine/web/EmWebBridge.hpp"

#include <emscripten.h>

#include <vector>

// 0 no page, 1 text, 2 boolean, 3 function, 4 anything else.
EM_JS(int, zorvat_page_kind, (const char* name), {
    if (typeof window === 'undefined') return 0;
    var v = window[UTF8ToString(name)];
    if (typeof v === 'string') return 1;
    if (typeof v === 'boolean') return 2;
    if (typeof v === 'function') return 3;
    return 4;
});

// Texts are copied in two steps, the size and then the bytes into our own buffer, so the page
// never needs the heap allocator exported. Nothing else runs on the page between the two.
EM_JS(int, zorvat_page_text_size, (const char* name), {
    var v = name ? window[UTF8ToString(name)] : navigator.userAgent;
    return typeof v === 'string' ? lengthBytesUTF8(v) : -1;
});

// `size` counts the closing NUL, and stringToUTF8 cuts the text to fit, so it cannot write past
// `out`.
EM_JS(void, zorvat_page_text_copy, (const char* name, char* out, int size), {
    var v = name ? window[UTF8ToString(name)] : navigator.userAgent;
    stringToUTF8(typeof v === 'string' ? v : "", out, size);
});

EM_JS(int, zorvat_page_bool, (const char* name), {
    return window[UTF8ToString(name)] === true ? 1 : 0;
});

// Arguments arrive as parallel arrays: kind (0 text, 1 boolean), text pointer, boolean value.
EM_JS(int, zorvat_page_call, (const char* name, int count, const int* kinds, const char* const* texts,
                              const int* flags), {
    var fn = window[UTF8ToString(name)];
    if (typeof fn !== 'function') return 0;
    var args = [];
    for (var i = 0; i < count; i++) {
        // The heap views hold 4-byte elements, so a byte address is shifted by 2 to get an index:
        // address 1024 is element 256.
        if (HEAP32[(kinds >> 2) + i] === 0) args.push(UTF8ToString(HEAPU32[(texts >> 2) + i]));
        else args.push(HEAP32[(flags >> 2) + i] !== 0);
    }
    try {
        // The function's own return value is dropped; only a throw during the call itself counts
        // as a failure.
        fn.apply(window, args);
    } catch (e) {
        console.error(e);
        return 0;
    }
    return 1;
});

// slice copies the bytes out of the heap, so the caller may free them on return. The object URL
// outlives the click by 10 seconds because the browser may read it after this function has
// returned.
EM_JS(int, zorvat_page_download, (const char* filename, const unsigned char* data, int size, const char* mime), {
    if (typeof document === 'undefined') return 0;
    var blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(mime)});
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(filename);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    return 1;
});

EM_JS(int, zorvat_has_window, (), { return typeof window !== 'undefined' ? 1 : 0; });

namespace {

// The text of a page global, or with no name the browser's user agent.
std::optional<std::string> read_text(const char* name) {
    int size = zorvat_page_text_size(name);
    // -1 means the global is not a text; an empty text gives 0 and comes back as an empty string,
    // not as nullopt.
    if (size < 0) return std::nullopt;
    // One byte extra for the NUL, dropped again below: "é" has size 2, gets a 3-byte buffer and
    // ends as 2 bytes.
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    zorvat_page_text_copy(name, out.data(), size + 1);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

}  // namespace

namespace zorvat {

EmWebBridge::EmWebBridge() : _available(zorvat_has_window() != 0) {
    // Without a window there may be no navigator to read, so the tags stay empty then, without
    // even "web".
    if (_available) set_tags(tags_for_user_agent(read_text(nullptr).value_or("")));
}

std::optional<std::string> EmWebBridge::page_text(const std::string& name) {
    return read_text(name.c_str());
}

std::optional<bool> EmWebBridge::page_bool(const std::string& name) {
    // zorvat_page_bool gives 0 for false and for a value that is no boolean, so the kind has to be
    // checked first.
    if (zorvat_page_kind(name.c_str()) != 2) return std::nullopt;
    return zorvat_page_bool(name.c_str()) != 0;
}

bool EmWebBridge::page_has_function(const std::string& name) { return zorvat_page_kind(name.c_str()) == 3; }

bool EmWebBridge::page_call(const std::string& name, std::span<const WebArg> args) {
    // Entry i of the three arrays describes argument i: ("hi", true) becomes kinds {0, 1}, texts
    // {pointer, null} and flags {0, 1}. The text pointers point into `args`, which must stay
    // unchanged until the call returns.
    std::vector<int> kinds(args.size(), 0);
    std::vector<const char*> texts(args.size(), nullptr);
    std::vector<int> flags(args.size(), 0);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            texts[i] = text->c_str();
        } else {
            kinds[i] = 1;
            flags[i] = std::get<bool>(args[i]) ? 1 : 0;
        }
    }
    return zorvat_page_call(name.c_str(), static_cast<int>(args.size()), kinds.data(), texts.data(),
                            flags.data()) != 0;
}

bool EmWebBridge::page_download(const std::string& filename, std::span<const std::uint8_t> bytes,
                                const std::string& mime) {
    return zorvat_page_download(filename.c_str(), bytes.data(), static_cast<int>(bytes.size()), mime.c_str()) != 0;
}

}  // namespace zorvat

#endif
