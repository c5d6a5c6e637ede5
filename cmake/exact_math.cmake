# SPDX-License-Identifier: MIT
# Exact arithmetic is part of the program's contract: every rounding the
# kernels, the navigation and the autopilot perform is fixed, so no
# contraction into fused multiply-adds, no fast-math, and on 32-bit x86 the
# SSE2 unit instead of x87, whose extended precision would change results.
# Applied to every target of the project, tests and benchmarks included.
add_compile_options(-ffp-contract=off -fno-fast-math)
# (Emscripten calls its processor x86 too, but has no x87.)
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86|X86)$"
   AND NOT EMSCRIPTEN)
    add_compile_options(-msse2 -mfpmath=sse)
endif()
add_compile_options(-Wall -Wextra)
