# The browser build, included by the top CMakeLists.txt when the toolchain is emscripten
# (scripts/build-web). The same engine, game and app sources as the desktop build, with
# SDL2, SDL2_ttf and SDL2_image from web/build-ports, and the store kept in the browser's
# local storage instead of an SQLite file. Two programs come out of it:
#   crafter_page  the game in the page (index.html loads crafter_page.js, .wasm and .data)
#   crafter_node  the crafter command for node, so the balance run can be compared with the
#                 desktop's byte for byte
set(ports "${CRAFTER_WEB_PORTS}")
if(NOT EXISTS "${ports}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in '${ports}': run scripts/build-web")
endif()

add_compile_options(-Wall -Wextra)
# The fonts travel inside the page's data under /fonts; BuildConfig.h names them there.
find_file(CRAFTER_WEB_FONT NAMES NotoSans-Regular.ttf DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(CRAFTER_WEB_BOLD_FONT NAMES NotoSans-Bold.ttf DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CRAFTER_WEB_FONT)
  message(FATAL_ERROR "No font found: run scripts/setup to install fonts-noto-core")
endif()
if(NOT CRAFTER_WEB_BOLD_FONT)
  set(CRAFTER_WEB_BOLD_FONT "${CRAFTER_WEB_FONT}")
endif()
get_filename_component(font_name "${CRAFTER_WEB_FONT}" NAME)
get_filename_component(bold_font_name "${CRAFTER_WEB_BOLD_FONT}" NAME)
set(CRAFTER_FONT_PATH "/fonts/${font_name}")
set(CRAFTER_BOLD_FONT_PATH "/fonts/bold/${bold_font_name}")
set(CRAFTER_CONTENT_DIR "/content")

add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/StandardLibraryGaps.h")
# Exceptions are caught in the routines and the sheet loaders, as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(web_ports INTERFACE)
target_include_directories(web_ports SYSTEM INTERFACE "${ports}/include/SDL2" "${ports}/include" "${CRAFTER_WEB_HEADERS}")
target_link_libraries(web_ports INTERFACE "${ports}/lib/libSDL2_image.a" "${ports}/lib/libSDL2_ttf.a"
  "${ports}/lib/libfreetype.a" "${ports}/lib/libSDL2.a" "${ports}/lib/libnettle.a")

configure_file(src/engine/BuildConfig.h.in ${CMAKE_BINARY_DIR}/generated/engine/BuildConfig.h @ONLY)

# The SQLite store and the data folder have no place in a page: the browser's store takes
# their place, and web/NoDataFolder.cpp refuses a --data-dir. The page's Export and Import
# (nettle's SHA-256 built by web/build-ports) are a download and a file picker; the command
# line's `crafter save`, made for a data folder, is refused (web/NoSaveTransfer.cpp). The page
# plays its sounds through the browser's Web Audio instead of SDL2_mixer (web/WebAudioOutput.cpp).
include(cmake/Layers.cmake)
include(src/engine/Sources.cmake)
include(src/game/Sources.cmake)
include(src/app/Sources.cmake)
set(engine_sources ${CRAFTER_ENGINE_SOURCES})
list(FILTER engine_sources EXCLUDE REGEX "^src/engine/storage/(SqlitePreferenceStore|PlayerStore|BackupSet)\\.cpp$")
# Nor has zlib: the page's pictures are written by its image library instead (PngRenderer).
list(FILTER engine_sources EXCLUDE REGEX "^src/engine/render/PngFile\\.cpp$")
list(FILTER engine_sources EXCLUDE REGEX "^src/engine/audio/(MixerAudioDevice|AudioOutput)\\.cpp$")
crafter_layer(crafter_engine FOLDERS engine SOURCES ${engine_sources} web/BrowserStorage.cpp web/WebAudioOutput.cpp
  LINKS web_ports)
target_include_directories(crafter_engine PUBLIC ${CMAKE_BINARY_DIR}/generated PRIVATE ${CMAKE_SOURCE_DIR})

crafter_layer(crafter_model FOLDERS ${CRAFTER_MODEL_FOLDERS} SOURCES ${CRAFTER_MODEL_SOURCES} LINKS crafter_engine)
include(cmake/EnglishTexts.cmake)
crafter_layer(crafter_view FOLDERS ${CRAFTER_VIEW_FOLDERS} SOURCES ${CRAFTER_VIEW_SOURCES} LINKS crafter_model)

set(app_sources ${CRAFTER_APP_SOURCES})
list(FILTER app_sources EXCLUDE REGEX "^src/app/(DataFolderStore|BackupSchedule|SaveBackups|SaveTransfer|Terminal)\\.cpp$")
crafter_layer(crafter_app FOLDERS app SOURCES ${app_sources} web/NoDataFolder.cpp web/NoSaveTransfer.cpp web/NodeTerminal.cpp
  LINKS crafter_view)

set(common_link -sALLOW_MEMORY_GROWTH=1)

add_executable(crafter_node src/app/main.cpp)
target_link_libraries(crafter_node PRIVATE crafter_app)
target_link_options(crafter_node PRIVATE ${common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The page's content: the sheets and sprites under /content and the two fonts under /fonts,
# where BuildConfig.h (configured with those paths by scripts/build-web) looks for them.
add_executable(crafter_page web/PageMain.cpp)
target_include_directories(crafter_page PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(crafter_page PRIVATE crafter_app)
target_link_options(crafter_page PRIVATE ${common_link} -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lGL
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_malloc,_free"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,lengthBytesUTF8,stringToUTF8"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # What the page never reads stays out of its download: the content's notes for designers.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/README.md"
  "SHELL:--preload-file ${CRAFTER_WEB_FONT}@${CRAFTER_FONT_PATH}"
  "SHELL:--preload-file ${CRAFTER_WEB_BOLD_FONT}@${CRAFTER_BOLD_FONT_PATH}")
