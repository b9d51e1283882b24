# Turns a command-language source into a C++ file holding its bytes, with
# each grave accent, the source's visible form of ESC, made an ESC (27).
# Usage: cmake -DINPUT=clpars.vin -DOUTPUT=clpars_text.cpp -DNAME=ClparsText -P embed_text.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPLACE "0x60," "0x1b," bytes "${bytes}")
# Two ESCs in a row would end the macro there.
string(FIND "${bytes}" "0x1b,0x1b," doubled)
if(NOT doubled EQUAL -1)
  message(FATAL_ERROR "${INPUT}: two ESCs in a row end the text early")
endif()
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
string(LENGTH "${hex}" digits)
math(EXPR length "${digits} / 2")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT} at build time; edit that file instead.\n"
"#include <cstddef>\n\n"
"extern const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
"extern const std::size_t ${NAME}Length = ${length};\n")
