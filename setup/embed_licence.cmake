# cmake -DINPUT=licence.txt -DOUTPUT=licence_bytes.cc -P embed_licence.cmake: the licence's bytes as
# the array that licence_bytes() answers.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "#include \"setup/accepted_licence.h\"\n\nnamespace zephrakon::setup {\n\n"
  "namespace {\n\nconstexpr unsigned char Licence[] = {${bytes}};\n\n}  // namespace\n\n"
  "std::span<const unsigned char> licence_bytes() { return Licence; }\n\n}  // namespace zephrakon::setup\n")
