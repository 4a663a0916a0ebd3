# Imported targets for the stack, named zorvat::* so the rest of the build never cares where they come from.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

if(ZORVAT_WEB)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)

add_library(zorvat::sdl INTERFACE IMPORTED)
target_link_libraries(zorvat::sdl INTERFACE SDL2::SDL2)
add_library(zorvat::sdl_image INTERFACE IMPORTED)
target_link_libraries(zorvat::sdl_image INTERFACE PkgConfig::SDL2_IMAGE)
# Big sheets are read a band of rows at a time through libpng itself.
add_library(zorvat::png INTERFACE IMPORTED)
target_link_libraries(zorvat::png INTERFACE PNG::PNG)
add_library(zorvat::sdl_ttf INTERFACE IMPORTED)
target_link_libraries(zorvat::sdl_ttf INTERFACE PkgConfig::SDL2_TTF)
add_library(zorvat::sdl_mixer INTERFACE IMPORTED)
target_link_libraries(zorvat::sdl_mixer INTERFACE PkgConfig::SDL2_MIXER)
add_library(zorvat::enet INTERFACE IMPORTED)
target_link_libraries(zorvat::enet INTERFACE PkgConfig::ENET)

# Music streams from its MP3 bytes through libmpg123 (SDL2_mixer's own MP3 decoder); without it
# each track is decoded whole, at some 16 MB a track.
pkg_check_modules(MPG123 IMPORTED_TARGET libmpg123)
add_library(zorvat::mp3 INTERFACE IMPORTED)
if(MPG123_FOUND)
  target_link_libraries(zorvat::mp3 INTERFACE PkgConfig::MPG123)
  target_compile_definitions(zorvat::mp3 INTERFACE ZORVAT_STREAM_MP3)
else()
  message(STATUS "No libmpg123: music is decoded whole")
  set(ZORVAT_SKIP_engine_audio Mp3Clip.cpp)
endif()

# stb ships its implementations inside libstb.
find_library(STB_LIBRARY stb REQUIRED)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(zorvat::stb INTERFACE IMPORTED)
target_link_libraries(zorvat::stb INTERFACE ${STB_LIBRARY})
target_include_directories(zorvat::stb INTERFACE ${STB_INCLUDE_DIR})
