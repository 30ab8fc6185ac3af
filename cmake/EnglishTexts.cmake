# The English template of the texts (content/locale/crafter.pot) compiled into the game's
# model, so that every text reads in English even where a content folder has no locale folder
# (a designer's folder of sheets, a test's fixture). The catalogues of the other languages are
# read from the content folder as the game starts. Editing the template configures again.
set(CRAFTER_ENGLISH_TEMPLATE_FILE "${CMAKE_SOURCE_DIR}/content/locale/crafter.pot")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CRAFTER_ENGLISH_TEMPLATE_FILE}")
file(READ "${CRAFTER_ENGLISH_TEMPLATE_FILE}" CRAFTER_ENGLISH_TEMPLATE)
configure_file(src/game/support/EnglishTemplate.cpp.in ${CMAKE_BINARY_DIR}/generated/game/EnglishTemplate.cpp @ONLY)
target_sources(crafter_model PRIVATE ${CMAKE_BINARY_DIR}/generated/game/EnglishTemplate.cpp)
