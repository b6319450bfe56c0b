# DesktopEntry.cmake: run by `cmake --install`, when the prefix is known (it may
# be given only then, with --prefix): writes the desktop entry with the
# installed executable's absolute path, so the entry starts it whether or not
# the prefix's bin folder is on PATH, and installs it.
#   in: BREWTICK_DESKTOP_TEMPLATE, BREWTICK_DESKTOP_OUT, BREWTICK_BINDIR, BREWTICK_DATADIR
set(bindir "${BREWTICK_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(exec "${bindir}/brewtick")
# The desktop entry's Exec rules: a path with a reserved character is quoted,
# with ", `, $ and \ escaped inside the quotes, and % is always doubled; the
# value's own escaping then doubles each backslash again.
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" BREWTICK_DESKTOP_EXEC "${exec}")
configure_file("${BREWTICK_DESKTOP_TEMPLATE}" "${BREWTICK_DESKTOP_OUT}" @ONLY)
set(datadir "${BREWTICK_DATADIR}")
if(NOT IS_ABSOLUTE "${datadir}")
  set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
endif()
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${BREWTICK_DESKTOP_OUT}")
