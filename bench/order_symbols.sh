#!/usr/bin/env bash
# Writes cmake/helper_symbol_order.txt: the functions that the helper runs for its common requests,
# in the order the static release link lays them out (lld's --symbol-ordering-file), so that each
# request touches as few pages of the image as possible. The code of `--help` comes first, in the
# order it first runs, then what each next request adds, the code that later requests share first,
# so that a request's code is a few runs of neighbouring pages.
# Linux x86-64 only (it single-steps the helper). Run it after changes that add or rename
# functions on those paths; a stale list costs pages, never correctness.
#
#   bench/order_symbols.sh          the helper's list
#   bench/order_symbols.sh pantry   bench/pantry_symbol_order.txt, the same for the example program
#                                   `pantry` as bench/run.sh measures it (its help, an error, the
#                                   call-back of its zsh script, a run)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/bench
cmake --preset bench >/dev/null

work=$build/symbol-order
rm -rf "$work"
mkdir -p "$work/home/Library/LaunchAgents"
# Every traced request sees exactly this environment.
variables=(HOME="$work/home")
if [ "${1:-helper}" = pantry ]; then
  program=$build/examples/pantry/pantry
  order_file=bench/pantry_symbol_order.txt
  cmake --build --preset bench --target pantry trace-code >/dev/null
  # The variables that the zsh script sets for its call-back.
  variables+=(CLI_SHELL=zsh CLI_SHELL_VERSION=5.9)
  requests=(
    "--help"
    "stock add --count 2"
    "---completion stock list -- --shelf 4 1 pantry stock list --shelf f"
    "stock add rice"
    "stock list --help"
    "shop export -o list.csv"
  )
else
  program=$build/app/helper
  order_file=cmake/helper_symbol_order.txt
  cmake --build --preset bench --target helper launchctl-stand-in trace-code >/dev/null
  requests=(
    "--help"
    "reload-launch-agent"
    "help reload-launch-agent"
    "reload-launch-agent --service-identifier x --bogus"
    "reload-launch-agent --service-identifier com.example.agent"
    "--generate-completion-script bash"
    "--generate-completion-script zsh"
    "--generate-completion-script fish"
    "--experimental-dump-help"
  )
fi
traces=()
for request in "${requests[@]}"; do
  read -r -a args <<<"$request"
  trace=$work/${#traces[@]}.txt
  env -i "${variables[@]}" "$build/bench/trace-code" "$program" "${args[@]}" >"$trace"
  traces+=("$trace")
done
nm --defined-only --print-size "$program" >"$work/symbols.txt"

python3 - "$work/symbols.txt" "$order_file" "${traces[@]}" <<'PY'
import bisect, re, sys

symbols_path, order_path, traces = sys.argv[1], sys.argv[2], sys.argv[3:]
functions = []  # (start, end, name); a symbol without a size (start-up code) ends at the next
for line in open(symbols_path):
    fields = line.split()
    if len(fields) == 4 and fields[2] in "TtWwi":
        start = int(fields[0], 16)
        functions.append((start, start + int(fields[1], 16), fields[3]))
    elif len(fields) == 3 and fields[1] in "TtWwi":
        functions.append((int(fields[0], 16), None, fields[2]))
functions.sort(key=lambda f: f[0])
for i, (start, end, name) in enumerate(functions):
    if end is None or end == start:
        later = [f[0] for f in functions[i + 1:] if f[0] > start]
        functions[i] = (start, later[0] if later else start + 1, name)
starts = [f[0] for f in functions]
names_at = {}
for start, _, name in functions:
    names_at.setdefault(start, []).append(name)

# The C library picks one variant of each string function for the processor at hand; every
# variant of a function that ran is listed after it, so the variant another processor picks is
# laid out beside it.
variant = re.compile(r"^__([a-z0-9]+)_(sse2|ssse3|sse4_1|sse4_2|sse42|avx|avx2|evex|avx512|erms)(_|$)")
families = {}
for _, _, name in functions:
    match = variant.match(name)
    if match:
        families.setdefault(match.group(1), []).append(name)

# Per function: the first request that runs it, how many requests run it, and when it first ran.
first, users, position = {}, {}, {}
def ran(name, request):
    if name not in first:
        first[name] = request
        position[name] = len(position)
    users.setdefault(name, set()).add(request)

for request, trace in enumerate(traces):
    for line in open(trace):
        address = int(line, 16)
        i = bisect.bisect_right(starts, address) - 1
        if i < 0 or address >= functions[i][1]:
            continue
        for name in names_at[functions[i][0]]:
            ran(name, request)
            match = variant.match(name)
            if match:
                for sibling in families[match.group(1)]:
                    ran(sibling, request)
order = sorted(first, key=lambda name: (first[name], -len(users[name]), position[name]))
with open(order_path, "w") as out:
    out.write("\n".join(order) + "\n")
print(f"{len(order)} functions in {order_path}", file=sys.stderr)
PY
