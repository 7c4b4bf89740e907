# Shared by winerun and wine-session: a private Wine prefix and a virtual
# display for it. Sourced, not run. Wine, its wineserver and Xvfb run inside
# the private Debian 13 root (scripts/wine-root): one Wine 10 for both builds,
# the i686 programs in its WoW64 mode and the x86_64 ones.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

in_root() { "$ROOT/scripts/wine-root" run "$@"; }
wineserver_run() { in_root /usr/lib/wine/wineserver "$@"; }

wine_env() {  # $1 = prefix directory
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No Mono or Gecko: nothing here needs them, and their installers would
  # ask; no desktop menu entries either.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Fontconfig reads its setup and keeps its cache as wine-fonts.conf says.
  export FONTCONFIG_FILE=$ROOT/scripts/wine-fonts.conf
  # The build trees are seen inside the root as well: the one that holds the
  # prefix and those beside it (the x86_64 tests read the shipped i686 tree,
  # which in the fault runner's scratch copy lies outside the project).
  export WINE_ROOT_BINDS; WINE_ROOT_BINDS=$(dirname "$(dirname "$1")")
}

# WIN32DEMOS_EMULATED=1 takes the emulated machine's way where the kernel
# does run 32-bit code too, so that the way of the machines that run none
# can be tried on any machine: the checks below then answer no, and every
# message that tells the way says why (no32_reason).
no32_reason() {
  if [ -n "${WIN32DEMOS_EMULATED:-}" ]; then
    echo "WIN32DEMOS_EMULATED is set"
  else
    echo "this machine's kernel runs no 32-bit code, which Wine's WoW64 mode needs"
  fi
}

kernel_runs_32bit() {  # whether this machine's kernel executes 32-bit x86
  # code at all: a static i386 program that ends through int 0x80 (some
  # hypervisors kill it instead). Needs binutils.
  [ -z "${WIN32DEMOS_EMULATED:-}" ] || return 1
  local dir rc=0
  dir=$(mktemp -d)
  printf '.globl _start\n_start:\n movl $1, %%eax\n xorl %%ebx, %%ebx\n int $0x80\n' >"$dir/exit.s"
  as --32 -o "$dir/exit.o" "$dir/exit.s" && ld -m elf_i386 -o "$dir/exit" "$dir/exit.o" &&
    ("$dir/exit") 2>/dev/null || rc=1
  rm -rf "$dir"
  return $rc
}

runs_32bit() {  # $1 = the i686 build tree, with run32check.exe built, $2 =
  # the prefix to ask in (default: the tree's tests' prefix, $1/wine):
  # whether its programs are to run directly here, in Wine's WoW64 mode,
  # which needs a kernel that executes 32-bit code. Where the kernel does
  # and run32check.exe fails all the same, Wine itself fails: that is said,
  # and the answer is yes, so that the direct run fails and shows it rather
  # than going the emulated machine's way.
  [ -z "${WIN32DEMOS_EMULATED:-}" ] || return 1
  local log rc=0
  log=$(mktemp)
  WINERUN_NO_DISPLAY=1 "$ROOT/scripts/winerun" "${2:-$1/wine}" "$1/bin/run32check.exe" >"$log" 2>&1 || rc=1
  if [ "$rc" != 0 ] && kernel_runs_32bit; then
    echo "wine: this machine's kernel runs 32-bit code, but Wine did not run $1/bin/run32check.exe; it said:" >&2
    tail -n 20 "$log" >&2
    rc=0
  fi
  rm -f "$log"
  return "$rc"
}

wine_exec() {  # runs Wine with the Hebrew ANSI code page (1255), which Wine
  # takes from the locale: the root has he_IL.UTF-8.
  # Fontconfig's cache goes to the prefix (wine-fonts.conf).
  in_root env -u LC_ALL -u LC_CTYPE -u LOCPATH LANG=he_IL.UTF-8 XDG_CACHE_HOME="$WINEPREFIX/.cache" \
    /usr/lib/wine/wine64 "$@"
}

