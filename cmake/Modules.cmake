# zorvat_module(NAME DIR DEPS...): a static library of every .cpp in DIR (an interface
# library while the folder holds headers only). Includes are rooted at the repository.
function(zorvat_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  _zorvat_library(${name} ${dir} "${sources}" ${ARGN})
endfunction()

# zorvat_game_module(NAME DIR DEPS...): the same over DIR and its family folders.
function(zorvat_game_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  _zorvat_library(${name} ${dir} "${sources}" ${ARGN})
endfunction()

function(_zorvat_library name dir sources)
  # Files a build leaves out, named in ZORVAT_SKIP_<name> relative to DIR.
  foreach(skip IN LISTS ZORVAT_SKIP_${name})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${skip})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_compile_options(${name} PRIVATE ${ZORVAT_WARNINGS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
