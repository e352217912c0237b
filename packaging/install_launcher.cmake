# Runs when the program is installed (cmake --install, cpack): writes the
# desktop entry with the full path of the launcher under the prefix being
# installed to, which may be ~/.local as well as /usr, so that the menu finds
# the launcher without PATH. KV_SOURCE_DIR, KV_BINARY_DIR, KV_BINDIR and
# KV_DATADIR come from the install(CODE) before this script.
if(IS_ABSOLUTE "${KV_BINDIR}")
  set(launcher "${KV_BINDIR}/kalvor2-launch")
else()
  set(launcher "${CMAKE_INSTALL_PREFIX}/${KV_BINDIR}/kalvor2-launch")
endif()
if(IS_ABSOLUTE "${KV_DATADIR}")
  set(applications "${KV_DATADIR}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${KV_DATADIR}/applications")
endif()

# Exec takes the path as one quoted argument (a home folder may hold blanks):
# inside the quotes ", `, $ and \ take a backslash; then the key file's own
# escapes double every backslash, and % is written %%.
set(quoted "${launcher}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
set(KV_LAUNCHER_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" KV_LAUNCHER_EXEC "${KV_LAUNCHER_EXEC}")
string(REPLACE "%" "%%" KV_LAUNCHER_EXEC "${KV_LAUNCHER_EXEC}")
# TryExec is a plain string: only the key file's escapes.
string(REPLACE "\\" "\\\\" KV_LAUNCHER_TRYEXEC "${launcher}")

configure_file("${KV_SOURCE_DIR}/packaging/kalvor2.desktop.in"
               "${KV_BINARY_DIR}/packaging/kalvor2.desktop" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE
     FILES "${KV_BINARY_DIR}/packaging/kalvor2.desktop")
