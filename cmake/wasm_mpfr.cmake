# SPDX-License-Identifier: MIT
# MPFR and GMP for the deep engine's WebAssembly, built into the web build
# folder by scripts/wasm-mpfr.sh from Debian's source packages of the
# versions the native engine links: once, when the deep engine is first
# built there (a build folder that is only configured never fetches them),
# then kept. deep/ takes them as the libraries it would otherwise find on
# the system.
set(ZQ_WASM_MPFR_DIR ${CMAKE_BINARY_DIR}/wasm-mpfr)
set(prefix ${ZQ_WASM_MPFR_DIR}/prefix)
set(ZQ_MPFR_LIBRARY ${prefix}/lib/libmpfr.a CACHE FILEPATH "" FORCE)
set(ZQ_GMP_LIBRARY ${prefix}/lib/libgmp.a CACHE FILEPATH "" FORCE)
set(ZQ_MPFR_INCLUDE ${prefix}/include CACHE PATH "" FORCE)
add_custom_command(
    OUTPUT ${ZQ_MPFR_LIBRARY} ${ZQ_GMP_LIBRARY} ${prefix}/include/mpfr.h ${prefix}/include/gmp.h
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/wasm-mpfr.sh ${ZQ_WASM_MPFR_DIR}
    COMMENT "MPFR and GMP for WebAssembly, from Debian's sources (once)"
    USES_TERMINAL
    VERBATIM)
add_custom_target(zq_wasm_mpfr DEPENDS ${ZQ_MPFR_LIBRARY} ${ZQ_GMP_LIBRARY})

# After deep/ is added: everything of the deep engine waits for them.
function(zq_wasm_mpfr_before target)
    add_dependencies(${target} zq_wasm_mpfr)
endfunction()
