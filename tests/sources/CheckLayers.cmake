cmake_minimum_required(VERSION 3.20)
# The layers hold: a lower folder reaches a higher one only through an interface its owner registers, never by
# including the higher one's headers. Each rule names the folders whose sources it reads and the folders they must
# not include. Includes that break a rule today and are still to be moved behind an interface are listed in
# LayerExceptions.txt ("<file> <included header>"); any other one fails the check with its file and line, and a
# listed one that is gone must leave the list too.
set(rules
  # folders read                               | folders they must not include
  "platform                                    | common model hub ioview chart ui controls features trade app libs"
  "libs                                        | hub ioview chart ui controls features trade app"
  "hub                                         | ioview chart ui controls features trade app"
  "chart controls                              | ioview ui features trade app"
  "common model hub ioview chart ui controls features trade libs | app")
# The trading window's adapter to the program is the one file outside app/ that includes app/ by design.
set(allowed "trade/TradeHostHooks.cpp app/")

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/LayerExceptions.txt" listed REGEX "^[^#].*")
set(found "")
set(report "")
foreach(rule IN LISTS rules)
  string(REGEX MATCH "^([^|]*)\\|(.*)$" _ "${rule}")
  string(STRIP "${CMAKE_MATCH_1}" readers)
  string(STRIP "${CMAKE_MATCH_2}" forbidden)
  string(REGEX REPLACE " +" ";" readers "${readers}")
  string(REGEX REPLACE " +" ";" forbidden "${forbidden}")
  string(JOIN "|" alternatives ${forbidden})
  foreach(folder IN LISTS readers)
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"(${alternatives})/")
      foreach(line IN LISTS lines)
        string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
        set(header "${CMAKE_MATCH_1}")
        string(REGEX MATCH "^[^/]+/" top "${header}")
        if("${source} ${top}" STREQUAL allowed)
          continue()
        endif()
        set(entry "${source} ${header}")
        if(entry IN_LIST found)
          continue()
        endif()
        list(APPEND found "${entry}")
        if(NOT entry IN_LIST listed)
          string(APPEND report "  ${source}: #include \"${header}\" (${folder}/ must not include ${top})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
set(stale "")
foreach(entry IN LISTS listed)
  if(NOT entry IN_LIST found)
    string(APPEND stale "  ${entry}\n")
  endif()
endforeach()
if(report OR stale)
  message(FATAL_ERROR "Includes across the layers:\n${report}Listed in LayerExceptions.txt but gone (remove them):\n${stale}")
endif()
