# Fonts of the UI, taken from Debian's font packages at build time (nothing is downloaded or
# committed): copied into ${AIRLANDS_GENERATED_DIR}/fonts, where the game looks first.
#   fonts-dejavu-core   DejaVuSans-Bold.ttf       the text font
#   fonts-fork-awesome  forkawesome-webfont.ttf   the icon font
set(AIRLANDS_GENERATED_DIR ${CMAKE_BINARY_DIR}/content-generated)

set(AIRLANDS_FONT_SOURCES
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf)

set(_airlands_font_outputs)
foreach(_source ${AIRLANDS_FONT_SOURCES})
  get_filename_component(_name ${_source} NAME)
  set(_output ${AIRLANDS_GENERATED_DIR}/fonts/${_name})
  if(EXISTS ${_source})
    add_custom_command(OUTPUT ${_output}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_source} ${_output}
      DEPENDS ${_source}
      COMMENT "Copying the font ${_name}")
    list(APPEND _airlands_font_outputs ${_output})
  else()
    message(WARNING "${_source} is missing (apt-get install fonts-dejavu-core fonts-fork-awesome); "
                    "its text will not be drawn")
  endif()
endforeach()

add_custom_target(airlands_fonts ALL DEPENDS ${_airlands_font_outputs})
