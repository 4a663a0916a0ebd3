# tools/assetgen draws and synthesises assets/; it runs again whenever the generator is newer
# than what it wrote last.
file(GLOB assetgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
list(FILTER assetgen_sources EXCLUDE REGEX "/main\\.cpp$")
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/tools/assetgen/main.cpp)
  return()
endif()
add_library(assetgen_lib STATIC ${assetgen_sources})
target_include_directories(assetgen_lib PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(assetgen_lib PUBLIC game_data zorvat::stb)
target_compile_options(assetgen_lib PRIVATE ${ZORVAT_WARNINGS})

add_executable(assetgen ${CMAKE_SOURCE_DIR}/tools/assetgen/main.cpp)
target_link_libraries(assetgen PRIVATE assetgen_lib)
target_compile_options(assetgen PRIVATE ${ZORVAT_WARNINGS})
set_target_properties(assetgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(ASSETS_STAMP ${CMAKE_SOURCE_DIR}/assets/.generated)
add_custom_command(
  OUTPUT ${ASSETS_STAMP}
  COMMAND assetgen --out ${CMAKE_SOURCE_DIR}/assets --fonts ${CMAKE_SOURCE_DIR}/.deps/node_modules
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETS_STAMP}
  DEPENDS assetgen
  COMMENT "Generating assets/"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${ASSETS_STAMP})
add_dependencies(zorvat assets)
