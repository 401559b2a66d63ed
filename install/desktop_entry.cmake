# zephrakon_desktop_entry(TEMPLATE OUTPUT): the desktop entry with Exec= naming
# ZEPHRAKON_WINDOW_PROGRAM, quoted as desktop entries quote (inside the quotes '"', '`', '$' and
# '\' take a backslash, and the value's own escaping doubles each backslash; '%' is doubled).
function(zephrakon_desktop_entry template output)
  set(exec "${ZEPHRAKON_WINDOW_PROGRAM}")
  if(exec MATCHES "[\r\n]")
    message(FATAL_ERROR "the desktop entry can't name a program whose path holds a line break: ${exec}")
  endif()
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  foreach(character "\"" "`" "$")
    string(REPLACE "${character}" "\\\\${character}" exec "${exec}")
  endforeach()
  string(REPLACE "%" "%%" exec "${exec}")
  set(ZEPHRAKON_DESKTOP_EXEC "\"${exec}\"")
  configure_file("${template}" "${output}" @ONLY)
endfunction()
