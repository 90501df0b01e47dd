# cmake -DIN=... -DOUT=... [-DSIGNATURE_FILE=...] -P render.cmake
# Renders a feed or resource list template (UTF-8) as the server keeps it: addresses relative to
# the library, lines ending in CR LF, in the system code page.
find_program(ICONV iconv REQUIRED)
file(READ ${IN} _text)
string(REPLACE "@BASE@/" "" _text "${_text}")
if(SIGNATURE_FILE)
  file(STRINGS ${SIGNATURE_FILE} _signature LIMIT_COUNT 1)
  string(REPLACE "@SIGNATURE@" "${_signature}" _text "${_text}")
endif()
string(REPLACE "\r" "" _text "${_text}")
string(REPLACE "\n" "\r\n" _text "${_text}")
# Kept in the working folder, outside the served tree.
get_filename_component(_name ${OUT} NAME)
file(WRITE ${_name}.utf8 "${_text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t GB18030 INPUT_FILE ${_name}.utf8 OUTPUT_FILE ${OUT}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${_name}.utf8)
