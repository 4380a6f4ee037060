# Runs the layer check on a small tree with upward dependencies and passes
# only when the check fails naming exactly those.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECKER}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
message("${text}")
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with upward dependencies")
endif()
set(expected
  "upward: app/dialog.cpp: includes ui/window.h (ui is above app)"
  "upward: engine/settings/record.h: includes engine/link/frames.h (engine/link is above engine/settings)"
  "upward: platform/CMakeLists.txt: lumora_platform_extra links lumora_engine (engine/patterns is above platform)"
  "upward: engine/extra: a folder of no layer"
  "4 upward dependencies")
foreach(line IN LISTS expected)
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not report: ${line}")
  endif()
endforeach()
# Downward includes, and app/main.cpp's include of ui/, are no faults.
foreach(allowed "app/main.cpp" "engine/link/frames.h:" "ui/window.h:")
  string(FIND "${text}" "upward: ${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the layer check reported an allowed dependency: ${allowed}")
  endif()
endforeach()
