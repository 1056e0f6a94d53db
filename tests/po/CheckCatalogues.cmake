# -DPO=the po folder. Each language of LINGUAS: msgfmt --check passes, every message is translated
# (none fuzzy or untranslated), and the catalogue has every message of the template.
file(STRINGS ${PO}/LINGUAS languages REGEX "^[a-zA-Z_]+$")
if(NOT languages)
  message(FATAL_ERROR "${PO}/LINGUAS names no language")
endif()
foreach(code IN LISTS languages)
  execute_process(COMMAND msgfmt --check --statistics -o /dev/null ${PO}/${code}.po
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR err MATCHES "fuzzy|untranslated" OR NOT err MATCHES "translated message")
    message(FATAL_ERROR "${code}.po: ${rc} ${out}${err}")
  endif()
  execute_process(COMMAND msgcmp ${PO}/${code}.po ${PO}/brewpop.pot RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${code}.po lacks messages of the template (msgmerge it): ${err}")
  endif()
  message(STATUS "${code}: ${err}")
endforeach()
