# SPDX-License-Identifier: MIT
# cmake -DPAGE_DIR=... -DFILES=a;b -DTEMPLATE=sw.js.in -DOUTPUT=sw.js -P service_worker.cmake
# Writes the service worker with the list of the page's files and a version
# that is a digest of all of them ("./" is index.html).
set(digests "")
set(names "")
foreach(file ${FILES})
    if(file STREQUAL "./")
        file(SHA256 ${PAGE_DIR}/index.html digest)
    else()
        file(SHA256 ${PAGE_DIR}/${file} digest)
    endif()
    string(APPEND digests "${file} ${digest}\n")
    if(names)
        string(APPEND names ", ")
    endif()
    string(APPEND names "'${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 ZQ_PAGE_VERSION)
set(ZQ_PAGE_FILES ${names})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
