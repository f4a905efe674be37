# Reads the header dependencies Ninja recorded for every object of the build
# and fails on any X11 header that is not one of interface/X11. Run by ctest
# after the build, so every translation unit has been compiled and recorded.
execute_process(COMMAND ${NINJA} -t deps WORKING_DIRECTORY ${BUILD_DIR}
                OUTPUT_VARIABLE deps RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ninja -t deps failed in ${BUILD_DIR}")
endif()
string(FIND "${deps}" "${OWN_HEADERS}Xlib.h" own)
if(own EQUAL -1)
  message(FATAL_ERROR "the recorded dependencies name no ${OWN_HEADERS}Xlib.h: nothing was checked")
endif()
string(REPLACE "${OWN_HEADERS}" "" foreign "${deps}")
string(REGEX MATCHALL "[^\n]*/X11/[^\n]*" foreign "${foreign}")
if(foreign)
  list(REMOVE_DUPLICATES foreign)
  string(REPLACE ";" "\n" foreign "${foreign}")
  message(FATAL_ERROR "headers taken from outside interface/X11:\n${foreign}")
endif()
