# Script mode: appends a COMMANDS section to a help2man include file, made of
# the --help of each subcommand of a tool, so that the man page tells every
# command's arguments and options as the tool itself does.
#   cmake -DTOOL=kelda -DCOMMANDS="run;verify" -DINPUT=in.h2m -DOUTPUT=out.h2m -P subcommands.cmake
file(READ ${INPUT} text)
string(APPEND text "\n[COMMANDS]\n")
foreach(command ${COMMANDS})
  execute_process(COMMAND ${TOOL} ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${command} --help failed")
  endif()
  # Roff takes a leading dot or quote as a request, and a backslash as an escape.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND text ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
