# Each folder includes only the layers below it: a line `FOLDER: FORBIDDEN...` per rule. Every
# include that breaks one is named with its file and line, and the test fails.
set(rules
  "engine: core game meta ui startup drivers app editor tools"
  "core: game meta ui startup drivers app editor tools"
  "game: ui drivers app editor tools"
  "startup: drivers app editor tools"
  "meta: drivers app editor tools"
  "ui: drivers app editor tools"
  "drivers: app editor tools")
set(faults "")
foreach(rule IN LISTS rules)
  string(REGEX MATCH "^([a-z]+): (.*)$" _ "${rule}")
  set(folder ${CMAKE_MATCH_1})
  string(REPLACE " " "|" forbidden "${CMAKE_MATCH_2}")
  file(GLOB_RECURSE sources "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^#include \"(${forbidden})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${SOURCE}" "${source}")
      string(APPEND faults "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes across the layers the wrong way:\n${faults}")
endif()
message(STATUS "every folder includes only the layers below it")
