# Sourced by the benches that start servers. Each server a bench starts in the background runs in a
# session of its own, and whatever ends the bench (its end, a failure, Ctrl+C, SIGTERM or SIGHUP)
# ends every process still in those sessions, the children that went into process groups of their
# own included. Nothing a bench started outlives it.
#   setsid COMMAND [ARG...] [REDIRECTIONS] &
#   bench_session $!               notes the session: a background command in a script is no process
#                                  group leader, so setsid makes the session in place and its pid is
#                                  the session's id (the redirections stay on the command, so that a
#                                  fifo is opened by the background process and not by the bench)
#   bench_end_sessions [SECONDS]   (from the bench's EXIT trap) gives the sessions SECONDS (0) to end
#                                  by themselves, then SIGTERM, then after 10 s SIGKILL
bench_sessions=()

bench_session() {
  bench_sessions+=("$1")
}

# The processes still in the benches' sessions, zombies left out.
bench_session_members() {
  [ "${#bench_sessions[@]}" -gt 0 ] || return 0
  ps -e -o pid=,sid=,stat= | awk -v sessions=" ${bench_sessions[*]} " \
    'index(sessions, " " $2 " ") && $3 !~ /^Z/ { print $1 }'
}

# Waits up to $1 tenths of a second for the sessions to empty.
bench_sessions_wait() {
  local tenths=$1
  while [ "$tenths" -gt 0 ] && [ -n "$(bench_session_members)" ]; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
}

bench_end_sessions() {
  local members pid
  bench_sessions_wait $(( ${1:-0} * 10 ))
  members=$(bench_session_members)
  # shellcheck disable=SC2086 # one pid a word
  [ -z "$members" ] || kill -TERM $members 2>/dev/null || true
  bench_sessions_wait 100
  members=$(bench_session_members)
  # shellcheck disable=SC2086
  [ -z "$members" ] || kill -KILL $members 2>/dev/null || true
  for pid in "${bench_sessions[@]}"; do wait "$pid" 2>/dev/null || true; done
}

# A signal ends the bench through its EXIT trap, as a failure does.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
