# Everything an installed game brings besides the program: its content, a desktop entry, the
# icons, the AppStream metadata with a screenshot, the manual page; then the install rules
# and the Debian package. The pictures and the manual page are made at build time, the PNG
# icons from the game's own SVG icon and the screenshot by `crafter shot`.

set(CRAFTER_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${CRAFTER_PACKAGING_DIR}")
set(CRAFTER_ICON_SVG "${CRAFTER_CONTENT_DIR}/sprites/ui/app_icon.svg")
string(SUBSTRING "${CRAFTER_RELEASE_DATE}" 0 4 CRAFTER_RELEASE_YEAR)

configure_file(packaging/crafter.desktop.in "${CRAFTER_PACKAGING_DIR}/${CRAFTER_APP_PACKAGE_ID}.desktop" @ONLY)
configure_file(packaging/crafter.metainfo.xml.in "${CRAFTER_PACKAGING_DIR}/${CRAFTER_APP_PACKAGE_ID}.metainfo.xml" @ONLY)
configure_file(packaging/copyright.in "${CRAFTER_PACKAGING_DIR}/copyright" @ONLY)
# Debian's changelog wants the release date with its weekday, which `date` knows.
execute_process(COMMAND date -u -R -d "${CRAFTER_RELEASE_DATE} 12:00" OUTPUT_VARIABLE CRAFTER_RELEASE_DATE_RFC2822
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/changelog.in "${CRAFTER_PACKAGING_DIR}/changelog" @ONLY)

add_executable(crafter_icon tools/icon/RenderIcon.cpp)
target_link_libraries(crafter_icon PRIVATE PkgConfig::SDL2)
add_executable(crafter_manual tools/manual/WriteManualPage.cpp)
target_link_libraries(crafter_manual PRIVATE crafter_app)

# The build-time programs run under the sanitizers too in a sanitized build; the libraries
# under SDL keep allocations for the life of a process, which are not findings of ours.
set(CRAFTER_RUN_TOOL "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0)

set(CRAFTER_ICON_SIZES 48 128 256)
set(CRAFTER_PACKAGING_OUTPUTS)
foreach(size ${CRAFTER_ICON_SIZES})
  set(png "${CRAFTER_PACKAGING_DIR}/icon-${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CRAFTER_RUN_TOOL} $<TARGET_FILE:crafter_icon> "${CRAFTER_ICON_SVG}" ${size} "${png}"
    DEPENDS crafter_icon "${CRAFTER_ICON_SVG}"
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND CRAFTER_PACKAGING_OUTPUTS "${png}")
endforeach()

# Manual pages are installed compressed, as Debian wants them; `man` reads either.
set(CRAFTER_MANUAL "${CRAFTER_PACKAGING_DIR}/crafter.6")
add_custom_command(OUTPUT "${CRAFTER_MANUAL}.gz"
  COMMAND ${CRAFTER_RUN_TOOL} $<TARGET_FILE:crafter_manual> "${CRAFTER_MANUAL}"
  COMMAND gzip -9nf "${CRAFTER_MANUAL}"
  DEPENDS crafter_manual
  COMMENT "Writing the manual page crafter.6" VERBATIM)
list(APPEND CRAFTER_PACKAGING_OUTPUTS "${CRAFTER_MANUAL}.gz")
add_custom_command(OUTPUT "${CRAFTER_PACKAGING_DIR}/changelog.gz"
  COMMAND gzip -9nkf "${CRAFTER_PACKAGING_DIR}/changelog"
  DEPENDS "${CRAFTER_PACKAGING_DIR}/changelog" VERBATIM)
list(APPEND CRAFTER_PACKAGING_OUTPUTS "${CRAFTER_PACKAGING_DIR}/changelog.gz")

file(GLOB_RECURSE CRAFTER_CONTENT_FILES CONFIGURE_DEPENDS "${CRAFTER_CONTENT_DIR}/*")
set(CRAFTER_SCREENSHOT "${CRAFTER_PACKAGING_DIR}/screenshot.png")
add_custom_command(OUTPUT "${CRAFTER_SCREENSHOT}"
  COMMAND ${CRAFTER_RUN_TOOL} $<TARGET_FILE:crafter> shot --frames 90 --out "${CRAFTER_SCREENSHOT}"
  DEPENDS crafter ${CRAFTER_CONTENT_FILES}
  COMMENT "Taking the screenshot of the store listing" VERBATIM)
list(APPEND CRAFTER_PACKAGING_OUTPUTS "${CRAFTER_SCREENSHOT}")

add_custom_target(crafter_packaging ALL DEPENDS ${CRAFTER_PACKAGING_OUTPUTS})

set(CRAFTER_SHARE "${CMAKE_INSTALL_DATADIR}/${CRAFTER_SHARE_SUBDIR}")
# A system-wide install under /usr follows Debian's layout for games, with the program in
# /usr/games (on every user's PATH there); any other prefix gets it in bin. Both lie one
# folder below the prefix, so the content is found the same way from either.
install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
  set(CRAFTER_PROGRAM_DIR games)
else()
  set(CRAFTER_PROGRAM_DIR \"${CMAKE_INSTALL_BINDIR}\")
endif()")
install(TARGETS crafter RUNTIME DESTINATION "\${CRAFTER_PROGRAM_DIR}")
# The whole content folder, so that a new kind of content ships without a change here; the
# designers' notes stay behind.
install(DIRECTORY "${CRAFTER_CONTENT_DIR}/" DESTINATION "${CRAFTER_SHARE}" PATTERN README.md EXCLUDE)
install(FILES "${CRAFTER_SCREENSHOT}" DESTINATION "${CRAFTER_SHARE}/screenshots" RENAME main.png)
install(FILES "${CRAFTER_PACKAGING_DIR}/${CRAFTER_APP_PACKAGE_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CRAFTER_PACKAGING_DIR}/${CRAFTER_APP_PACKAGE_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CRAFTER_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
  RENAME "${CRAFTER_APP_PACKAGE_ID}.svg")
foreach(size ${CRAFTER_ICON_SIZES})
  install(FILES "${CRAFTER_PACKAGING_DIR}/icon-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${CRAFTER_APP_PACKAGE_ID}.png")
endforeach()
install(FILES "${CRAFTER_MANUAL}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CRAFTER_PACKAGING_DIR}/copyright" "${CRAFTER_PACKAGING_DIR}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${CRAFTER_SHARE_SUBDIR}")

# The Debian package: `cpack -G DEB` in the build folder, or scripts/package.
set(CPACK_PACKAGE_NAME "${CRAFTER_SHARE_SUBDIR}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${CRAFTER_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${CRAFTER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle crafting game")
set(CPACK_PACKAGE_DESCRIPTION
  "Own crafters that turn resources into other resources in timed cycles:\nwood into sticks, sticks into planks, ore into metal. Upgrade them, hire\nmanagers that run them for you, sell what they make and open new tabs of\ncrafters; come back later to find what they made while you were away.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CRAFTER_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CRAFTER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The fonts are read from their Debian package at run time, which the libraries' list cannot know.
if(CRAFTER_FONT_PATH MATCHES "/noto/")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
include(CPack)
