# The layers of the code, each a static library: the engine; the game's model; the game's
# view and scene; the app. A layer sees its own folders of src/ and those of the layers it
# links, and nothing above them, so an include that runs up the layers does not compile.
#
# Include paths stay relative to src/ ("game/core/Game.h"): each layer has an include folder
# in the build tree, layers/<target>/, that holds links to just its own folders of src/.

# Makes the include folder of the layer TARGET with a link to each of FOLDERS (paths under
# src/), and takes away links that an earlier configuration made there and FOLDERS no longer
# names, so that a folder moved to another layer is not seen from its old one.
function(crafter_layer_include_folder target)
  set(include_folder "${CMAKE_BINARY_DIR}/layers/${target}")
  set(wanted)
  foreach(folder IN LISTS ARGN)
    list(APPEND wanted "${include_folder}/${folder}")
    get_filename_component(parent "${include_folder}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${include_folder}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${include_folder}/${folder}" SYMBOLIC)
    endif()
  endforeach()
  # LIST_DIRECTORIES with FOLLOW_SYMLINKS off lists the links themselves without entering them.
  file(GLOB_RECURSE present LIST_DIRECTORIES true "${include_folder}/*")
  foreach(entry IN LISTS present)
    if(IS_SYMLINK "${entry}" AND NOT entry IN_LIST wanted)
      # REMOVE on a link removes the link, never what it points to.
      file(REMOVE "${entry}")
    endif()
  endforeach()
  set(CRAFTER_LAYER_INCLUDE_FOLDER "${include_folder}" PARENT_SCOPE)
endfunction()

# crafter_layer(TARGET FOLDERS folder... SOURCES file... [LINKS target...])
# A static library of SOURCES that sees FOLDERS (paths under src/) and, through LINKS, the
# public folders of the layers below it.
function(crafter_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;SOURCES;LINKS")
  crafter_layer_include_folder(${target} ${layer_FOLDERS})
  add_library(${target} STATIC ${layer_SOURCES})
  target_include_directories(${target} PUBLIC "${CRAFTER_LAYER_INCLUDE_FOLDER}")
  target_link_libraries(${target} PUBLIC ${layer_LINKS})
endfunction()

# Fails the configuration when a source file under one of FOLDERS is in none of the lists
# LISTED, so that a new file is never left out of the build without a word. The build looks
# at the folders again each time it runs, so a file added since the last configuration is
# named at once rather than as a missing symbol when linking.
function(crafter_require_listed)
  cmake_parse_arguments(PARSE_ARGV 0 check "" "" "FOLDERS;LISTED")
  set(unlisted)
  foreach(folder IN LISTS check_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS found)
      if(NOT file IN_LIST check_LISTED)
        list(APPEND unlisted "${file}")
      endif()
    endforeach()
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " names)
    message(FATAL_ERROR "These sources are in no list of sources; add each to the Sources.cmake of its folder:\n  ${names}")
  endif()
endfunction()
