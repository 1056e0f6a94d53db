# Outputs the run was asked for and could not make are failures: exit 1 with a message.
file(REMOVE_RECURSE ${DIR})
if(EXISTS /dev/full)
  execute_process(COMMAND ${BIN} --headless --data-dir ${DIR}/full --frames 3 --screenshot /dev/full
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "brewpop: Screenshot failed: cannot write /dev/full: No space left on device"
     OR out MATCHES "Screenshot written")
    message(FATAL_ERROR "a screenshot on a full disk must fail the run: exit ${rc}\n${out}\n${err}")
  endif()
endif()
# No file may grow past 0 bytes: the save cannot be written (the screenshot goes to a device).
# Enough frames for the loading screen to start the save.
execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 0; exec \"$0\" --headless --data-dir \"$1\" --frames 90 --screenshot /dev/null"
                        ${BIN} ${DIR}/nosave
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "brewpop: the final save could not be written")
  message(FATAL_ERROR "a failed final save must fail the run: exit ${rc}\n${out}\n${err}")
endif()
# The tools say so too.
if(EXISTS /dev/full)
  execute_process(COMMAND ${TOOLS}/brewpop-art-sheet /dev/full RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot write /dev/full: No space left on device")
    message(FATAL_ERROR "the art sheet on a full disk must fail: exit ${rc}\n${err}")
  endif()
endif()
execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$1\"" ${TOOLS}/brewpop-export-sounds ${DIR}/sounds
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot write .*buttonSound.wav: File too large")
  message(FATAL_ERROR "sounds that cannot be written must fail the export: exit ${rc}\n${err}")
endif()
# A start that stops on the loading screen's error did not play: the headless run says so. (The
# configuration address makes the network needed, so the failed check blocks.)
execute_process(COMMAND ${BIN} --headless --data-dir ${DIR}/offline --frames 120 --probe-url http://127.0.0.1:9/
                        --config-url http://127.0.0.1:9/config
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "brewpop: the start stopped on the loading screen's error: Connection error")
  message(FATAL_ERROR "a run that ends on the connection error must fail: exit ${rc}\n${out}\n${err}")
endif()
