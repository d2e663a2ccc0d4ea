# The Debian package, built by `cpack -G DEB` in a build directory (scripts/package.sh).
set(VAMPLET_PACKAGE_MAINTAINER "The Vamplet developers <vamplet@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")
set(VAMPLET_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/data/package)

# The package's changelog and the AppStream release list name the version by hand; a version
# raised in project() without a release entry in both would ship a package that contradicts
# itself.
file(STRINGS ${VAMPLET_PACKAGE_DIR}/changelog changelog_top LIMIT_COUNT 1)
file(READ ${PROJECT_SOURCE_DIR}/data/io.github.vamplet.Vamplet.metainfo.xml metainfo)
if(NOT changelog_top MATCHES "^vamplet \\(${PROJECT_VERSION}\\) " OR
   NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "Version ${PROJECT_VERSION} needs an entry at the top of "
          "data/package/changelog and a <release> in data/io.github.vamplet.Vamplet.metainfo.xml.")
endif()

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
                   COMMAND ${VAMPLET_GZIP} -9n -c ${VAMPLET_PACKAGE_DIR}/changelog >
                           ${CMAKE_BINARY_DIR}/package/changelog.gz
                   DEPENDS ${VAMPLET_PACKAGE_DIR}/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${VAMPLET_PACKAGE_DIR}/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vamplet)
set(CPACK_PACKAGE_VENDOR "The Vamplet developers")
set(CPACK_PACKAGE_CONTACT ${VAMPLET_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chord chart player for arranger keyboards")
# Lines stay under 80 columns, as the Description field wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Vamplet keeps a collection of songs as plain-text chord charts and plays\n"
       "the current chart to an arranger keyboard over MIDI. It sends MIDI Timing\n"
       "Clock framed by Start and Stop, so that the keyboard's accompaniment follows\n"
       "the song's tempo, and at every chord change the chord's notes in the\n"
       "fingering the keyboard's chord recognition expects. It counts in, sounds\n"
       "fill clicks, shows the chord on an on-screen keyboard and repeats a selected\n"
       "range of measures; a built-in synthesizer plays without a keyboard.\n"
       "\n"
       "vamplet-cli prints a chord file's songs as JSON, lists the MIDI ports, plays\n"
       "a song and writes a performance as a Standard MIDI File.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Depends come from the libraries the programs link (Qt 6, RtMidi, FluidSynth, JACK, ALSA,
# libzip for compressed MusicXML), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from the programs (Qt's print support for File > Print); printed pages and
# PDFs also need a font, which the painter asks for by name.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The built-in synthesizer needs a General MIDI sound font; without one it stays silent.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm | sf2-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
