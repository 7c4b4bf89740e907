# Sourced by scripts/faults and bench/lib.sh: a text of a source file
# counted, and put in place of another, as the fault table's rows and the
# relay bench's parts do. In the texts to find and put, \n stands for a line
# break and \\ for a backslash. Both work on the whole file, so a text may
# span lines.
AWK_TEXT='function unesc(s,   out, c) {
    out = ""
    while ((i = index(s, "\\")) > 0) {
      c = substr(s, i + 1, 1)
      out = out substr(s, 1, i - 1) (c == "n" ? "\n" : c)
      s = substr(s, i + 2)
    }
    return out s
  }'
count_in() {  # $1 = file, $2 = text: how often the text occurs in the file
  F=$2 awk -v RS='\001' "$AWK_TEXT"'
    BEGIN { s = unesc(ENVIRON["F"]); n = 0 }
    { while ((i = index($0, s)) > 0) { n++; $0 = substr($0, i + length(s)) } }
    END { print n }' "$1"
}
replace_in() {  # $1 = file, $2 = text, $3 = its replacement
  F=$2 P=$3 awk -v RS='\001' -v ORS= "$AWK_TEXT"'
    BEGIN { s = unesc(ENVIRON["F"]); r = unesc(ENVIRON["P"]) }
    { line = $0; out = ""
      while ((i = index(line, s)) > 0) { out = out substr(line, 1, i - 1) r; line = substr(line, i + length(s)) }
      print out line }' "$1" >"$1.textput-new" && mv "$1.textput-new" "$1"
}
