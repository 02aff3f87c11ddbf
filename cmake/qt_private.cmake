# Qt's private document API, behind one switch. The engine reaches into Qt's private text classes
# for bulk insertion and list bookkeeping (richedit/direct_insertion.*, richedit/engine_document.*).
# Private classes change without notice from one Qt release to the next, so that code is built only
# against a Qt it was tested with; with SCRIVLET_QT_PRIVATE off the engine uses public Qt only and
# gives the same documents.
#
# Gives SCRIVLET_QT_PRIVATE_LIBS (what a target holding the private code links) and
# SCRIVLET_QT_PRIVATE_DEFINITION (SCRIVLET_QT_PRIVATE=1 or 0, for that target's sources).

# Exact versions: a private class may change its layout in a patch release.
set(SCRIVLET_QT_PRIVATE_TESTED_VERSIONS 6.4.2)

include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

set(_scrivlet_qt_private_why "")
if(NOT Qt6_VERSION IN_LIST SCRIVLET_QT_PRIVATE_TESTED_VERSIONS)
  set(_scrivlet_qt_private_why
      "Qt ${Qt6_VERSION} is not a version the private code was tested against (${SCRIVLET_QT_PRIVATE_TESTED_VERSIONS})")
else()
  # From Qt 6.10 on the private modules are packages of their own; before, Gui defines the target.
  find_package(Qt6 QUIET OPTIONAL_COMPONENTS GuiPrivate)
  if(NOT TARGET Qt6::GuiPrivate)
    set(_scrivlet_qt_private_why "Qt6::GuiPrivate was not found")
  else()
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_LIBRARIES Qt6::GuiPrivate)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles([[
#include <private/qtextdocument_p.h>
#include <private/qtextobject_p.h>
int main() { return 0; }
]] SCRIVLET_QT_PRIVATE_HEADERS_FOUND)
    cmake_pop_check_state()
    if(NOT SCRIVLET_QT_PRIVATE_HEADERS_FOUND)
      set(_scrivlet_qt_private_why
          "Qt's private headers were not found (the package qt6-base-private-dev of exactly Qt ${Qt6_VERSION})")
    endif()
  endif()
endif()

if(_scrivlet_qt_private_why STREQUAL "")
  set(_scrivlet_qt_private_default ON)
else()
  set(_scrivlet_qt_private_default OFF)
endif()
option(SCRIVLET_QT_PRIVATE "Let the engine use Qt's private document API (tested Qt versions only)"
       ${_scrivlet_qt_private_default})

if(SCRIVLET_QT_PRIVATE AND NOT _scrivlet_qt_private_why STREQUAL "")
  message(FATAL_ERROR "SCRIVLET_QT_PRIVATE is on, but ${_scrivlet_qt_private_why}. "
                      "Configure with -DSCRIVLET_QT_PRIVATE=OFF to build on public Qt only.")
endif()

if(SCRIVLET_QT_PRIVATE)
  message(STATUS "Qt's private document API: used (Qt ${Qt6_VERSION})")
  set(SCRIVLET_QT_PRIVATE_LIBS Qt6::GuiPrivate)
  set(SCRIVLET_QT_PRIVATE_DEFINITION SCRIVLET_QT_PRIVATE=1)
else()
  if(_scrivlet_qt_private_why STREQUAL "")
    message(STATUS "Qt's private document API: not used (switched off); the engine uses public Qt only")
  else()
    message(STATUS "Qt's private document API: not used, as ${_scrivlet_qt_private_why}; "
                   "the engine uses public Qt only")
  endif()
  set(SCRIVLET_QT_PRIVATE_LIBS "")
  set(SCRIVLET_QT_PRIVATE_DEFINITION SCRIVLET_QT_PRIVATE=0)
endif()
