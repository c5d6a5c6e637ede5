#!/bin/bash
# SPDX-License-Identifier: MIT
# Mutation test of the escape-time engine: each mutant below is one small
# change to the engine (a guard weakened, a rounding dropped, a count or a
# reset wrong), applied alone to a copy of the working tree, built in its own
# build folder, and judged by the exactness tests (every engine path this
# processor runs against the literal kernels; for a W- mutant the WebAssembly
# build's, under node). A mutant the tests do not fail has survived: a guard
# no test needs. Not part of scripts/test.sh.
#
# Usage: scripts/mutants.sh [-j JOBS] [NAME...]   (default: every mutant)
# Status 0 when every mutant was caught, 1 when any survived, 2 on a mutant
# that no longer applies (its text is not in the source any more).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=3
if [ "${1:-}" = "-j" ]; then
    jobs="$2"
    shift 2
fi

# name | file | text | its replacement (no | in either) [| why it is kept].
# The text must occur exactly as given and is replaced wherever it occurs; E is the engine of the generic, SSE2,
# AVX2 and WebAssembly paths (its passes; R its bookkeeping), A the AVX-512 engine (AP, AF, AL and AC its parts:
# passes, frame, lanes, counts), S the SSE2 file, whose WebAssembly-only parts the W- mutants
# change (built with emscripten, run under node).
E=render/escape_lanes.inc
R=render/escape_lanes_run.inc
A=render/escape_lanes_avx512.cpp
AP=render/escape_lanes_avx512_passes.inc
AF=render/escape_lanes_avx512_frame.inc
AL=render/escape_lanes_avx512_lanes.inc
AC=render/escape_lanes_avx512_counts.inc
S=render/escape_lanes_sse2.cpp
C=CMakeLists.txt
T="vm{} == vm{}"
# A condition kept though no pixel is known to need it (the comment beside it
# in the engine says why) may give its mutant a fifth field, the reason: such
# a mutant surviving is reported with it, not counted as a failure. None is
# listed now: every guard has a pixel that needs it.
mutants=$(
    cat <<EOF
E-r1-not-single|$E|const vd r1 = round_single(zr);|const vd r1 = zr;
E-circle-test-le|$E|return sum < 4.0;|return sum <= 4.0;
E-real-part-test-le|$E|return zr < 2.0;|return zr <= 2.0;
E-first-circle-test-too-eager|$R|imag * imag < 4.0)|imag * imag < 3.75)
E-first-real-part-test-too-eager|$R|? !(real < 2.0)|? !(real < 1.9)
E-pass-limit-early|$R|lanes_above(s.n[v], 255)|lanes_above(s.n[v], 239)
E-fused-multiply-add|$C|escape_lanes_avx2.cpp APPEND PROPERTY COMPILE_OPTIONS -mavx2)|escape_lanes_avx2.cpp APPEND PROPERTY COMPILE_OPTIONS -mavx2 -mfma -ffp-contract=fast)
E-cycled-count-handed-in|$R|((finished_all >> bit) & 1) && count < 256|count < 256
E-stale-sum-after-refill|$R|reinterpret_cast<double *>(&s.sum[v])[l] = 0.0;|
E-no-recent-zr|$R|recent_zr_same = zr[v] == recent_zr[v];|recent_zr_same = $T;
E-no-recent-zi|$R|recent_zi_same = zi[v] == recent_zi[v];|recent_zi_same = $T;
E-no-previous-zr|$R|previous_zr_same = zr[v] == previous_zr[v];|previous_zr_same = $T;
E-no-previous-zi|$R|previous_zi_same = zi[v] == previous_zi[v];|previous_zi_same = $T;
E-no-saved-zr|$R|saved_zr_same = zr[v] == saved_zr[v];|saved_zr_same = $T;
E-no-saved-zi|$R|saved_zi_same = zi[v] == saved_zi[v];|saved_zi_same = $T;
E-no-pending-sum-below-4|$R|cycled &= pending_sum_below_4;|
E-no-live-lane|$R|cycled &= s.live[v];|
E-decay-no-recent-zr|$R|= recent_zr_same & zi_no_larger|= zi_no_larger
E-decay-no-zi-no-larger|$R|recent_zr_same & zi_no_larger & recent_negligible|recent_zr_same & recent_negligible
E-decay-no-negligible|$R|zi_no_larger & recent_negligible & last_negligible;|zi_no_larger;
E-decay-2^-5|$R|0x1p-55|0x1p-5
E-decay-off-the-axis|$R|decaying_zi = f.julia && job->ci == 0.0f;|decaying_zi = f.julia;
W-round-single-dropped|$S|return (vd)_mm_cvtps_pd(single);|return x;
W-round-single-low-lane-only|$S|return (vd)_mm_cvtps_pd(single);|return (vd)_mm_move_sd((__m128d)x, _mm_cvtps_pd(single));
A-r1-not-single|$AP|const __m512d r1 = single_of<split>(zr[v], splitter);|const __m512d r1 = zr[v];
A-circle-test-le|$AP|_mm512_mask_cmplt_epu64_mask(active[v]|_mm512_mask_cmple_epu64_mask(active[v]
A-real-part-test-le|$AP|zr[v], real_part_limit, _CMP_LT_OQ)|zr[v], real_part_limit, _CMP_LE_OQ)
A-first-circle-test-too-eager|$AF|size, _mm512_set1_pd(4.0), _CMP_LT_OQ)|size, _mm512_set1_pd(3.75), _CMP_LT_OQ)
A-first-real-part-test-too-eager|$AF|real, _mm512_set1_pd(2.0), _CMP_LT_OQ)|real, _mm512_set1_pd(1.9), _CMP_LT_OQ)
A-pass-limit-early|$AL|_mm256_set1_epi32(255)|_mm256_set1_epi32(239)
A-fused-multiply-add|$C|-mavx512bw -mavx512vl)|-mavx512bw -mavx512vl -ffp-contract=fast)
A-fused-imaginary-part|$AP|_mm512_add_pd(_mm512_mul_pd(_mm512_mul_pd(two, r1), zi[v]), ci[v])|_mm512_fmadd_pd(_mm512_mul_pd(two, r1), zi[v], ci[v])
A-cycled-count-handed-in|$AC|_mm256_mask_min_epi32(limit, escaped, s.n[v], limit)|_mm256_min_epi32(s.n[v], limit)
A-stale-sum-after-refill|$AL|set_lanes(s.sum[v], free, zero);|
A-no-recent-zr|$AL|recent_zr_same = equal_lanes(zr, s.recent_zr[v]);|recent_zr_same = 0xff;
A-no-recent-zi|$AL|recent_zi_same = equal_lanes(zi, s.recent_zi[v]);|recent_zi_same = 0xff;
A-no-previous-zr|$AL|previous_zr_same = equal_lanes(zr, s.previous_zr[v]);|previous_zr_same = 0xff;
A-no-previous-zi|$AL|previous_zi_same = equal_lanes(zi, s.previous_zi[v]);|previous_zi_same = 0xff;
A-no-saved-zr|$AL|saved_zr_same = equal_lanes(zr, s.saved_zr[v]);|saved_zr_same = 0xff;
A-no-saved-zi|$AL|saved_zi_same = equal_lanes(zi, s.saved_zi[v]);|saved_zi_same = 0xff;
A-no-pending-sum-below-4|$AL|cycled = static_cast<__mmask8>(cycled & pending_sum_below_4);|
A-no-live-lane|$AL|cycled = static_cast<__mmask8>(cycled & live);|
A-decay-no-recent-zr|$AL|(recent_zr_same & zi_no_larger &|(zi_no_larger &
A-decay-no-zi-no-larger|$AL|(recent_zr_same & zi_no_larger &|(recent_zr_same &
A-decay-no-negligible|$AL|recent_negligible & last_negligible);|0xff);
A-decay-2^-5|$AL|0x1p-55|0x1p-5
A-decay-off-the-axis|$A|decaying_zi = f.julia && job->ci == 0.0f;|decaying_zi = f.julia;
A-split-splitter-2^28|$AP|_mm512_set1_pd(0x1p29 + 1.0)|_mm512_set1_pd(0x1p28 + 1.0)
A-split-real-part-rule|$AF|f.split = f.kind != escape_mandel_real_part;|f.split = 1;
A-split-sweeps-lose-pixels|$AF|return coordinate < f.near_axis && coordinate > -f.near_axis;|return 0;
EOF
)

if [ $# -gt 0 ]; then
    selected=""
    for name in "$@"; do
        line=$(printf '%s\n' "$mutants" | grep -F "$name|" | head -n 1 || true)
        if [ -z "$line" ]; then
            echo "mutants: no mutant named $name" >&2
            exit 2
        fi
        selected="$selected$line"$'\n'
    done
    mutants="$selected"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/zq-mutants.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The working tree as it stands (committed or not), without build folders.
(cd "$root" && git ls-files -co --exclude-standard -z | tar --null -T - -cf "$work/tree.tar")

# Copies the tree to $work/NAME, applies the mutant, builds the exactness
# tests there and runs them. Prints one line: NAME and what happened.
run_one() {
    local name="$1" file="$2" text="$3" replacement="$4"
    local dir="$work/$name"
    mkdir -p "$dir/src"
    tar -xf "$work/tree.tar" -C "$dir/src"
    if [ -n "$file" ] && ! python3 - "$dir/src/$file" "$text" "$replacement" <<'PY'; then
import sys
path, text, replacement = sys.argv[1:]
source = open(path).read()
if text not in source:
    sys.exit(1)
open(path, "w").write(source.replace(text, replacement))
PY
        echo "$name: NOT APPLIED (text not found in $file)"
        return
    fi
    # A W- mutant is built for WebAssembly and its tests run under node.
    local configure=(-DCMAKE_BUILD_TYPE=Release -DZQ_BUILD_BENCH=OFF)
    local run=("$dir/build/tests/exactness/exactness_tests")
    case "$name" in
    W-*)
        configure+=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
            -DZQ_BUILD_TESTS=ON)
        run=(node "$dir/build/tests/exactness/exactness_tests.js")
        ;;
    esac
    if ! cmake -S "$dir/src" -B "$dir/build" -G Ninja "${configure[@]}" >"$dir/build.log" 2>&1 ||
        ! cmake --build "$dir/build" --target exactness_tests -j 4 >>"$dir/build.log" 2>&1; then
        echo "$name: caught (does not build)"
        return
    fi
    local status=0
    timeout 600 "${run[@]}" >"$dir/test.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "$name: SURVIVED"
    elif [ "$status" -eq 124 ]; then
        echo "$name: caught (the tests hang)"
    else
        local failed
        failed=$(grep -c '^\[  FAILED  \] [A-Z]' "$dir/test.log" || true)
        echo "$name: caught ($failed tests fail, status $status)"
    fi
    rm -rf "$dir"
}

