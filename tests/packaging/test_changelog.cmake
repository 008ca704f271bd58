# SPDX-License-Identifier: GPL-3.0-or-later
# Runs cmake/changelog.cmake on a changelog whose items hold the characters
# CMake lists split or join on (";", "[", "]") and XML's special ones, and
# compares the Debian changelog and the AppStream releases with the files
# expected. Called with -DSOURCE_DIR, -DWORK_DIR and -DPROJECT_VERSION.
include(${SOURCE_DIR}/cmake/changelog.cmake)
set(fixtures ${CMAKE_CURRENT_LIST_DIR}/fixtures)
frasorio_changelog(${fixtures}/CHANGELOG.md ${WORK_DIR}/changelog "A B <a@b.c>")

file(READ ${fixtures}/changelog.expected expected)
file(READ ${WORK_DIR}/changelog written)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "Debian changelog differs:\n${written}\nexpected:\n${expected}")
endif()
file(READ ${fixtures}/releases.expected.xml expected)
if(NOT "${FRASORIO_RELEASES_XML}\n" STREQUAL expected)
  message(FATAL_ERROR "AppStream releases differ:\n${FRASORIO_RELEASES_XML}\nexpected:\n${expected}")
endif()
if(NOT FRASORIO_RELEASE_DATE STREQUAL "2027-01-05")
  message(FATAL_ERROR "release date ${FRASORIO_RELEASE_DATE}, expected 2027-01-05")
endif()
