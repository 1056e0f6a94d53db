# The editor opens headless on a new level and on a shipped one and draws its window; a level file
# the checker refuses is not opened, and nothing is written over it.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${BIN} --edit ${DIR}/new.json --headless --frames 3 --screenshot ${DIR}/new.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${DIR}/new.png OR EXISTS ${DIR}/new.json)
  message(FATAL_ERROR "the editor on a new level: exit ${rc}, ${out} ${err}")
endif()
# The editor's plays keep to a data folder of its own, whatever --data-dir names.
execute_process(COMMAND ${BIN} --edit ${LEVEL} --headless --frames 3 --screenshot ${DIR}/shipped.png --data-dir ${DIR}/player
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${DIR}/shipped.png)
  message(FATAL_ERROR "the editor on a shipped level: exit ${rc}, ${err}")
endif()
if(EXISTS ${DIR}/player)
  message(FATAL_ERROR "the editor wrote into the player's data folder")
endif()
file(WRITE ${DIR}/bad.json "{\"turnsLimit\": -4}")
execute_process(COMMAND ${BIN} --edit ${DIR}/bad.json --headless --frames 3 RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${DIR}/bad.json kept)
if(NOT rc EQUAL 1 OR NOT err MATCHES "bad.json: field 'turnsLimit'" OR NOT kept STREQUAL "{\"turnsLimit\": -4}")
  message(FATAL_ERROR "a refused level must exit 1 naming its fault and stay as it was: ${rc} ${err}")
endif()
execute_process(COMMAND ${BIN} --edit ${DIR}/x.json --replay r.replay RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--edit with --replay must exit 2: ${rc} ${err}")
endif()
# A listed level that the checker refuses keeps the game from its content, yet opens in the editor
# to be mended; the content itself is left as it was.
file(COPY ${CONTENT}/ DESTINATION ${DIR}/content)
file(WRITE ${DIR}/content/levels/level_bad.json "{\"bubblesOnTheFieldAmount\": 8, \"turnsLimit\": 10,
  \"requirements\": {\"recipe\": {\"Ingridients\": [{\"branch\": 0, \"stageId\": 0, \"amount\": 2}]}},
  \"items\": [{\"type\": 4, \"position\": [-2.6, 0, 0], \"rotation\": [0, 0, 90]}]}")
file(READ ${DIR}/content/levels/database.json db)
string(JSON count LENGTH "${db}" levels)
string(JSON db SET "${db}" levels ${count} "\"level_bad.json\"")
file(WRITE ${DIR}/content/levels/database.json "${db}")
execute_process(COMMAND ${BIN} --content ${DIR}/content --headless --frames 3 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "level_bad.json: field 'items\\[0\\]'")
  message(FATAL_ERROR "the game must refuse the content naming the portal: ${rc} ${err}")
endif()
execute_process(COMMAND ${BIN} --content ${DIR}/content --edit ${DIR}/content/levels/level_bad.json --headless --frames 3
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${DIR}/content/levels/database.json after)
if(NOT rc EQUAL 0 OR NOT after STREQUAL db)
  message(FATAL_ERROR "the editor must open the refused level and leave the content: ${rc} ${err}")
endif()
