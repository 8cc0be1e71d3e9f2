# One call per subsystem: its code becomes the static library galewright_<name>
# with the dependencies it states, and its tests one GoogleTest binary.
#
#   galewright_module(NAME damage [LABELS threads]
#     SOURCES a.cpp b.cpp          # compiled into the library (private)
#     [HEADERS x.h y.h]            # the headers others may include (public);
#                                  # default: every header under the folder
#     PUBLIC core map              # modules (or imported targets) its headers use
#     PRIVATE hurricane            # modules only its .cpp files use
#     [TESTS t.cpp ...]            # default: tests/<name>/*.cpp
#     [TEST_NEEDS scenes]          # what its tests use beyond the module
#     [TEST_PROPERTIES ...])       # more properties of its tests
#
# A dependency without "::" names a module (or a test helper, galewright_<name>). The declared graph is written to
# <build>/module-graph.txt, which scripts/check-layering.sh reads.
set_property(GLOBAL PROPERTY GALEWRIGHT_MODULES "")

# The targets of the dependency names: modules become galewright_<name>.
function(_galewright_targets out)
  set(targets "")
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "::")
      list(APPEND targets ${dep})
    else()
      list(APPEND targets galewright_${dep})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(galewright_module)
  cmake_parse_arguments(MOD "" "NAME" "SOURCES;HEADERS;PUBLIC;PRIVATE;TESTS;TEST_NEEDS;TEST_PROPERTIES;LABELS"
                        ${ARGN})
  set(lib galewright_${MOD_NAME})
  if(NOT DEFINED MOD_HEADERS)
    file(GLOB_RECURSE MOD_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    # A subfolder with a CMakeLists.txt of its own is another module.
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(list_file IN LISTS nested)
      get_filename_component(nested_dir ${list_file} DIRECTORY)
      foreach(header IN LISTS MOD_HEADERS)
        string(FIND "${header}" "${nested_dir}/" at)
        if(at EQUAL 0)
          list(REMOVE_ITEM MOD_HEADERS ${header})
        endif()
      endforeach()
    endforeach()
  endif()
  add_library(${lib} STATIC ${MOD_SOURCES})
  target_sources(${lib} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src
                                FILES ${MOD_HEADERS})
  _galewright_targets(public ${MOD_PUBLIC})
  _galewright_targets(private ${MOD_PRIVATE})
  target_link_libraries(${lib} PUBLIC ${public} nlohmann_json::nlohmann_json fmt::fmt
                                      Threads::Threads
                               PRIVATE ${private} galewright_warnings)

  if(NOT DEFINED MOD_TESTS)
    file(GLOB MOD_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${MOD_NAME}/*.cpp)
  endif()
  set_property(GLOBAL APPEND PROPERTY GALEWRIGHT_MODULES ${MOD_NAME})
  set_property(GLOBAL PROPERTY GALEWRIGHT_DEPS_${MOD_NAME} ${MOD_PUBLIC} ${MOD_PRIVATE})
  set_property(GLOBAL PROPERTY GALEWRIGHT_TESTS_${MOD_NAME} ${MOD_TESTS})
  set_property(GLOBAL PROPERTY GALEWRIGHT_TEST_NEEDS_${MOD_NAME} ${MOD_TEST_NEEDS})
  set_property(GLOBAL PROPERTY GALEWRIGHT_LABELS_${MOD_NAME} "${MOD_LABELS}")
  set_property(GLOBAL PROPERTY GALEWRIGHT_TEST_PROPERTIES_${MOD_NAME} "${MOD_TEST_PROPERTIES}")
endfunction()

# Writes the declared graph, one line per module: "name: its dependencies".
function(galewright_write_module_graph file)
  get_property(modules GLOBAL PROPERTY GALEWRIGHT_MODULES)
  set(text "")
  foreach(mod IN LISTS modules)
    get_property(deps GLOBAL PROPERTY GALEWRIGHT_DEPS_${mod})
    list(JOIN deps " " deps)
    string(APPEND text "${mod}: ${deps}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# Called once from tests/: one test binary per module that has tests, linked
# with the module, what its tests need beyond it, and the shared test helpers.
function(galewright_module_tests)
  get_property(modules GLOBAL PROPERTY GALEWRIGHT_MODULES)
  foreach(mod IN LISTS modules)
    get_property(test_sources GLOBAL PROPERTY GALEWRIGHT_TESTS_${mod})
    if(NOT test_sources)
      continue()
    endif()
    get_property(needs GLOBAL PROPERTY GALEWRIGHT_TEST_NEEDS_${mod})
    _galewright_targets(needs ${needs})
    set(exe ${mod}_tests)
    add_executable(${exe} ${test_sources})
    target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${exe} PRIVATE galewright_${mod} ${needs} galewright_testing GTest::gmock
                                         GTest::gtest_main galewright_warnings)
    get_property(labels GLOBAL PROPERTY GALEWRIGHT_LABELS_${mod})
    set(props ENVIRONMENT "GALEWRIGHT_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${mod}")
    if(labels)
      list(APPEND props LABELS "${labels}")
    endif()
    get_property(more GLOBAL PROPERTY GALEWRIGHT_TEST_PROPERTIES_${mod})
    list(APPEND props ${more})
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endforeach()
endfunction()
