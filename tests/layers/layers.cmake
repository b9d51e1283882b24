# The folders of src/ are layers: a file includes headers of its own folder
# and of the folders below it, never of a folder above. This script reads
# every #include "folder/name.h" under SOURCE and fails, naming each file and
# header, on an include against the order or a folder the order leaves out.
# The files directly in SOURCE (the entry point) stand above every folder.

# Lowest first.
set(LAYERS
    host
    help
    base
    journal
    terminal
    errors
    buffer
    core
    qregisters
    interpreter
    editing
    files
    search
    screen
    input
    typeout
    services
    commands
    startup
    launcher)

if(NOT SOURCE)
  message(FATAL_ERROR "SOURCE names the folder whose includes are checked")
endif()
get_filename_component(SOURCE "${SOURCE}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/*.cpp ${SOURCE}/*.h)
set(against 0)
foreach(source IN LISTS sources)
  if(NOT source MATCHES "/")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" folder "${source}")
  list(FIND LAYERS "${folder}" rank)
  if(rank LESS 0)
    message(SEND_ERROR "${source}: the folder ${folder} has no place among the layers")
    math(EXPR against "${against} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_0-9]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX REPLACE "/.*" "" target "${header}")
    list(FIND LAYERS "${target}" target_rank)
    if(target_rank LESS 0 OR target_rank GREATER rank)
      message(SEND_ERROR "${source} includes ${header}, which lies above the layer ${folder}")
      math(EXPR against "${against} + 1")
    endif()
  endforeach()
endforeach()
if(against GREATER 0)
  message(FATAL_ERROR "${against} includes against the order of the layers")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include down the layers")
