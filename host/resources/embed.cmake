# Writes OUTPUT, a header of one byte array per picture file: a file pictures/<stem>.bmp becomes
# `inline constexpr unsigned char <stem>[]` in namespace hostpictures. Run as cmake -P with -DOUTPUT=...
# and -DPICTURES=<file;file;...>.
set(text "// Made by the build from the picture files; not to be edited.\n#pragma once\n\nnamespace hostpictures {\n")
foreach(picture IN LISTS PICTURES)
  get_filename_component(stem ${picture} NAME_WE)
  file(READ ${picture} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n  " bytes "${bytes}")
  string(APPEND text "\ninline constexpr unsigned char ${stem}[] = {\n  ${bytes}\n};\n")
endforeach()
string(APPEND text "\n}  // namespace hostpictures\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
