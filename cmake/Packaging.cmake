# Everything an installed game brings besides the program: its content, a desktop entry, the
# icons, the AppStream metadata with a screenshot, the manual page and the bash completion;
# then the install rules. The Debian packages are built from debian/ (scripts/package). The pictures and the manual page are made at build time, the PNG
# icons from the game's own SVG icon and the screenshot by `crafter shot`.

set(CRAFTER_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${CRAFTER_PACKAGING_DIR}")
set(CRAFTER_ICON_SVG "${CRAFTER_CONTENT_DIR}/sprites/ui/app_icon.svg")

configure_file(packaging/crafter.desktop.in "${CRAFTER_PACKAGING_DIR}/${CRAFTER_APP_PACKAGE_ID}.desktop" @ONLY)
configure_file(packaging/crafter.metainfo.xml.in "${CRAFTER_PACKAGING_DIR}/${CRAFTER_APP_PACKAGE_ID}.metainfo.xml" @ONLY)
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

# Manual pages are installed compressed, as Debian wants them; `man` reads either. The page
# carries the build's date, which SOURCE_DATE_EPOCH fixes for a reproducible build. The bash
# completion comes from the same tables.
string(TIMESTAMP CRAFTER_BUILD_DATE "%Y-%m-%d" UTC)
set(CRAFTER_MANUAL "${CRAFTER_PACKAGING_DIR}/crafter.6")
set(CRAFTER_COMPLETION "${CRAFTER_PACKAGING_DIR}/completion/crafter")
add_custom_command(OUTPUT "${CRAFTER_MANUAL}.gz" "${CRAFTER_COMPLETION}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CRAFTER_PACKAGING_DIR}/completion"
  COMMAND ${CRAFTER_RUN_TOOL} $<TARGET_FILE:crafter_manual> "${CRAFTER_MANUAL}" "${CRAFTER_BUILD_DATE}" "${CRAFTER_COMPLETION}"
  COMMAND gzip -9nf "${CRAFTER_MANUAL}"
  DEPENDS crafter_manual
  COMMENT "Writing the manual page crafter.6 and the bash completion" VERBATIM)
list(APPEND CRAFTER_PACKAGING_OUTPUTS "${CRAFTER_MANUAL}.gz" "${CRAFTER_COMPLETION}")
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
install(FILES "${CRAFTER_COMPLETION}" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
# One copyright file for every install, with a stanza for each library compiled in.
install(FILES debian/copyright "${CRAFTER_PACKAGING_DIR}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${CRAFTER_SHARE_SUBDIR}")
