# shellcheck shell=bash disable=SC2034  # sourced: `xvfb` is for the scripts that source it
# Shared by the figure scripts: a private X server, and the processor seconds a
# process has taken so far, read from /proc.

# Starts Xvfb with its display number written to $1/display and exports DISPLAY;
# the server's process id is in `xvfb`. The screen is $2 (WxH), 800x600 unless given.
start_figures_display() {
  exec 3>"$1/display"
  Xvfb -displayfd 3 -screen 0 "${2:-800x600}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$1/display")"
  export DISPLAY
}

ticks=$(getconf CLK_TCK)

cpu_of() { awk -v t="$ticks" '{ print ($14 + $15) / t }' "/proc/$1/stat"; }
