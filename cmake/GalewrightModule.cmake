# One call per subsystem: its code becomes an object library that is folded
# into galewright_game, and its tests (tests/<name>/*.cpp) become one
# GoogleTest binary linked against the whole game library.
#
#   galewright_module(NAME core SOURCES a.cpp b.cpp [LABELS threads])
#
# The object libraries of all subsystems form one static library so that
# subsystems may call each other in both directions, as the game's wiring does.
set_property(GLOBAL PROPERTY GALEWRIGHT_MODULES "")

function(galewright_module)
  cmake_parse_arguments(MOD "" "NAME" "SOURCES;LABELS" ${ARGN})
  set(lib galewright_${MOD_NAME})
  add_library(${lib} OBJECT ${MOD_SOURCES})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${lib} PUBLIC nlohmann_json::nlohmann_json fmt::fmt Threads::Threads
                                PRIVATE galewright_warnings)
  set_property(GLOBAL APPEND PROPERTY GALEWRIGHT_MODULES ${MOD_NAME})
  set_property(GLOBAL PROPERTY GALEWRIGHT_LABELS_${MOD_NAME} "${MOD_LABELS}")
endfunction()

# Called once from tests/: one test binary per module that has tests.
function(galewright_module_tests)
  get_property(modules GLOBAL PROPERTY GALEWRIGHT_MODULES)
  foreach(mod IN LISTS modules)
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${mod}/*.cpp)
    if(NOT test_sources)
      continue()
    endif()
    set(exe ${mod}_tests)
    add_executable(${exe} ${test_sources})
    target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${exe} PRIVATE galewright_game galewright_testing GTest::gmock
                                         GTest::gtest_main galewright_warnings)
    get_property(labels GLOBAL PROPERTY GALEWRIGHT_LABELS_${mod})
    set(props ENVIRONMENT "GALEWRIGHT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${mod}")
    if(labels)
      list(APPEND props LABELS "${labels}")
    endif()
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endforeach()
endfunction()
