#pragma once
#include <array>
#include <string_view>

// The character grids of the shipped maps, kept apart from their properties so the layouts
// can be edited on their own.
namespace zorvat::map_grids {

extern const std::array<std::string_view, 14> TRAINING;
extern const std::array<std::string_view, 38> EARTH_01;
extern const std::array<std::string_view, 38> EARTH_02;
extern const std::array<std::string_view, 38> EARTH_03;
extern const std::array<std::string_view, 38> EARTH_04;
extern const std::array<std::string_view, 38> EARTH_05;
extern const std::array<std::string_view, 38> EARTH_06;

}  // namespace zorvat::map_grids
