// build/shot: one screen of the game, headless, to a PNG. Test support, not a player feature.
#include <string>
#include <vector>

#include "tools/shot/Shot.hpp"

int main(int argc, char** argv) { return zorvat::Shot::run(std::vector<std::string>(argv + 1, argv + argc)); }
