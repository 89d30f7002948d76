# Installing Quarzel as a desktop program, and its Debian package (cpack -G DEB).
#   cmake --install <build> --prefix <p>   gives
#     <p>/lib/quarzel/quarzel, <p>/lib/quarzel/lang/*.lang   (QUARZEL_INSTALL_PROGRAM_DIR)
#     <p>/bin/quarzel -> ../lib/quarzel/quarzel
#     <p>/share/applications/quarzel.desktop
#     <p>/share/icons/hicolor/<n>x<n>/apps/quarzel.png, .../scalable/apps/quarzel.svg
# The program finds lang/ through the link: Qt's applicationDirPath() follows /proc/self/exe.

if(WIN32 OR NOT QUARZEL_WITH_QT)
  return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/resources/quarzel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/quarzel-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quarzel.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/quarzel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The licence as Debian keeps it: share/doc/quarzel/copyright in the machine-readable form, the
# whole of LICENSE as its licence text; the README beside it, which messages send users to.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE quarzel_licence)
string(REGEX REPLACE "\n$" "" quarzel_licence "${quarzel_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" quarzel_licence "${quarzel_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" quarzel_licence "${quarzel_licence}")
string(REGEX REPLACE "\n" "\n " quarzel_licence "${quarzel_licence}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Quarzel\n\n"
  "Files: *\n"
  "Copyright: the Quarzel developers\n"
  "License: GPL-3+\n"
  " Quarzel is free software: you can redistribute it and/or modify it under the terms of\n"
  " the GNU General Public License as published by the Free Software Foundation, either\n"
  " version 3 of the License, or (at your option) any later version. The text of version 3\n"
  " follows.\n .\n ${quarzel_licence}\n")
install(FILES ${CMAKE_BINARY_DIR}/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarzel)

# bin/quarzel: a relative link, so the tree can be moved (and packaged) as a whole.
file(RELATIVE_PATH quarzel_link_target /p/${CMAKE_INSTALL_BINDIR}
     /p/${QUARZEL_INSTALL_PROGRAM_DIR}/quarzel)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(REMOVE \"\${bin}/quarzel\")
  file(CREATE_LINK \"${quarzel_link_target}\" \"\${bin}/quarzel\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/quarzel -> ${quarzel_link_target}\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarzel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarzel developers")
set(CPACK_PACKAGE_CONTACT "Quarzel developers <${QUARZEL_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Map compile front-end for Allied Assault")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quarzel writes the build script for compiling Allied Assault, Spearhead and\n"
  "Breakthrough maps with Q3map.exe and MOHlight.exe, and starts it through Wine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME quarzel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quarzel developers <${QUARZEL_CONTACT_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without "MS Sans Serif" the windows fall back to DejaVu Sans Condensed, which fits the
# designer layout; plain DejaVu Sans is too wide for some captions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-extra)
# The map tools and the game are Windows programs; the program runs without Wine, builds don't.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wine)
set(CPACK_STRIP_FILES ON)
include(CPack)
