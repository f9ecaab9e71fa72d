# make package: a Debian package of what `cmake --install` installs, under /usr.
set(PLOTVANE_MAINTAINER "Plotvane team <support@plotvane.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plotvane)
set(CPACK_PACKAGE_VENDOR "Plotvane team")
set(CPACK_PACKAGE_CONTACT "${PLOTVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator and function plotter")
# Debian shows the description as it is: lines kept under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Plotvane is a small, fast desktop calculator and function plotter.\n"
  "Type an expression, or build it on the on-screen keypad, and read the result\n"
  "rounded to the number of digits you chose; every value is computed in 80-bit\n"
  "extended precision. Functions of X have free parameters A to K moved by\n"
  "sliders. The interface speaks Ukrainian, Russian and English.\n"
  "\n"
  "The package also holds plotvane-calc, the same calculator for scripts and\n"
  "terminals, and plotvane-plot, which writes the plot window's picture to PNG\n"
  "or SVG without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLOTVANE_MAINTAINER}")
# The packaging's own revision after the program's version (1.0.8-1): a package with one carries
# its change log as changelog.Debian.gz, whose newest entry names this full version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(PLOTVANE_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(PLOTVANE_GUI)
  # Loaded as plugins, so dpkg-shlibdeps cannot see them: the windows need a platform plugin,
  # and the window icon is an SVG drawn by the SVG icon engine.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
  # Qt's own dialogs in Ukrainian and Russian; without it they speak English.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()

include(CPack)
