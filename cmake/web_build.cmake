# SPDX-License-Identifier: MIT
# The WebAssembly build with Debian's emscripten. The arithmetic rules of
# exact_math.cmake hold here as everywhere (WebAssembly has IEEE single and
# double operations and no extended precision). The SSE2 engine is compiled
# to WebAssembly SIMD: it measured faster than the generic vectors.
add_compile_options(-msimd128 -msse2)

# emcc runs its JavaScript tools with node, and at -O1 and above they need
# the modules Debian keeps in /usr/share/nodejs.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Programs run under node: tests and benchmarks. The module is compiled at
# once from the file (node's fetch cannot read local paths), and memory
# grows as the frames need it.
# emcmake's own choice adds --experimental-wasm-threads, which newer node
# refuses, and threads are not used.
find_program(ZQ_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZQ_NODE})
set(ZQ_NODE_LINK_OPTIONS -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node)

# GoogleTest from Debian's sources, without threads.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
