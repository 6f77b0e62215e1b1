# Run at install time: writes the desktop entry with the launcher's absolute path under the
# prefix being installed, so the entry starts even where that bin directory is not in PATH
# (an install under ~/.local on a fresh account). Given: tunevault_modele_entree, the
# template, tunevault_nom_entree, the file name to install, and tunevault_construction,
# the build directory where the entry is written first.
set(lanceur "${CMAKE_INSTALL_PREFIX}/bin/tunevault-lanceur")
set(tunevault_tryexec "${lanceur}")
# Exec is split on spaces and reads "%" as a field code: a path with other characters than
# these goes quoted, its reserved characters escaped, then the backslashes doubled as every
# value of a desktop entry has them.
if(lanceur MATCHES "[^A-Za-z0-9_/.+-]")
  set(cite "${lanceur}")
  foreach(reserve "\\" "\"" "`" "$")
    string(REPLACE "${reserve}" "\\${reserve}" cite "${cite}")
  endforeach()
  string(REPLACE "%" "%%" cite "${cite}")
  string(REPLACE "\\" "\\\\" cite "${cite}")
  set(tunevault_exec "\"${cite}\"")
  string(REPLACE "\\" "\\\\" tunevault_tryexec "${tunevault_tryexec}")
else()
  set(tunevault_exec "${lanceur}")
endif()
set(entree "${tunevault_construction}/${tunevault_nom_entree}")
configure_file("${tunevault_modele_entree}" "${entree}" @ONLY)
file(INSTALL "${entree}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
