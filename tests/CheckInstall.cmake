# Installs the build into a fresh prefix, as `make install` and the package do, and checks what a
# user gets there: exactly the expected files, a calculator that runs from the installed tree,
# programs that tell their version, manual pages that cover their options and name each other,
# the licence and change log where Debian looks, and desktop files that point at each other.
# Then `make uninstall`'s removal must leave no file of ours behind, from a plain and from a
# staged install.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DGUI=ON|OFF -DVERSION=... -DDEBIAN_VERSION=...
#     -DAPP_ID=... -DSOURCE_DIR=... -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR PREFIX GUI VERSION DEBIAN_VERSION APP_ID SOURCE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckInstall.cmake needs -D${var}=...")
  endif()
endforeach()

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# A DESTDIR from the caller's shell would send the files elsewhere.
unset(ENV{DESTDIR})
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}):\n${out}")
endif()

set(expected bin/plotvane-calc share/man/man1/plotvane-calc.1.gz
  share/doc/plotvane/copyright share/doc/plotvane/changelog.Debian.gz)
if(GUI)
  list(APPEND expected
    bin/plotvane
    bin/plotvane-plot
    share/man/man1/plotvane.1.gz
    share/man/man1/plotvane-plot.1.gz
    share/applications/${APP_ID}.desktop
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/metainfo/${APP_ID}.metainfo.xml
    share/mime/packages/${APP_ID}.xml)
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
# The prefix's MIME database, built by the install where the tool is: it knows the plot files.
find_program(update_mime update-mime-database)
if(GUI AND update_mime)
  if(NOT EXISTS "${PREFIX}/share/mime/mime.cache"
     OR NOT EXISTS "${PREFIX}/share/mime/application/x-plotvane.xml")
    fail("cmake --install did not build the prefix's MIME database with the plot files' type")
  endif()
  list(FILTER installed EXCLUDE REGEX "^share/mime/" )
  list(APPEND installed share/mime/packages/${APP_ID}.xml)
endif()
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  fail("installed files differ from the expected ones\n  installed: ${installed}\n"
       "  expected:  ${expected}")
endif()

# The installed calculator, away from the build tree.
execute_process(COMMAND "${PREFIX}/bin/plotvane-calc" "2*3" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "6\n" OR NOT err STREQUAL "")
  fail("installed plotvane-calc '2*3': status ${rc}, output '${out}', errors '${err}'")
endif()

# Every installed program says "NAME VERSION" to --version, without a display.
set(programs plotvane-calc)
if(GUI)
  list(APPEND programs plotvane plotvane-plot)
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                    "${PREFIX}/bin/${program}" --version
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n" OR NOT err STREQUAL "")
    fail("${program} --version: status ${rc}, output '${out}', errors '${err}'")
  endif()
endforeach()

# The licence in Debian's machine-readable form, and a change log whose newest entry is the
# package's version, gzipped without a name or time.
file(READ "${PREFIX}/share/doc/plotvane/copyright" copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
   OR NOT copyright MATCHES "\nLicense: Expat\n")
  fail("share/doc/plotvane/copyright is not the machine-readable licence")
endif()
execute_process(COMMAND gzip -dc "${PREFIX}/share/doc/plotvane/changelog.Debian.gz"
                RESULT_VARIABLE rc OUTPUT_VARIABLE changelog)
string(REPLACE "." "\\." version_pattern "${DEBIAN_VERSION}")
if(NOT rc EQUAL 0 OR NOT changelog MATCHES "^plotvane \\(${version_pattern}\\) ")
  fail("changelog.Debian.gz does not start with version ${DEBIAN_VERSION}:\n${changelog}")
endif()
file(READ "${PREFIX}/share/doc/plotvane/changelog.Debian.gz" gz_header LIMIT 8 HEX)
if(NOT gz_header STREQUAL "1f8b080000000000") # deflate, no name, no time
  fail("changelog.Debian.gz carries a name or a time (${gz_header}): not gzip -n")
endif()

# Manual pages: real gzip files, of this version, and each program's page names every option
# its --help lists (written with roff's "\-" for a hyphen).
foreach(page IN ITEMS plotvane-calc plotvane plotvane-plot)
  if(NOT page STREQUAL "plotvane-calc" AND NOT GUI)
    continue()
  endif()
  execute_process(COMMAND gzip -dc "${PREFIX}/share/man/man1/${page}.1.gz"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE man_${page})
  string(TOUPPER "${page}" title)
  if(NOT rc EQUAL 0 OR NOT man_${page} MATCHES "\n\\.TH ${title} 1 [^\n]*\"Plotvane ${VERSION}\"")
    fail("${page}.1.gz is not a gzipped manual page of version ${VERSION}")
  endif()
