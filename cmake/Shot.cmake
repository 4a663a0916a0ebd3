# build/shot renders any screen headless to a PNG (test support: how the screens are looked at).
add_library(shot_lib STATIC ${CMAKE_SOURCE_DIR}/tools/shot/Shot.cpp ${CMAKE_SOURCE_DIR}/tools/shot/FightScript.cpp)
target_include_directories(shot_lib PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(shot_lib PUBLIC game_ui)
target_compile_options(shot_lib PRIVATE ${ZORVAT_WARNINGS})

add_executable(shot ${CMAKE_SOURCE_DIR}/tools/shot/main.cpp)
target_link_libraries(shot PRIVATE shot_lib)
target_compile_options(shot PRIVATE ${ZORVAT_WARNINGS})
set_target_properties(shot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
