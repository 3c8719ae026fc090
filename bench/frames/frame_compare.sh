#!/bin/bash
# The frame against an older commit: both builds draw the beach in a real window under one Xvfb
# server, uncapped, interleaved run by run; prints each run and then the medians and the ratios
# (this tree / the older one) of the frame interval and of the CPU time of all threads per frame.
#
# usage: bench/frames/frame_compare.sh OLD_TREE [ROUNDS [FRAMES]]
#   OLD_TREE  a worktree of the older commit with its program built in OLD_TREE/build
#             (git worktree add ../base-e524e2d e524e2d; cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo;
#              cmake --build build -j5 --target tenpin)
#   this tree's runner is build/bench/tenpin_frame_runner (cmake --build build --target tenpin_frame_runner)
# SIZES="540x960 1600x900" by default; WARMUP=60 frames before the timed ones; NEW_TREE=DIR measures
# that built tree in place of this one (the figures before a change); FRAME_RUNNER_NO_AA=1 draws
# hard edges in a tree that smooths them.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
old=${1:?usage: frame_compare.sh OLD_TREE [ROUNDS [FRAMES]]}
old=$(cd "$old" && pwd)
rounds=${2:-5}
frames=${3:-300}
warmup=${WARMUP:-60}
sizes=${SIZES:-540x960 1600x900}
new_runner=${NEW_RUNNER:-$here/build/bench/tenpin_frame_runner}

# The runner's source compiled and linked the way TREE's build makes its program, into OUT.
build_runner() {
  local tree=$1 out=$2 dir=$1/build/CMakeFiles/tenpin.dir flags libs
  [ -f "$dir/flags.make" ] && [ -f "$dir/link.txt" ] || { echo "no build of the program in $tree/build" >&2; exit 1; }
  flags=$(sed -n 's/^CXX_\(DEFINES\|INCLUDES\|FLAGS\) = //p' "$dir/flags.make" | tr '\n' ' ')
  grep -q 'void RegisterGame(engine::Engine' "$tree/src/app/GameComponents.h" || flags="$flags -DFRAME_RUNNER_COMPONENTS_ONLY"
  grep -q 'bool antiAliasing' "$tree/src/engine/platform/Window.h" 2>/dev/null && flags="$flags -DFRAME_RUNNER_HAS_ANTI_ALIASING"
  libs=$(sed 's/^.* -o tenpin //' "$dir/link.txt")
  if [ ! -x "$out" ] || [ "$here/bench/frames/frame_runner.cpp" -nt "$out" ] || [ "$tree/build/libtenpin_engine.a" -nt "$out" ]; then
    (cd "$tree/build" && eval "c++ $flags -c '$here/bench/frames/frame_runner.cpp' -o '$out.o'" && eval "c++ -O2 '$out.o' -o '$out' $libs")
  fi
}

if [ -z "${FRAME_COMPARE_INNER:-}" ]; then
  build_runner "$old" "$old/build/frame_runner_old"
  out=$old/build/frame_runner_old
  # NEW_TREE: measure another built tree (a commit before a change) in place of this one.
  if [ -n "${NEW_TREE:-}" ]; then build_runner "$NEW_TREE" "$NEW_TREE/build/frame_runner_new"; new_runner=$NEW_TREE/build/frame_runner_new; fi
  [ -x "$new_runner" ] || { echo "build $new_runner first" >&2; exit 1; }
  FRAME_COMPARE_INNER=1 OLD_RUNNER=$out NEW_RUNNER=$new_runner exec xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy
results=$(mktemp)
for ((r = 1; r <= rounds; ++r)); do
  for size in $sizes; do
    w=${size%x*}; h=${size#*x}
    # Alternate which side goes first, so neither always runs on a machine warmed by the other.
    if ((r % 2)); then order="old new"; else order="new old"; fi
    for side in $order; do
      if [ "$side" = old ]; then bin=$OLD_RUNNER; else bin=$new_runner; fi
      line=$("$bin" "$w" "$h" "$warmup" "$frames")
      echo "round $r $size $side $line"
      echo "$size $side $line" >> "$results"
    done
  done
done
echo "medians over $rounds rounds ($frames frames after $warmup):"
for size in $sizes; do
  awk -v size="$size" '
    function median(a, n,   i, j, t) { for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
                                       return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    $1 == size { n[$2]++; f[$2, n[$2]] = $4; c[$2, n[$2]] = $8; m[$2, n[$2]] = $10 }
    END {
      for (s in n) { for (i = 1; i <= n[s]; ++i) { ff[i] = f[s, i]; cc[i] = c[s, i]; mm[i] = m[s, i] }
                     F[s] = median(ff, n[s]); C[s] = median(cc, n[s]); M[s] = median(mm, n[s]) }
      printf "%-9s old frame %7.2f ms cpu %7.2f ms peak %6.1f MB | new frame %7.2f ms cpu %7.2f ms peak %6.1f MB | ratio frame %.3f cpu %.3f\n",
             size, F["old"], C["old"], M["old"], F["new"], C["new"], M["new"], F["new"] / F["old"], C["new"] / C["old"]
    }' "$results"
done
rm -f "$results"
