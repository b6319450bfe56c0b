# BytesAsCpp.cmake: for the scripts that embed a file in a C++ source. Reads INPUT
# and sets `size` (its length in bytes) and `bytes` (its bytes as a C initialiser
# list, "0x..," sixteen to a line).
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
