# Sourced by the bench scripts (after scripts/wine-lib.sh): the benchmarks'
# Wine prefix and rounds, Windows paths, and the relay's parts.
. "$ROOT/scripts/textput.sh"  # count_in, replace_in

# The benchmarks' Wine prefix, which a test run or a ./run beside them does
# not share. A benchmark run has it to itself (one run at a time: a second
# one says so and stops), and runs each round of a benchmark in a Wine
# session of its own (bench_rounds).
BENCH_PREFIX=$PWD/build/x86_64/bench-wine
bench_lock() {
  unset DISPLAY
  mkdir -p "${BENCH_PREFIX%/*}"
  # Not the prefix's own lock (PREFIX.lock), which wine_prefix_ready takes.
  exec 9>"${BENCH_PREFIX%/*}/bench.lock"
  # A few seconds' wait: the guard of a run that has just ended holds the
  # lock for a second more.
  flock -w 5 9 || {
    echo "bench: another benchmark run has the benchmarks' Wine prefix ($BENCH_PREFIX): one run at a time" >&2
    exit 1
  }
  wine_prefix_ready "$BENCH_PREFIX" 9>&-  # made once, before the rounds
  # Left by a run that was killed outright before its guard ended it.
  session_stop "$BENCH_PREFIX"
  # Killed outright (no trap runs), this run leaves its round's session: a
  # guard ends it once this script has gone, and holds the lock until then.
  guard_session "$BENCH_PREFIX" $$ any >/dev/null
}

# bench_rounds NAME COMMAND...: runs a benchmark with --state (bench/rounds.h)
# until it asks for no more rounds, each process on a virtual display and a
# wineserver started for it and stopped after it, so that what one session
# carries is in the rounds' spread (after bench_lock, whose guard ends the
# session should this script be killed). COMMAND's last argument is
# followed by --state and the rounds' file, build/bench-rounds/NAME.txt,
# made anew.
bench_rounds() {
  local name=$1 state=build/bench-rounds/$1.txt rc i; shift
  mkdir -p build/bench-rounds
  rm -f "$state"
  for ((i = 1; i <= 1000; i++)); do
    session_start "$BENCH_PREFIX" >/dev/null 9>&-
    rc=0
    "$@" --state "$(winpath "$state")" 9>&- | tr -d '\r' 9>&- || rc=$?
    session_stop "$BENCH_PREFIX"
    ((rc == 10)) || return "$rc"  # 10: another round, please
  done
  echo "bench: the $name benchmark still asked for another round after 1000 rounds" >&2
  return 1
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
