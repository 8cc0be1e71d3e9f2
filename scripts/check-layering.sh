#!/usr/bin/env bash
# The game's layering: the modules' declared dependencies form no cycle, no
# model module depends on a screen, only the SDL platform layer and the game's
# drawing (src/view) reach SDL, and a module includes another module's headers
# only when it declares that module. The declared graph is the one CMake
# writes at configure time (module-graph.txt); given none, the script
# configures a scratch build to get it.
#   scripts/check-layering.sh [module-graph.txt]
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# The game library must stay free of SDL: only the SDL platform layer, the
# game's drawing (src/view) and the game executable may include SDL headers.
hits=$(git grep -n -E '#\s*include\s*[<"]SDL' -- 'src/*' ':!src/platform/sdl/*' ':!src/view/*' || true)
if [ -n "$hits" ]; then
  echo "SDL headers outside src/platform/sdl and src/view:"
  echo "$hits"
  status=1
fi

# The headless runner links the whole game library: if it needs no SDL library,
# neither does the game (the full check is `make build-nosdl`, which builds
# them without any SDL package).
runner=build/default/bin/galewright-sim
if [ -x "$runner" ] && ldd "$runner" | grep -qi 'libSDL'; then
  echo "the game library links SDL: $(ldd "$runner" | grep -i libSDL | tr -s ' ')"
  status=1
fi

graph=${1:-}
if [ -z "$graph" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # Without the SDL packages (make build-nosdl) the graph has no SDL side.
  for sdl in ON OFF; do
    if cmake -S . -B "$scratch" -DGALEWRIGHT_BUILD_SDL=$sdl -DGALEWRIGHT_BUILD_TESTS=OFF \
      -DGALEWRIGHT_BUILD_BENCH=OFF >"$scratch/configure.log" 2>&1; then
      break
    fi
    rm -f "$scratch/CMakeCache.txt"
  done
  graph=$scratch/module-graph.txt
  if [ ! -s "$graph" ]; then
    echo "could not configure the build to read the module graph:"
    cat "$scratch/configure.log"
    exit 1
  fi
fi

# Pairs "module dependency", one per declared edge.
edges=$(awk -F: '{ n = split($2, deps, " "); for (i = 1; i <= n; i++) print $1, deps[i] }' "$graph")

# A cycle: tsort names the modules on it.
if ! loop=$(printf '%s\n' "$edges" | grep -v '::' | tsort 2>&1 >/dev/null); then
  echo "the module graph has a cycle:"
  echo "$loop" | grep -v 'input contains a loop' | sed 's/^tsort: /  /' | awk '!seen[$0]++'
  status=1
fi

models=" platform core services progression hurricane map damage workers gamequest "
screens=" ui menu scenes view "
while read -r mod dep; do
  [ -n "$mod" ] || continue
  if [[ $models == *" $mod "* && $screens == *" $dep "* ]]; then
    echo "model module $mod depends on the screen module $dep"
    status=1
  fi
done <<<"$edges"

# What each module reaches through its dependencies, SDL included.
reach() {
  local seen=" $1 " todo=("$1") next dep
  while [ ${#todo[@]} -gt 0 ]; do
    next=${todo[0]}
    todo=("${todo[@]:1}")
    for dep in $(awk -F: -v m="$next" '$1 == m { print $2 }' "$graph"); do
      if [[ $seen != *" $dep "* ]]; then
        seen+="$dep "
        todo+=("$dep")
      fi
    done
  done
  echo "$seen"
}
for mod in $(cut -d: -f1 "$graph"); do
  case $mod in sdl | view) continue ;; esac
  if [[ $(reach "$mod") == *" SDL2"* ]]; then
    echo "module $mod reaches SDL; only sdl and view may"
    status=1
  fi
done

# Every include of another module's header is a declared dependency.
module_of() {
  case $1 in
    platform/sdl/*) echo sdl ;;
    *) echo "${1%%/*}" ;;
  esac
}
while IFS=: read -r file _ header; do
  header=${header#*\"}
  header=${header%%\"*}
  [ -f "src/$header" ] || continue
  mod=$(module_of "${file#src/}")
  dep=$(module_of "$header")
  [ "$mod" != "$dep" ] || continue
  if ! grep -qE "^$mod:.* $dep( |$)" "$graph"; then
    echo "$file includes $header but $mod does not declare $dep"
    status=1
  fi
done < <(git grep -n -E '^\s*#\s*include\s*"' -- 'src/*.h' 'src/*.cpp')

exit $status