endforeach()
# Every option a program's --help lists is in its manual page.
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                    "${PREFIX}/bin/${program}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
  string(REGEX MATCHALL "\n  -[-a-z]*(, --[a-z]+)?" option_lines "${help}")
  set(options "")
  foreach(line IN LISTS option_lines)
    string(REGEX MATCHALL "--?[a-z]*" found "${line}")
    list(APPEND options ${found})
  endforeach()
  if(NOT rc EQUAL 0 OR NOT options)
    fail("${program} --help lists no options:\n${help}")
  endif()
  foreach(option IN LISTS options)
    string(REPLACE "-" "\\-" roff "${option}")
    string(FIND "${man_${program}}" "${roff}" at)
    if(at EQUAL -1)
      fail("the ${program} manual page does not mention ${option}")
    endif()
  endforeach()
endforeach()

# Each page's SEE ALSO names the other installed pages.
foreach(page IN LISTS programs)
  string(REGEX REPLACE ".*\n\\.SH SEE ALSO\n" "" see_also "${man_${page}}")
  string(REGEX REPLACE "\n\\.SH .*" "" see_also "${see_also}")
  string(REPLACE "\\-" "-" see_also "${see_also}")
  foreach(other IN LISTS programs)
    if(NOT other STREQUAL page AND NOT see_also MATCHES "\\.BR ${other} \\(1\\)")
      fail("the SEE ALSO of ${page}(1) does not name ${other}(1):\n${see_also}")
    endif()
  endforeach()
endforeach()

if(GUI)
  # The window's manual page covers the plot window's keys, the languages and the parameters.
  foreach(word IN ITEMS Home Ctrl+C Ctrl+S Escape Ukrainian Russian English "PARAMETERS PANEL")
    string(FIND "${man_plotvane}" "${word}" at)
    if(at EQUAL -1)
      fail("the plotvane manual page does not mention ${word}")
    endif()
  endforeach()

  # The desktop entry starts an installed program and names the installed icon; the metainfo
  # launches that entry and describes this version.
  file(STRINGS "${PREFIX}/share/applications/${APP_ID}.desktop" exec REGEX "^Exec=")
  file(STRINGS "${PREFIX}/share/applications/${APP_ID}.desktop" icon REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
  if(NOT EXISTS "${PREFIX}/bin/${exec}")
    fail("the desktop entry starts '${exec}', which is not installed")
  endif()
  if(NOT icon STREQUAL "Icon=${APP_ID}")
    fail("the desktop entry names '${icon}', not the installed icon ${APP_ID}")
  endif()
  file(READ "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml" metainfo)
  if(NOT metainfo MATCHES "<id>${APP_ID}</id>"
     OR NOT metainfo MATCHES "<launchable type=\"desktop-id\">${APP_ID}\\.desktop</launchable>")
    fail("the metainfo does not name ${APP_ID} and its desktop entry")
  endif()
  string(REGEX MATCH "<release version=\"([^\"]+)\"" release "${metainfo}")
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("the metainfo's newest release is '${CMAKE_MATCH_1}', the project's version ${VERSION}")
  endif()

  # The software centre finds every installed program by the metainfo's binaries.
  file(GLOB installed_programs RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
  foreach(program IN LISTS installed_programs)
    if(NOT metainfo MATCHES "<binary>${program}</binary>")
      fail("the metainfo does not list ${program} among the binaries it provides")
    endif()
  endforeach()
endif()

# make uninstall: the files recorded after each install are removed, and nothing else. `root` is
# the tree the install wrote into, `doc` our folder in it, `others` files that are not ours and
# must stay.
function(check_uninstall destdir root doc others)
  set(list "${root}.installed")
  file(REMOVE "${list}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${destdir}"
                    "${CMAKE_COMMAND}" -DRECORD=${list} -DMANIFEST=${BUILD_DIR}/install_manifest.txt
                    -P "${SOURCE_DIR}/cmake/InstalledFiles.cmake"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("recording the installed files failed:\n${out}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DREMOVE=${list}
                    -P "${SOURCE_DIR}/cmake/InstalledFiles.cmake"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(GLOB_RECURSE left LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  if(NOT rc EQUAL 0 OR NOT "${left}" STREQUAL "${others}" OR EXISTS "${list}" OR EXISTS "${doc}")
    fail("uninstall from ${root} (status ${rc}) left: ${left}; expected: ${others}\n${out}")
  endif()
endfunction()

# The install checked above, with another program's page beside ours.
file(WRITE "${PREFIX}/share/man/man1/other.1" "")
check_uninstall("" "${PREFIX}" "${PREFIX}/share/doc/plotvane" "share/man/man1/other.1")
# A staged install, as a packager makes: DESTDIR in front of every path.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${PREFIX}"
                  "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  fail("staged cmake --install failed (${rc}):\n${out}")
endif()
# It leaves the database to the system's own update: no cache in a staged tree.
if(EXISTS "${PREFIX}/usr/share/mime/mime.cache")
  fail("a staged install (DESTDIR) built a MIME database cache")
endif()
check_uninstall("${PREFIX}" "${PREFIX}" "${PREFIX}/usr/share/doc/plotvane" "")