# Font faces that Windows has and Wine lacks, mapped to free faces from
# Debian packages (installed in the root, scripts/wine-root.recipe): a
# metric-compatible monospace for Courier New, a geometric sans with a
# demibold for Century Gothic. Without them both fall back to one
# proportional face and look and measure alike.
WINE_FONT_REPLACEMENTS=(
  "Courier New=Liberation Mono"
  "Century Gothic=URW Gothic"
)

# Titles hold Hebrew words (code page 1255). Windows' Tahoma has Hebrew
# letters; Wine's has none, and Wine 10 takes no fallback face for it (font
# links to a face that has them are not used), so titles would show boxes.
# Captions and message boxes (whose buttons a Hebrew Windows labels in
# Hebrew) are drawn in a free face with Hebrew letters instead, at Wine's
# size and weight; menus and dialogs keep Tahoma.
WINE_HEBREW_FACE="Liberation Sans"

ui_font_hex() {  # $1 = height, $2 = face: a LOGFONTW of Wine's UI fonts with them
  local face=$2 hex i
  # height, width, escapement, orientation 0, weight 400, not italic, not
  # underlined, not struck out, DEFAULT_CHARSET, default precisions and quality
  hex=$(printf '%02X' "$1")000000000000000000000000000000900100000000000100000000
  for ((i = 0; i < 32; i++)); do
    if ((i < ${#face})); then hex+=$(printf '%02X00' "'${face:i:1}"); else hex+=0000; fi
  done
  echo "$hex"
}

wine_prefix_recipe() {  # $1 = prefix, $2 = the root; the settings of a new prefix
  local prefix=$1 made_by=$2 pair v reg=$1/settings.reg
  {
    echo REGEDIT4
    # Without a window manager Wine waits about 2 s whenever a window hides;
    # unmanaged windows avoid that and Wine draws their frames itself.
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n'
    # A program that crashes ends at once: no crash dialog that waits for a user.
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n'
    printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n'
    for pair in "${WINE_FONT_REPLACEMENTS[@]}"; do
      printf '"%s"="%s"\n' "${pair%%=*}" "${pair#*=}"
    done
    printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\n'
    for v in CaptionFont:10 SmCaptionFont:8 MessageFont:8; do
      printf '"%s"=hex:%s\n' "${v%:*}" "$(ui_font_hex "${v#*:}" "$WINE_HEBREW_FACE" | sed 's/../&,/g; s/,$//')"
    done
  } >"$reg"
  # All in one Wine process: each costs seconds on a slow machine, and half
  # a minute in the emulated one (scripts/emulator).
  wine_exec reg import "Z:${reg//\//\\}" >/dev/null 2>&1
  rm -f "$reg"
  wineserver_run -w
  [ -e "$prefix/system.reg" ] || { echo "wine: wineboot failed in $prefix" >&2; return 1; }
  # Wine does not find the Marlett font of fonts-wine in its data folder,
  # and draws the caption buttons as letters without it.
  cp "$made_by/usr/share/wine/fonts/marlett.ttf" "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
}

wine_prefix_stamp() {  # what a ready prefix holds in its .ready: a prefix is
  # made by one Wine root and one recipe; another root (a new root recipe)
  # or a changed prefix recipe makes it anew.
  echo "$("$ROOT/scripts/wine-root" path) $({ declare -f wine_prefix_recipe ui_font_hex; printf '%s\n' "${WINE_FONT_REPLACEMENTS[@]}" "$WINE_HEBREW_FACE"; } | sha1sum | cut -c1-16)"
}

wine_prefix_ready() {  # $1 = prefix directory; makes it once, under a lock
  local prefix=$1
  local made_by stamp
  made_by=$("$ROOT/scripts/wine-root" path)
  stamp=$(wine_prefix_stamp)
  [ "$(cat "$prefix/.ready" 2>/dev/null)" = "$stamp" ] && return 0
  mkdir -p "$prefix"
  (
    flock 9
    [ "$(cat "$prefix/.ready" 2>/dev/null)" = "$stamp" ] && exit 0
    find "$prefix" -mindepth 1 -delete
    echo "wine: making the private Wine prefix $prefix (about ten seconds, once)" >&2
    wine_env "$prefix"
    DISPLAY= wine_exec wineboot --init >/dev/null 2>&1
    wine_prefix_recipe "$prefix" "$made_by" || exit 1
    echo "$stamp" >"$prefix/.ready"
  ) 9>"$prefix.lock" || return 1
}

wine_server_up() {  # [seconds]: a wineserver that stays that long when idle (default: always)
  wineserver_run "-p${1:-}" </dev/null >/dev/null 2>&1
  # The first program of a wineserver starts Wine's services, and they keep
  # its output open: let that be this quiet one, not a program whose output
  # someone waits on. Asking for the desktop window starts the desktop too.
  wine_exec rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
}

session_file() { echo "$1/.session"; }

session_alive() {  # $1 = prefix; true when a display started for it still runs
  local f; f=$(session_file "$1")
  [ -r "$f" ] || return 1
  local pid; pid=$(sed -n 's/^XVFB_PID=//p' "$f")
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

session_start() {  # $1 = prefix; a virtual display and one wineserver for a run
  local prefix=$1 f; f=$(session_file "$1")
  wine_prefix_ready "$prefix"
  if session_alive "$prefix"; then return 0; fi
  wine_env "$prefix"
  wineserver_run -k 2>/dev/null || true   # one left from an older display
  wineserver_run -w 2>/dev/null || true
  local dfile="$prefix/.display"
  : >"$dfile"
  # -displayfd picks a free display number and writes it when ready.
  # Xvfb runs in the root; the root shares this machine's process ids, so
  # the id it writes is the one to stop it by.
  local pfile="$prefix/.xvfb-pid"
  rm -f "$pfile"
  setsid "$ROOT/scripts/wine-root" run sh -c 'echo $$ >"$0"; exec "$@"' "$pfile" \
    Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp 7>"$dfile" </dev/null >/dev/null 2>&1 &
  local i
  for i in $(seq 1 100); do
    [ -s "$dfile" ] && break
    sleep 0.1
  done
  local pid; pid=$(cat "$pfile" 2>/dev/null)
  [ -s "$dfile" ] || { echo "wine: Xvfb did not start" >&2; [ -z "$pid" ] || kill "$pid"; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$dfile")"
  local hold=
  if [ -n "${WINE_ROOT_HERE:-}" ]; then
    wineserver_run -p </dev/null >/dev/null 2>&1
    hold=$(desktop_hold "$prefix") || { kill "$pid"; wineserver_run -k 2>/dev/null; return 1; }
  else
    wine_server_up
  fi
  printf 'XVFB_PID=%s\nDISPLAY=%s\nHOLD_PID=%s\n' "$pid" "$DISPLAY" "$hold" >"$f"
}

desktop_ready() {  # whether a new process of the session gets the display driver
  local log; log=$(mktemp)
  WINEDEBUG=err+winediag wine_exec rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>"$log" || true
  ! grep -q nodrv_CreateWindow "$log"
  local rc=$?
  rm -f "$log"
  return $rc
}

desktop_hold() {  # $1 = prefix; in the emulated machine (scripts/emulator):
  # the desktop process (explorer) started, waited for and kept up for the
  # whole session. A program that finds no desktop starts explorer and
  # waits 10 s for it (Wine's own limit), then goes on without a display
  # driver ("no driver could be loaded"); there explorer takes a minute or
  # more, and one started that way did not stay up. Explorer started by
  # hand comes up, says so in its trace, and ends once no other process of
  # the display is left: a console Wine process reading a pipe that stays
  # open keeps it. That one is the session's first Wine process, so Wine's
  # services keep its output, not a program's. Prints the id of the process
  # that keeps the pipe open.
  local prefix=$1 fifo=$1/.desktop-hold log pid start=$SECONDS
  log=$(mktemp)
  rm -f "$fifo"
  mkfifo "$fifo"
  setsid sleep infinity >"$fifo" </dev/null 2>/dev/null &
  pid=$!
  wine_exec cmd.exe <"$fifo" >/dev/null 2>&1 &
  WINEDEBUG=trace+explorer wine_exec explorer.exe /desktop </dev/null >"$log" 2>&1 &
  until grep -q 'desktop message loop starting' "$log"; do
    if [ $((SECONDS - start)) -ge 1200 ]; then break; fi
    sleep 1
  done
  rm -f "$fifo"
  if grep -q 'desktop message loop starting' "$log" && desktop_ready; then
    echo "wine: the desktop is up after $((SECONDS - start)) s" >&2
    rm -f "$log"
    echo "$pid"
    return 0
  fi
  echo "wine: the desktop did not come up in $((SECONDS - start)) s; explorer wrote:" >&2
  grep -v -e fixme -e 'trace:' "$log" | tail -n 20 >&2
  rm -f "$log"
  kill "$pid"
  return 1
}

session_stop() {  # $1 = prefix; ends every program of the prefix, then the display
  local prefix=$1 f; f=$(session_file "$1")
  wine_env "$prefix"
  wineserver_run -k 2>/dev/null || true
  wineserver_run -w 2>/dev/null || true
  if [ -r "$f" ]; then
    local pid
    for pid in $(sed -n 's/^\(XVFB\|HOLD\)_PID=//p' "$f"); do
      kill "$pid" 2>/dev/null || true
    done
    rm -f "$f"
  fi
  # A start cut short (its caller killed outright) leaves an Xvfb that no
  # session file names yet: session_start wrote its id on starting it.
  local xpid; xpid=$(cat "$prefix/.xvfb-pid" 2>/dev/null || true)
  if [ -n "$xpid" ] && [ "$(cat "/proc/$xpid/comm" 2>/dev/null)" = Xvfb ]; then
    kill "$xpid" 2>/dev/null || true
  fi
  rm -f "$prefix/.xvfb-pid"
}

prefix_processes() {  # $1 = prefix; the ids of the processes that run in it
  # (Wine, its wineserver and the session's Xvfb have it in their environment)
  grep -lzxF "WINEPREFIX=$1" /proc/[0-9]*/environ 2>/dev/null | tr -dc '0-9\n' | tr '\n' ' ' || true
}

session_guard() {  # $1 = prefix, $2 = a process id [, any]: stops the
  # prefix's session once that process has gone (killed outright, it ran no
  # trap), unless the session is by then another run's; with "any", whatever
  # session the prefix has then (the process kept the prefix to itself and
  # started a session after another)
  local f xvfb; f=$(session_file "$1")
  xvfb=$(sed -n 's/^XVFB_PID=//p' "$f" 2>/dev/null)
  while kill -0 "$2" 2>/dev/null; do sleep 1; done
  [ "${3:-}" = any ] || [ "$(sed -n 's/^XVFB_PID=//p' "$f" 2>/dev/null)" = "$xvfb" ] || return 0
  session_stop "$1"
}

guard_session() {  # $1 = prefix, $2 = the process whose session it is [, any]:
  # session_guard in a session (and process group) of its own, so that no
  # signal to that process's group ends it; prints the guard's id
  setsid bash -c '. "$0"; session_guard "$1" "$2" "$3"' "$ROOT/scripts/wine-lib.sh" "$1" "$2" "${3:-}" \
    </dev/null >/dev/null 2>&1 &
  echo $!
}

session_display() {  # $1 = prefix; prints the session's DISPLAY
  sed -n 's/^DISPLAY=//p' "$(session_file "$1")"
}
