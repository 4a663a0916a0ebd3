/*
 * Checks the bridge between the game and the web page around it: reading page variables, calling
 * page functions, handing over downloads and deriving platform tags. The null bridge must answer
 * every request as absent or failed. The fake bridge plays the page: a test defines globals and
 * functions on it, makes requests, then reads the recorded calls and downloads. The name and tag
 * tests also compare the static rules of WebBridge with what the fake does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/web/FakeWebBridge.hpp"
#include "engine/web/NullWebBridge.hpp"

namespace zorvat {
namespace {

// The tests only pass these bytes on and compare them, so they need not form a complete picture.
const std::vector<std::uint8_t> PNG_BYTES = {0x89, 'P', 'N', 'G'};

// An empty optional means that there is no value, which for a boolean differs from the value
// false.
TEST(NullWebBridge, HasNoPageAndDoesNothing) {
    NullWebBridge bridge;
    EXPECT_FALSE(bridge.available());
    EXPECT_EQ(bridge.get_text("ZORVAT_SAVE"), std::nullopt);
    EXPECT_EQ(bridge.get_bool("ZORVAT_GUEST"), std::nullopt);
    EXPECT_FALSE(bridge.has_function("zorvatSave"));
    EXPECT_FALSE(bridge.call("zorvatSave", "{}"));
    EXPECT_FALSE(bridge.download("ZORVAT_1.png", PNG_BYTES, "image/png"));
    for (const char* tag : {"web", "web_android", "web_ios", "mobile"}) EXPECT_FALSE(bridge.has_tag(tag)) << tag;
}

#ifndef __EMSCRIPTEN__
// Built only outside Emscripten. The factory returns an object rather than null, so the desktop
// side asks available() to learn that there is no page.
TEST(WebBridge, DesktopBuildCreatesTheNullBridge) {
    auto bridge = WebBridge::create();
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->available());
}
#endif

TEST(FakeWebBridge, ReadsGlobalsOnlyAsTheirOwnType) {
    FakeWebBridge page;
    // The texts are wrapped in std::string so that the stored type is plainly text and does not
    // hang on how a bare literal would convert.
    page.set_global("ZORVAT_SAVE", std::string(R"({"credits":5})"));
    page.set_global("ZORVAT_GUEST", true);
    page.set_global("ZORVAT_EMAIL", std::string("true"));

    EXPECT_EQ(page.get_text("ZORVAT_SAVE"), R"({"credits":5})");
    EXPECT_EQ(page.get_bool("ZORVAT_GUEST"), true);
    // A guest flag of the text "true" is not the boolean true, and a boolean is no text.
    EXPECT_EQ(page.get_bool("ZORVAT_EMAIL"), std::nullopt);
    EXPECT_EQ(page.get_text("ZORVAT_GUEST"), std::nullopt);

    // A stored false comes back as an optional holding false, not as an empty one. Only a cleared
    // or missing global, or one of the other type, reads as empty.
    page.set_global("ZORVAT_GUEST", false);
    EXPECT_EQ(page.get_bool("ZORVAT_GUEST"), false);
    page.clear_global("ZORVAT_SAVE");
    EXPECT_EQ(page.get_text("ZORVAT_SAVE"), std::nullopt);
}

TEST(FakeWebBridge, ValuesAreAskedAnewOnEveryRead) {
    FakeWebBridge page;
    // The first read finds nothing. That answer must not be remembered, or the value set
    // afterwards would never be seen.
    EXPECT_EQ(page.get_text("ZORVAT_EMAIL"), std::nullopt);
    page.set_global("ZORVAT_EMAIL", std::string("pilot@example.com"));
    EXPECT_EQ(page.get_text("ZORVAT_EMAIL"), "pilot@example.com");
}

TEST(FakeWebBridge, CallPassesTextAndBooleansAsRealArguments) {
    FakeWebBridge page;
    page.define_function("zorvatSave");
    page.define_function("zorvatGuestDone");
    page.define_function("zorvatAccount");

    // A profile whose callsign tries to break out of a script string stays one intact text.
    const std::string json = R"({"callsign":"x\"); alert(1); //\n'`${}"})";
    EXPECT_TRUE(page.call("zorvatSave", json));
    EXPECT_TRUE(page.call("zorvatGuestDone", true));
    EXPECT_TRUE(page.call("zorvatAccount"));
    // A literal is a text, never a pointer turned into a boolean.
    EXPECT_TRUE(page.call("zorvatSave", "{}"));

    // Calls are recorded in the order they were made, so each index below matches one call above.
    ASSERT_EQ(page.calls().size(), 4u);
    EXPECT_EQ(page.calls()[0].name, "zorvatSave");
    ASSERT_EQ(page.calls()[0].args.size(), 1u);
    // std::get throws when the argument holds the other type, so this checks the type as well as
    // the value.
    EXPECT_EQ(std::get<std::string>(page.calls()[0].args[0]), json);
    ASSERT_EQ(page.calls()[1].args.size(), 1u);
    EXPECT_EQ(std::get<bool>(page.calls()[1].args[0]), true);
    EXPECT_TRUE(page.calls()[2].args.empty());
    ASSERT_EQ(page.calls()[3].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(page.calls()[3].args[0]), "{}");
}

TEST(FakeWebBridge, CallIsMadeOnlyWhenThePageDefinesTheFunction) {
    FakeWebBridge page;
    EXPECT_FALSE(page.has_function("zorvatAccount"));
    // A call to an undefined function returns false and leaves no record, unlike one that reaches
    // the page and fails there.
    EXPECT_FALSE(page.call("zorvatAccount"));
    EXPECT_TRUE(page.calls().empty());

    page.define_function("zorvatSignOut");
    EXPECT_TRUE(page.has_function("zorvatSignOut"));
    EXPECT_FALSE(page.has_function("zorvatAccount"));
}

TEST(FakeWebBridge, ThrowingPageFunctionReportsFailure) {
    FakeWebBridge page;
    // The second argument makes the function throw. The call then returns false but is still
    // recorded, because it did reach the page.
    page.define_function("zorvatSave", true);
    EXPECT_FALSE(page.call("zorvatSave", "{}"));
    EXPECT_EQ(page.calls().size(), 1u);
}

TEST(FakeWebBridge, UnavailablePageIsNeverTouched) {
    FakeWebBridge page;
    // Set before the global and the function are defined, and both stay invisible: being
    // unavailable outweighs whatever the page holds.
    page.set_available(false);
    page.set_global("ZORVAT_SAVE", std::string("{}"));
    page.define_function("zorvatSave");
    EXPECT_EQ(page.get_text("ZORVAT_SAVE"), std::nullopt);
    EXPECT_FALSE(page.has_function("zorvatSave"));
    EXPECT_FALSE(page.call("zorvatSave", "{}"));
    EXPECT_FALSE(page.download("ZORVAT_1.png", PNG_BYTES, "image/png"));
    EXPECT_TRUE(page.calls().empty());
    EXPECT_TRUE(page.downloads().empty());
}

// Every name the page defines is refused unless the game knows it, and known names are refused
// in the wrong role: a variable is never called and a function never read.
TEST(WebBridgeNames, OnlyKnownNamesReachThePage) {
    // What the rules should say about one name. No row has both flags set, and a name the game
    // does not know has neither.
    struct Case {
        const char* name;
        bool readable;
        bool callable;
    };
    // Matching is exact: a change of case, a space at either end, added brackets or a "window."
    // prefix each turns a known name into an unknown one.
    const Case cases[] = {
        {"ZORVAT_SAVE", true, false},    {"ZORVAT_GUEST", true, false},    {"ZORVAT_EMAIL", true, false},
        {"zorvatSave", false, true},     {"zorvatGuestDone", false, true}, {"zorvatAccount", false, true},
        {"zorvatSignOut", false, true},  {"eval", false, false},           {"alert", false, false},
        {"zorvatsave", false, false},    {"ZORVATSAVE", false, false},     {"zorvatSave ", false, false},
        {" zorvatSave", false, false},   {"zorvatSave()", false, false},   {"window.zorvatSave", false, false},
        {"constructor", false, false},   {"__proto__", false, false},      {"", false, false},
        {"ZORVAT_SAVE;alert(1)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WebBridge::is_page_variable(c.name), c.readable);
        EXPECT_EQ(WebBridge::is_page_function(c.name), c.callable);

        // A fresh page for each name keeps the call count to this case alone. The name is defined
        // both as a variable and as a function, so a refusal can come only from the name rules and
        // not from something missing on the page.
        FakeWebBridge page;
        page.set_global(c.name, std::string("value"));
        page.define_function(c.name);
        EXPECT_EQ(page.get_text(c.name).has_value(), c.readable);
        EXPECT_EQ(page.has_function(c.name), c.callable);
        EXPECT_EQ(page.call(c.name, "{}"), c.callable);
        EXPECT_EQ(page.calls().size(), c.callable ? 1u : 0u);
    }
}

TEST(WebBridgeNames, NameWithEmbeddedNulIsRefused) {
    // The length is given because building from the literal alone would stop at the NUL and yield
    // the valid name "zorvatSave". Ten letters, the NUL and the "x" make 12.
    const std::string name("zorvatSave\0x", 12);
    FakeWebBridge page;
    page.define_function(name);
    EXPECT_FALSE(page.call(name, "{}"));
    EXPECT_TRUE(page.calls().empty());
}

TEST(FakeWebBridge, DownloadHandsOverPlainFileNamesOnly) {
    FakeWebBridge page;
    EXPECT_TRUE(page.download("ZORVAT_2026-12-31T01-11-06.png", PNG_BYTES, "image/png"));
    ASSERT_EQ(page.downloads().size(), 1u);
    EXPECT_EQ(page.downloads()[0].filename, "ZORVAT_2026-12-31T01-11-06.png");
    EXPECT_EQ(page.downloads()[0].bytes, PNG_BYTES);
    EXPECT_EQ(page.downloads()[0].mime, "image/png");

    // Empty and dot names are refused, and so is any name here with a forward or backward slash,
    // even where the last part alone would be a plain file name.
    for (const char* bad : {"", ".", "..", "../profile.json", "a/b.png", "a\\b.png", "/x.png"}) {
        EXPECT_FALSE(page.download(bad, PNG_BYTES, "image/png")) << bad;
    }
    // Still only the first download: a refused one leaves no record.
    EXPECT_EQ(page.downloads().size(), 1u);
}

TEST(WebBridgeTags, FollowTheUserAgent) {
    struct Case {
        const char* agent;
        std::vector<std::string> tags;
    };
    // The tags are compared in order, from the general to the particular: "web", then the
    // platform, then "mobile". Desktop browsers get "web" alone, iPhone and iPad share one
    // platform tag, and an empty agent still counts as web.
    const Case cases[] = {
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36",
         {"web"}},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:121.0) Gecko/20100101 Firefox/121.0", {"web"}},
        {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile",
         {"web", "web_android", "mobile"}},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148",
         {"web", "web_ios", "mobile"}},
        {"Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148",
         {"web", "web_ios", "mobile"}},
        {"", {"web"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        EXPECT_EQ(WebBridge::tags_for_user_agent(c.agent), c.tags);
        FakeWebBridge page(c.agent);
        EXPECT_TRUE(page.has_tag("web"));
        // Each row lists either one tag or three, and "mobile" occurs only in the rows of three,
        // so the count tells whether to expect it. A row with two tags would need a different
        // check.
        EXPECT_EQ(page.has_tag("mobile"), c.tags.size() == 3);
    }
}

}  // namespace
}  // namespace zorvat
