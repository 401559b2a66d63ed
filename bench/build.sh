# Sourced by the benches. Every bench configures its build folder the same way (a release build
# with the test support the measuring programs link), so one folder serves them all in any order,
# then builds only the targets it runs. A folder that is already configured with the tests (a
# build of scripts/test's, say) is used with its own settings, so no second tree is built.
#   bench_build FOLDER TARGET...
bench_default_folder=${TMPDIR:-/tmp}/zephrakon-bench-$(id -u)

bench_build() {
  local build=$1
  shift
  if ! grep -qs '^ZEPHRAKON_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEPHRAKON_BUILD_TESTS=ON >/dev/null ||
      return 1
  fi
  cmake --build "$build" --target "$@" -j "${BENCH_BUILD_JOBS:-4}" >/dev/null
}
