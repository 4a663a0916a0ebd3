# The browser build links the static wasm libraries that scripts/install-web-deps builds into its
# cache. `make web` passes the cache's prefix as ZORVAT_WEB_PREFIX and as the find root, so the
# ZLIB and nlohmann_json packages found before this file are the cache's, never the host's.
if(NOT ZORVAT_WEB_PREFIX)
  if(DEFINED ENV{ZORVAT_WEB_CACHE})
    set(ZORVAT_WEB_PREFIX $ENV{ZORVAT_WEB_CACHE}/prefix)
  else()
    set(ZORVAT_WEB_PREFIX $ENV{HOME}/.cache/zorvat-web/prefix)
  endif()
endif()
set(ZORVAT_WEB_PREFIX ${ZORVAT_WEB_PREFIX} CACHE PATH "Prefix of the wasm libraries")
if(NOT EXISTS ${ZORVAT_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "No wasm SDL2 in ${ZORVAT_WEB_PREFIX}: run scripts/install-web-deps first")
endif()

# zorvat_web_library(TARGET LIB...): an imported target over archives in the prefix.
function(zorvat_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(paths "")
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      list(APPEND paths ${lib})
    else()
      set(path ${ZORVAT_WEB_PREFIX}/lib/lib${lib}.a)
      if(NOT EXISTS ${path})
        message(FATAL_ERROR "Missing ${path}: run scripts/install-web-deps")
      endif()
      list(APPEND paths ${path})
    endif()
  endforeach()
  target_link_libraries(${name} INTERFACE ${paths})
  target_include_directories(${name} INTERFACE ${ZORVAT_WEB_PREFIX}/include/SDL2 ${ZORVAT_WEB_PREFIX}/include)
endfunction()

zorvat_web_library(zorvat::sdl SDL2)
# Archive order matters to the wasm linker: each library before the ones it uses.
zorvat_web_library(zorvat::sdl_image SDL2_image webp webpdemux jpeg png16 zorvat::sdl ZLIB::ZLIB)
zorvat_web_library(zorvat::png png16 ZLIB::ZLIB)
zorvat_web_library(zorvat::sdl_ttf SDL2_ttf freetype png16 brotlidec zorvat::sdl ZLIB::ZLIB)
zorvat_web_library(zorvat::sdl_mixer SDL2_mixer zorvat::sdl)
# No wasm libmpg123 in the cache: the page decodes each music track whole.
add_library(zorvat::mp3 INTERFACE IMPORTED)
set(ZORVAT_SKIP_engine_audio Mp3Clip.cpp)

# Debian's libstb carries the implementations only for the host, so the web build compiles the
# PNG writer itself.
add_library(zorvat_stb_impl STATIC ${CMAKE_SOURCE_DIR}/web/StbImageWrite.c)
target_include_directories(zorvat_stb_impl PUBLIC ${ZORVAT_WEB_PREFIX}/include ${ZORVAT_WEB_PREFIX}/include/stb)
add_library(zorvat::stb ALIAS zorvat_stb_impl)

# Every page: WebGL 2 with a WebGL 1 fallback, a heap that grows, and a runtime that stays up
# after main returns so the page's animation frames keep calling the step function. The HTML
# minifier of this emscripten crashes, so it is off. SDL's audio and main loop call two library
# helpers that only emscripten's own SDL port would pull in.
set(CMAKE_EXECUTABLE_SUFFIX ".html")
# Read from a file: CMake would double the "$" of the names on the command line.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(ZORVAT_WEB_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html")
add_link_options(${ZORVAT_WEB_LINK_OPTIONS})

# The game reads assets/ from a preloaded file system image at the same relative path.
if(EXISTS ${CMAKE_SOURCE_DIR}/assets)
  set(ZORVAT_WEB_ASSETS "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
else()
  message(WARNING "No assets/ yet: build the desktop assets first (make build)")
  set(ZORVAT_WEB_ASSETS "")
endif()
# The game's target is made after this file, so its options are added once the top folder is read.
function(zorvat_web_wire_game)
  if(TARGET zorvat AND ZORVAT_WEB_ASSETS)
    target_link_options(zorvat PRIVATE ${ZORVAT_WEB_ASSETS})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorvat_web_wire_game)

# A tiny program that proves the stack in a browser: it draws, decodes an image, renders text,
# starts the mixer and talks to the page through the bridge.
if(EXISTS ${CMAKE_SOURCE_DIR}/web/probe.cpp)
  add_executable(zorvat_probe ${CMAKE_SOURCE_DIR}/web/probe.cpp)
  target_link_libraries(zorvat_probe PRIVATE engine_web zorvat::sdl_image zorvat::sdl_ttf zorvat::sdl_mixer
    zorvat::stb nlohmann_json::nlohmann_json)
  target_compile_options(zorvat_probe PRIVATE ${ZORVAT_WARNINGS})
  set_target_properties(zorvat_probe PROPERTIES OUTPUT_NAME probe RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(ZORVAT_PROBE_FONT ${CMAKE_SOURCE_DIR}/.deps/node_modules/@fontsource/rajdhani/files/rajdhani-latin-700-normal.woff2)
  if(EXISTS ${ZORVAT_PROBE_FONT})
    # Copied first: the packer reads the "@" of "@fontsource" as its source@target mark.
    configure_file(${ZORVAT_PROBE_FONT} ${CMAKE_BINARY_DIR}/probe-files/font.woff2 COPYONLY)
    target_link_options(zorvat_probe PRIVATE "SHELL:--preload-file ${CMAKE_BINARY_DIR}/probe-files@/probe")
  endif()
endif()
