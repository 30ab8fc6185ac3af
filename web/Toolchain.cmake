# The browser build's toolchain: Debian's emscripten, with the libraries that
# web/build-ports made (CRAFTER_WEB_PORTS) and the header-only number libraries (through a
# folder that holds only them, so no desktop header can slip into the build).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CRAFTER_WEB_PORTS "" CACHE PATH "Prefix that web/build-ports installed the browser's libraries into")
set(CRAFTER_WEB_HEADERS "" CACHE PATH "Folder with the fmt and fast_float headers alone")
list(APPEND CMAKE_FIND_ROOT_PATH "${CRAFTER_WEB_PORTS}")
