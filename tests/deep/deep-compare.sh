#!/bin/sh
# The deep engine against the direct MPFR render on any location:
#   tests/deep/deep-compare.sh ZEPHYRQUILL_DEEP DEEP_DIRECT RE IM ZOOM N WxH [ENGINE OPTIONS...]
# e.g. build/hosts/deep-cli/zephyrquill-deep build/tests/deep/deep_direct -0.75 0.1 1e3 1000 64x48 --threads 3
# Prints the agreement; status 0 when the engine keeps its promise (99.8 %
# identical, at most 1 pixel in 2,000 off by more than 2), 1 when not.
set -eu
if [ $# -lt 7 ]; then
    sed -n '2,7s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
engine=$1 direct=$2 re=$3 im=$4 zoom=$5 n=$6 size=$7
shift 7
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$engine" render --re "$re" --im "$im" --zoom "$zoom" --iterations "$n" --size "$size" \
    --counts "$scratch/engine.u32" "$@"
"$direct" --re "$re" --im "$im" --zoom "$zoom" --iterations "$n" --size "$size" \
    --compare "$scratch/engine.u32"
