# Installs the build into a scratch prefix whose path holds a space and runs
# what was installed: the editor and both launchers answer --version as the
# editor of the build does, also through a symbolic link from elsewhere; a
# launcher runs the editor beside its own file with its command word before
# the arguments, each passed whole; the manual page is found under each
# command name and the command reference is installed; there is no launcher
# named make.
# Variables: BUILD_DIR, SOURCE_DIR, SCRATCH, BINDIR, MANDIR, DOCDIR.

# Runs a program; sets <prefix>_OUT and <prefix>_RESULT.
function(run prefix)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  set(${prefix}_OUT "${out}" PARENT_SCOPE)
  set(${prefix}_RESULT "${result}" PARENT_SCOPE)
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "${ARGN} wrote to standard error: ${err}")
  endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
set(prefix "${SCRATCH}/pre fix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" RESULT_VARIABLE installed
                OUTPUT_QUIET)
if(NOT (installed EQUAL 0))
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

run(built "${BUILD_DIR}/vinkx" --version)
if(NOT (built_RESULT EQUAL 0))
  message(FATAL_ERROR "the built editor's --version failed")
endif()
if(built_OUT STREQUAL "")
  message(FATAL_ERROR "the built editor's --version said nothing")
endif()

file(MAKE_DIRECTORY "${SCRATCH}/links elsewhere")
foreach(program vinkx vink mung)
  set(installed_program "${prefix}/${BINDIR}/${program}")
  if(NOT (EXISTS "${installed_program}"))
    message(FATAL_ERROR "${program} is not installed")
  endif()
  run(answer "${installed_program}" --version)
  if(NOT (answer_RESULT EQUAL 0 AND answer_OUT STREQUAL built_OUT))
    message(FATAL_ERROR "installed ${program} --version: ${answer_OUT}")
  endif()
  file(CREATE_LINK "${installed_program}" "${SCRATCH}/links elsewhere/${program}" SYMBOLIC)
  run(linked "${SCRATCH}/links elsewhere/${program}" --version)
  if(NOT (linked_RESULT EQUAL 0 AND linked_OUT STREQUAL built_OUT))
    message(FATAL_ERROR "${program} through a link: ${linked_OUT}")
  endif()
endforeach()
if(NOT (NOT EXISTS "${prefix}/${BINDIR}/make"))
  message(FATAL_ERROR "a launcher named make is installed")
endif()

# The one manual page answers to each command name, and the command
# reference is installed as it is in the sources.
set(manual "${prefix}/${MANDIR}/man1/vink.1")
if(NOT (EXISTS "${manual}"))
  message(FATAL_ERROR "the manual page is not installed in ${MANDIR}/man1")
endif()
find_program(MAN man)
foreach(page vink mung vinkx)
  if(NOT (EXISTS "${prefix}/${MANDIR}/man1/${page}.1"))
    message(FATAL_ERROR "no manual page for ${page} in ${MANDIR}/man1")
  endif()
  if(MAN)
    execute_process(COMMAND ${MAN} -M "${prefix}/${MANDIR}" -w ${page} OUTPUT_VARIABLE found
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE looked ERROR_QUIET)
    if(NOT (looked EQUAL 0 AND found STREQUAL manual))
      message(FATAL_ERROR "man -w ${page} found '${found}' (${looked}), not ${manual}")
    endif()
  endif()
endforeach()
file(READ "${SOURCE_DIR}/doc/commands.md" reference)
if(NOT (EXISTS "${prefix}/${DOCDIR}/commands.md"))
  message(FATAL_ERROR "the command reference is not installed in ${DOCDIR}")
endif()
file(READ "${prefix}/${DOCDIR}/commands.md" installed_reference)
if(NOT (installed_reference STREQUAL reference))
  message(FATAL_ERROR "the installed command reference differs from doc/commands.md")
endif()

# Beside a copy of each launcher an editor that shows the arguments it gets.
set(fake "${SCRATCH}/fake dir")
file(MAKE_DIRECTORY "${fake}")
file(WRITE "${fake}/vinkx" "#!/bin/sh\nprintf '[%s]' \"$@\"\n")
file(CHMOD "${fake}/vinkx" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(word vink mung)
  file(COPY "${prefix}/${BINDIR}/${word}" DESTINATION "${fake}")
  file(CREATE_LINK "${fake}/${word}" "${SCRATCH}/links elsewhere/fake ${word}" SYMBOLIC)
  foreach(launcher "${fake}/${word}" "${SCRATCH}/links elsewhere/fake ${word}")
    run(passed "${launcher}" "a b" " c" "/NOP" "+3")
    if(NOT (passed_RESULT EQUAL 0 AND passed_OUT STREQUAL "[${word}][a b][ c][/NOP][+3]"))
      message(FATAL_ERROR "${launcher} passed: ${passed_OUT}")
    endif()
  endforeach()
endforeach()

if(EXISTS /dev/full)
  execute_process(COMMAND "${prefix}/${BINDIR}/vinkx" --version OUTPUT_FILE /dev/full RESULT_VARIABLE full)
  if(NOT (full EQUAL 1))
    message(FATAL_ERROR "--version to a full device ended with ${full}, not 1")
  endif()
endif()

file(REMOVE_RECURSE "${SCRATCH}")
