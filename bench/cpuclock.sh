# Sourced by the bench scripts: the CPU clock beside a benchmark that runs
# under Wine (relaybench and startbench with --cpu).
#
# cpu_clock PREFIX COMMAND...: runs COMMAND with its standard input and output
# on pipes and passes its output through, except each line "@cpu mark", which
# it answers on COMMAND's input with the CPU time, user and system, in ms,
# that the processes of the Wine prefix used since the mark before:
#   SERVER CLIENTS WINESERVER XSERVER
# XSERVER is Xvfb, WINESERVER the wineserver (wineserver64), by their names; CLIENTS every
# process started from COMMAND (the benchmark itself, whose threads are the
# clients); SERVER every other process of the prefix: the one that the
# benchmark started (Wine starts each new process apart from its parent) and
# Wine's own services, idle while a benchmark runs.
#
# Each process's figure is utime + stime of /proc/PID/stat, read at every
# mark: the kernel's own count for the whole process (its ended threads
# included), which needs no privilege and no cgroup; a process of the prefix
# is one whose environment names it (Wine runs inside a bwrap root that
# shares this machine's process ids). The count is in clock ticks (10 ms), so
# a process's figure is exact to a tick. A benchmark marks when all its
# processes are up, and again at the end of what it measures, before it ends
# any of them: every process that did the work is counted up to its end.

# Prints "PID CATEGORY TICKS" for each process of the prefix $1 (with
# prefix_processes of scripts/wine-lib.sh, sourced before this); $2 is the
# process whose descendants are the clients. Processes of this script's own
# (the clock's tools) do not count.
cpu_snapshot() {
  local ours
  ours=$(prefix_processes "$1")
  { cat /proc/[0-9]*/stat 2>/dev/null || true; } | awk -v ours="$ours" -v clients="$2" -v self="$$" '
    BEGIN { n = split(ours, a, " "); for (i = 1; i <= n; i++) mine[a[i]] = 1 }
    {
      pid = $1; comm = $0; sub(/^[0-9]+ \(/, "", comm); sub(/\) [^)]*$/, "", comm)
      rest = $0; sub(/^.*\) /, "", rest); split(rest, f, " ")
      parent[pid] = f[2]; ticks[pid] = f[12] + f[13]; name[pid] = comm
    }
    END {
      for (pid in mine) {
        if (!(pid in ticks)) continue
        c = ""
        if (name[pid] == "Xvfb") c = "xserver"
        else if (name[pid] ~ /^wineserver/) c = "wineserver"
        for (p = pid; c == "" && p > 1; p = parent[p]) {
          if (p == clients) c = "clients"
          else if (p == self) c = "none"
        }
        if (c == "") c = "server"
        if (c != "none") print pid, c, ticks[pid]
      }
    }'
}

cpu_clock() {  # $1 = prefix, then the command
  local prefix=$1 line snap tck rc=0
  shift
  prefix=$(realpath -m "$prefix")
  tck=$(getconf CLK_TCK)
  snap=$(mktemp -d)
  : >"$snap/before"
  local out in pid
  coproc CLOCKED { "$@"; }
  pid=$CLOCKED_PID
  # Copies of its pipes: bash closes the coprocess's own when it ends, and
  # its last lines are still to be read.
  exec {out}<&"${CLOCKED[0]}" {in}>&"${CLOCKED[1]}"
  while IFS= read -r line <&"$out"; do
    line=${line%$'\r'}
    if [ "$line" = "@cpu mark" ]; then
      cpu_snapshot "$prefix" "$pid" >"$snap/now"
      # A process new since the mark before counts from its start; a number
      # taken again by a new process likewise.
      awk 'FNR == NR { before[$1] = $3; next }
        { d = $3 - before[$1]; if (d < 0) d = $3; sum[$2] += d }
        END { f = 1000 / '"$tck"'; printf "%.0f %.0f %.0f %.0f\n", sum["server"] * f,
              sum["clients"] * f, sum["wineserver"] * f, sum["xserver"] * f }' \
        "$snap/before" "$snap/now" >&"$in"
      mv "$snap/now" "$snap/before"
    else
      printf '%s\n' "$line"
    fi
  done
  exec {out}<&- {in}>&-
  wait "$pid" || rc=$?
  rm -rf "$snap"
  return $rc
}
