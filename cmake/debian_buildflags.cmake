# SPDX-License-Identifier: GPL-3.0-or-later
# Adds Debian's hardening flags, as dpkg-buildflags gives them with every
# hardening feature on, to every C++ target: -D_FORTIFY_SOURCE=2,
# -fstack-protector-strong, -Wl,-z,relro,-z,now (PIE is the compiler's
# default on Debian). -fcf-protection is added on x86 where dpkg-buildflags
# does not have it yet (dpkg before 1.22).
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(frasorio_dpkg_buildflag variable flag)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${flag}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE value
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

frasorio_dpkg_buildflag(debian_cppflags CPPFLAGS)
frasorio_dpkg_buildflag(debian_cxxflags CXXFLAGS)
frasorio_dpkg_buildflag(debian_ldflags LDFLAGS)
string(APPEND CMAKE_CXX_FLAGS " ${debian_cppflags} ${debian_cxxflags}")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$" AND NOT CMAKE_CXX_FLAGS MATCHES "-fcf-protection")
  string(APPEND CMAKE_CXX_FLAGS " -fcf-protection")
endif()
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_ldflags}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${debian_ldflags}")
