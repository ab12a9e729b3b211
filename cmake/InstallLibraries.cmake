# What `cmake --install` puts where for the libraries (GNU layout), with or
# without the program:
#   include/fft-kep/engine/*.h, include/fft-kep/toolkit/FFT_KEP.h
#                              the public headers (engine/detail/ stays inside)
#   lib/libfft-kep-engine.a, lib/libfft-kep-toolkit.a
#   lib/cmake/FFTs/            the CMake package: find_package(FFTs CONFIG)
#                              gives FFTs::engine and FFTs::toolkit
#   lib/pkgconfig/fft-kep-engine.pc, fft-kep-toolkit.pc
# The pkg-config files name the prefix installed to, so they are written at
# install time, like the program's desktop entry.
include(CMakePackageConfigHelpers)

set(FFT_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/FFTs)

install(TARGETS fft_engine fft_toolkit EXPORT FFTsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The headers directly under engine/ are the engine's public interface.
file(GLOB _fft_engine_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.h)
install(FILES ${_fft_engine_headers}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${FFT_INCLUDE_SUBDIR}/engine)
install(FILES ${PROJECT_SOURCE_DIR}/toolkit/FFT_KEP.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${FFT_INCLUDE_SUBDIR}/toolkit)

install(EXPORT FFTsTargets NAMESPACE FFTs:: FILE FFTsTargets.cmake DESTINATION ${FFT_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/FFTsConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/FFTsConfig.cmake
  INSTALL_DESTINATION ${FFT_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/FFTsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/FFTsConfig.cmake ${CMAKE_BINARY_DIR}/install/FFTsConfigVersion.cmake
  DESTINATION ${FFT_PACKAGE_DIR})

set(_fft_pc_built ${CMAKE_BINARY_DIR}/install/pkgconfig)
install(CODE "
  # Relative to \${prefix} unless the folder was given as an absolute path.
  function(_fft_pc_dir dir out)
    if(IS_ABSOLUTE \"\${dir}\")
      set(\${out} \"\${dir}\" PARENT_SCOPE)
    else()
      set(\${out} \"\\\${prefix}/\${dir}\" PARENT_SCOPE)
    endif()
  endfunction()
  set(FFT_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  _fft_pc_dir(\"${CMAKE_INSTALL_LIBDIR}\" FFT_PC_LIBDIR)
  _fft_pc_dir(\"${CMAKE_INSTALL_INCLUDEDIR}/${FFT_INCLUDE_SUBDIR}\" FFT_PC_INCLUDEDIR)
  set(FFT_PC_VERSION \"${PROJECT_VERSION}\")
  foreach(_fft_unit engine toolkit)
    configure_file(\"${PROJECT_SOURCE_DIR}/cmake/fft-kep-\${_fft_unit}.pc.in\"
      \"${_fft_pc_built}/fft-kep-\${_fft_unit}.pc\" @ONLY)
  endforeach()
")
install(FILES ${_fft_pc_built}/fft-kep-engine.pc ${_fft_pc_built}/fft-kep-toolkit.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
