# cmake -DBUILD_DIR=<build> -DPREFIX=<folder> -DSCRATCH=<folder> -P install-tree.cmake: the install of the
# build into PREFIX, as `cmake --install` makes it, except that the manifest the install script writes into
# the build folder is left out: a test writes into its own temporary folders only.
file(READ ${BUILD_DIR}/cmake_install.cmake script)
set(manifest_write "file(WRITE \"${BUILD_DIR}/\${CMAKE_INSTALL_MANIFEST}\"")
string(FIND "${script}" "${manifest_write}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the install script's manifest is no longer where this script expects it")
endif()
string(REPLACE "${manifest_write}" "set(manifest_left_out" script "${script}")
file(WRITE ${SCRATCH}/cmake_install.cmake "${script}")
set(CMAKE_INSTALL_PREFIX ${PREFIX})
include(${SCRATCH}/cmake_install.cmake)
