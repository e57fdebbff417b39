# An installation folder staged in the build tree, laid out as the program
# expects it below its installation folder:
#   bin/                               the settings file (vexa.ini) and the program
#   German/audios/                     spoken prompts and their text twins
#   German/images_with_words/intro.png the intro picture
#   images/portraits/                  the supplied test portrait
#   images/logos/                      shop logo and textures (none supplied)
#   prints/                            saved try-on pictures
# The prompts and the intro picture are made by scripts/make-resources.sh
# again whenever the prompt list or the script changes.
set(STUDIO_INSTALLATION_DIR ${PROJECT_BINARY_DIR}/installation CACHE INTERNAL
    "The installation folder staged in the build tree")

set(_studio_resources_stamp ${PROJECT_BINARY_DIR}/installation-resources.stamp)
add_custom_command(
  OUTPUT ${_studio_resources_stamp}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-resources.sh ${STUDIO_INSTALLATION_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_studio_resources_stamp}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-resources.sh ${PROJECT_SOURCE_DIR}/resources/prompts/de.tsv
  COMMENT "Staging the prompts and the intro picture in ${STUDIO_INSTALLATION_DIR}"
  VERBATIM)

set(_studio_portrait ${STUDIO_INSTALLATION_DIR}/images/portraits/default_portrait.jpg)
add_custom_command(
  OUTPUT ${_studio_portrait}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/images/portraits/default_portrait.jpg
          ${_studio_portrait}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/images/portraits/default_portrait.jpg
  VERBATIM)

add_custom_target(studio_installation ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STUDIO_INSTALLATION_DIR}/bin
          ${STUDIO_INSTALLATION_DIR}/images/logos ${STUDIO_INSTALLATION_DIR}/prints
  DEPENDS ${_studio_resources_stamp} ${_studio_portrait}
  VERBATIM)

# studio_stage_program(<target>): copies the program into the staged bin/
# after every build of it.
function(studio_stage_program target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${STUDIO_INSTALLATION_DIR}/bin/
    VERBATIM)
  add_dependencies(${target} studio_installation)
endfunction()
