# Sourced by bench/all and bench/run (after scripts/wine-lib.sh): the
# benchmarks' Wine session, Windows paths, and the relay's parts.
. "$ROOT/scripts/textput.sh"  # count_in, replace_in

# One virtual display and wineserver for every timing, in a prefix of the
# benchmarks' own, so that a test run or a ./run beside them shares neither.
# Started unless another benchmark run has it (then said), and stopped when
# the script ends.
BENCH_PREFIX=$PWD/build/x86_64/bench-wine
bench_session() {
  unset DISPLAY
  if session_alive "$BENCH_PREFIX"; then
    echo "bench: another benchmark run has the benchmarks' display: the timings share it" >&2
  else
    session_start "$BENCH_PREFIX" >/dev/null
    trap 'session_stop "$BENCH_PREFIX"' EXIT
    guard_session "$BENCH_PREFIX" $$ >/dev/null  # for a run killed outright
  fi
}

winpath() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

# The relay's parts. Each part is measured by a build of server.exe without
# it (one text of the sources put in place of another, as in the fault
# table: \n a line break, \\ a backslash), run beside the relay shown or
# minimised: what the part costs is the relay's CPU per message less that
# build's, round by round (relaybench --part and --part-minimised). Rows
# with the same change share one build.
#   NAME|shown or minimised|FILE|FIND|PUT
RELAY_PARTS=(
  "the repaint after each broadcast|shown|programs/server/tellall.cpp|    InvalidateRect(g_hMainWnd, NULL, TRUE);|"
  "the erase|shown|programs/server/tellall.cpp|InvalidateRect(g_hMainWnd, NULL, TRUE);|InvalidateRect(g_hMainWnd, NULL, FALSE);"
  "the rows|shown|programs/server/server.cpp|    PaintClients(hdc);|    (void)hdc;"
  "the rows' bitmap loads|shown|programs/server/server.cpp|LoadBitmapA(g_hInst, kRowBitmaps[end][live])|NULL"
  "InvalidateRect after each broadcast|minimised|programs/server/tellall.cpp|    InvalidateRect(g_hMainWnd, NULL, TRUE);|"
)

# Builds each part's server.exe (x86_64) in build/bench-parts/, from a copy
# of the working tree, and sets part_args to relaybench's arguments for them.
relay_parts() {
  local row name how file find put key dir built=" "
  part_args=()
  for row in "${RELAY_PARTS[@]}"; do
    IFS='|' read -r name how file find put <<<"$row"
    key=$(printf '%s|%s|%s' "$file" "$find" "$put" | md5sum | cut -c1-12)
    dir=build/bench-parts/$key
    if [[ $built != *" $key "* ]]; then
      mkdir -p "$dir/src"
      tar -C . --exclude=./build --exclude=./out --exclude=./.git -cf - . | tar -C "$dir/src" -xf -
      [ "$(count_in "$dir/src/$file" "$find")" = 1 ] || {
        echo "bench: the part \"$name\": \"$find\" does not occur exactly once in $file" >&2; return 1; }
      replace_in "$dir/src/$file" "$find" "$put"
      [ -e "$dir/CMakeCache.txt" ] ||
        cmake -S "$dir/src" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/$dir/src/cmake/mingw-x86_64.cmake" \
          -DBUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
      cmake --build "$dir" --target server -- --no-print-directory >"$dir/build.log" 2>&1 || {
        echo "bench: the part \"$name\" does not build without it:" >&2; tail -n 15 "$dir/build.log" >&2; return 1; }
      built+="$key "
    fi
    part_args+=("--part$([ "$how" = minimised ] && echo -minimised)" "$name=$(winpath "$dir/bin/server.exe")")
  done
}
