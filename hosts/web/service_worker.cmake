# SPDX-License-Identifier: MIT
# cmake -DPAGE_DIR=... -DFILES=a;b -DLATER=c;d -DTEMPLATE=sw.js.in -DOUTPUT=sw.js
#       -P service_worker.cmake
# Writes the service worker with the lists of the page's files (kept at
# once, and kept when first used) and a version that is a digest of all of
# them ("./" is index.html).
set(digests "")
foreach(file ${FILES} ${LATER})
    if(file STREQUAL "./")
        file(SHA256 ${PAGE_DIR}/index.html digest)
    else()
        file(SHA256 ${PAGE_DIR}/${file} digest)
    endif()
    string(APPEND digests "${file} ${digest}\n")
endforeach()
function(quoted_list out)
    set(names "")
    foreach(file ${ARGN})
        if(names)
            string(APPEND names ", ")
        endif()
        string(APPEND names "'${file}'")
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()
quoted_list(ZQ_PAGE_FILES ${FILES})
quoted_list(ZQ_PAGE_LATER ${LATER})
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 ZQ_PAGE_VERSION)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