# The unmutated tree first, for each build the mutants need: it must pass,
# or nothing below means anything.
baselines=unmutated
if printf '%s\n' "$mutants" | grep -q '^W-'; then
    baselines="$baselines W-unmutated"
fi
for baseline_name in $baselines; do
    baseline=$(run_one "$baseline_name" "" "" "")
    case "$baseline" in
    *SURVIVED) echo "$baseline_name tree: the exactness tests pass" ;;
    *)
        echo "mutants: the $baseline_name tree fails its exactness tests: $baseline" >&2
        exit 2
        ;;
    esac
done

export -f run_one
export work
results=$(printf '%s\n' "$mutants" | grep -v '^$' | while IFS='|' read -r name file text replacement kept; do
    printf '%s\0%s\0%s\0%s\0' "$name" "$file" "$text" "$replacement"
done | xargs -0 -n 4 -P "$jobs" bash -c 'run_one "$@"' run_one)
# A kept condition's survival is reported with its reason.
results=$(printf '%s\n' "$results" | while IFS= read -r line; do
    name=${line%%: *}
    kept=$(printf '%s\n' "$mutants" | grep -F "$name|" | head -n 1 | cut -d'|' -f5)
    if [ -n "$kept" ] && [ "$line" = "$name: SURVIVED" ]; then
        line="$name: survived ($kept)"
    fi
    printf '%s\n' "$line"
done)
printf '%s\n' "$results" | sort
total=$(printf '%s\n' "$results" | grep -c . || true)
caught=$(printf '%s\n' "$results" | grep -c ': caught' || true)
survived=$(printf '%s\n' "$results" | grep -c ': SURVIVED' || true)
kept=$(printf '%s\n' "$results" | grep -c ': survived (kept' || true)
stale=$(printf '%s\n' "$results" | grep -c ': NOT APPLIED' || true)
echo "mutants: $total run, $caught caught, $survived survived, $kept survived in kept conditions," \
    "$stale not applied"
if [ "$stale" -gt 0 ]; then
    exit 2
fi
[ "$survived" -eq 0 ]
