#!/usr/bin/env bash
# The smallest supervisor there is, for the tests: runs the program again as soon as it
# ends, however it ended, handing each run the listening socket it was given itself
# (descriptor 3, as systemd hands it), until it is told to stop (SIGTERM), which it
# passes on to the run.
set -u
run=0
trap 'kill -TERM "$run" 2>/dev/null; wait "$run"; exit 0' TERM INT
while :; do
  # The socket is the run's own: LISTEN_PID names it.
  bash -c 'export LISTEN_PID=$$; exec "$@"' run "$@" &
  run=$!
  wait "$run"
done
