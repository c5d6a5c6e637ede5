# SPDX-License-Identifier: MIT
# ZQ_SANITIZE=ON builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first report, float-to-int
# overflow included.
option(ZQ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZQ_SANITIZE)
    set(zq_sanitizer_flags -fsanitize=address,undefined,float-cast-overflow
        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${zq_sanitizer_flags})
    add_link_options(${zq_sanitizer_flags})
endif()
