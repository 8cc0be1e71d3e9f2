# The project's warnings in our own code. They are errors in the project's
# presets and in CI (GALEWRIGHT_WERROR), but not by default: a packager's
# compiler, flags or optimisation level may warn where ours do not (GCC 12 at
# -O3 sees -Wrestrict inside std::string), and that should not stop a build.
option(GALEWRIGHT_WERROR "Treat the project's warnings as errors" OFF)

add_library(galewright_warnings INTERFACE)
target_compile_options(galewright_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(GALEWRIGHT_WERROR)
  target_compile_options(galewright_warnings INTERFACE -Werror)
endif()
