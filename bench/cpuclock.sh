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
# Two counts of the kernel's are read for each process at every mark, neither
# needing a privilege or a cgroup: the nanoseconds that each of its threads
# has run (/proc/PID/task/TID/schedstat), and utime + stime of
# /proc/PID/stat, the whole process's in clock ticks (10 ms), its ended
# threads included. A process's figure is the sum of its threads'
# nanoseconds since the mark before; where a thread ended in between, that
# sum falls short of the ticks by more than the ticks' own rounding (two
# ticks), and the ticks are taken instead. So a start-up's 100 ms are
# counted to the microsecond, and the relay's clients, whose threads end
# before the second mark, to a tick of their second or more. A process of the
# prefix is one whose environment names it (Wine runs inside a bwrap root
# that shares this machine's process ids). A benchmark marks when all its
# processes are up, and again at the end of what it measures, before it ends
# any of them: every process that did the work is counted up to its end.

# Prints "P PID CATEGORY TICKS" for each process of the prefix $1 (with
# prefix_processes of scripts/wine-lib.sh, sourced before this), then
# "T PID TID NANOSECONDS" for each of their threads; $2 is the process whose
# descendants are the clients. Processes of this script's own (the clock's
# tools) do not count.
cpu_snapshot() {
  local ours pid threads=()
  ours=$(prefix_processes "$1")
  for pid in $ours; do threads+=(/proc/"$pid"/task/*/schedstat); done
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
        if (c != "none") print "P", pid, c, ticks[pid]
      }
    }'
  # A thread or process may end between the listing and the read.
  { grep -H '' "${threads[@]}" 2>/dev/null || true; } |
    awk -F'[/:]' 'NF >= 7 { split($7, ns, " "); print "T", $3, $5, ns[1] }'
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
      # A process or thread new since the mark before counts from its start;
      # a number taken again by a new one likewise.
      awk -v tick="$((1000 / tck))" '
        FNR == NR { if ($1 == "P") ticks[$2] = $4; else ns[$2 " " $3] = $4; next }
        $1 == "P" { cat[$2] = $3; d = $4 - ticks[$2]; coarse[$2] = (d < 0 ? $4 : d) * tick; next }
        { d = $4 - ns[$2 " " $3]; fine[$2] += (d < 0 ? $4 : d) / 1e6 }
        END {
          for (p in cat) sum[cat[p]] += fine[p] >= coarse[p] - 2 * tick ? fine[p] : coarse[p]
          printf "%.3f %.3f %.3f %.3f\n", sum["server"], sum["clients"], sum["wineserver"], sum["xserver"]
        }' "$snap/before" "$snap/now" >&"$in"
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
