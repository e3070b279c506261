# Builds a hardware applet image from a design description (the format of
# platform/bitrun/README.md): "ORCAHAP 1 <payload length> <sha256>\n", the
# description, then blanks up to the description's image-size.
# Usage: cmake -DDESIGN=<file.design> -DOUTPUT=<file.hap> -P make_hap.cmake
file(READ "${DESIGN}" payload)
string(LENGTH "${payload}" payloadLength)
string(SHA256 checksum "${payload}")
set(header "ORCAHAP 1 ${payloadLength} ${checksum}\n")
string(LENGTH "${header}" headerLength)
set(padding "")
if(payload MATCHES "(^|\n)image-size ([0-9]+)")
  math(EXPR padLength "${CMAKE_MATCH_2} - ${headerLength} - ${payloadLength}")
  if(padLength LESS 0)
    message(FATAL_ERROR "${DESIGN}: image-size ${CMAKE_MATCH_2} is smaller than the image")
  endif()
  string(REPEAT " " ${padLength} padding)
endif()
file(WRITE "${OUTPUT}.tmp" "${header}${payload}${padding}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
