# SPDX-License-Identifier: MIT
# Installs the build in BUILD_DIR into STAGE, emptied first, the way a device build takes the
# library: `cmake --install BUILD_DIR --prefix STAGE`.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} into ${STAGE} failed")
endif()
