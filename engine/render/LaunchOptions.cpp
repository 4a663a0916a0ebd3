/*
 * Reads engine options from left to right and hands everything from the first other argument on to
 * the game. A mistake ends parsing at once with error set and game_args still empty, so check
 * error before using the rest.
 */
#include "engine/render/LaunchOptions.hpp"

#include <cerrno>
#include <cstdlib>

namespace zorvat {

const char* LaunchOptions::usage() {
  return "usage: zorvat [--headless] [--fast] [--frames N] [--screenshot PATH] [game arguments...]";
}

LaunchOptions LaunchOptions::parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args);
}

LaunchOptions LaunchOptions::parse(const std::vector<std::string>& args) {
  LaunchOptions o;
  std::size_t i = 0;
  auto value = [&](const std::string& name) -> const std::string* {
    if (i + 1 >= args.size()) {
      o.error = name + " needs a value";
      return nullptr;
    }
    // Moves i onto the value, so the loop's own step then reaches the next option. The value is
    // taken as it is, even if it starts with "--".
    return &args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) break;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--frames") {
      const std::string* v = value(a);
      if (!v) return o;
      char* end = nullptr;
      errno = 0;
      long n = std::strtol(v->c_str(), &end, 10);
      // The end pointer catches trailing text: "12x" stops at the x and is refused. The upper
      // limit also keeps the later cast to int in range.
      if (v->empty() || *end != '\0' || errno != 0 || n <= 0 || n > 100000000) {
        o.error = "--frames needs a positive whole number, not \"" + *v + "\"";
        return o;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--screenshot") {
      const std::string* v = value(a);
      if (!v) return o;
      if (v->empty()) {
        o.error = "--screenshot needs a file name";
        return o;
      }
      o.screenshot = *v;
    } else {
      o.error = "unknown option " + a;
      return o;
    }
  }
  o.game_args.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return o;
}

}  // namespace zorvat
