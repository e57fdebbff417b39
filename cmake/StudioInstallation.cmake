# An installation folder staged in the build tree, laid out as the program
# expects it below its installation folder:
#   bin/                               the settings file (vexa.ini) and the program
#   German/audios/                     spoken prompts and their text twins
#   German/images_with_words/intro.png the intro picture
#   images/portraits/                  the supplied test portrait
#   images/logos/                      the demo shop logo (logo.jpg), the lens
#                                      reflection texture (glass.png) and the
#                                      slow-connection picture
#                                      (slow_transmission.jpg)
#   prints/                            saved try-on pictures
# The prompts, the intro picture and the three pictures of images/logos/ are
# drawn by scripts/make-resources.sh, again whenever the prompt list or the
# script changes or one of the pictures is missing.
set(STUDIO_INSTALLATION_DIR ${PROJECT_BINARY_DIR}/installation CACHE INTERNAL
    "The installation folder staged in the build tree")

set(_studio_resources_stamp ${PROJECT_BINARY_DIR}/installation-resources.stamp)
set(_studio_pictures
    ${STUDIO_INSTALLATION_DIR}/German/images_with_words/intro.png
    ${STUDIO_INSTALLATION_DIR}/images/logos/glass.png
    ${STUDIO_INSTALLATION_DIR}/images/logos/slow_transmission.jpg
    ${STUDIO_INSTALLATION_DIR}/images/logos/logo.jpg)
add_custom_command(
  OUTPUT ${_studio_resources_stamp} ${_studio_pictures}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-resources.sh ${STUDIO_INSTALLATION_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_studio_resources_stamp}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make-resources.sh ${PROJECT_SOURCE_DIR}/resources/prompts/de.tsv
  COMMENT "Staging the prompts and the pictures in ${STUDIO_INSTALLATION_DIR}"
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
  DEPENDS ${_studio_resources_stamp} ${_studio_pictures} ${_studio_portrait}
  VERBATIM)

# studio_stage_program(<target>): copies the program into the staged bin/
# after every build of it.
function(studio_stage_program target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${STUDIO_INSTALLATION_DIR}/bin/
    VERBATIM)
  add_dependencies(${target} studio_installation)
endfunction()
