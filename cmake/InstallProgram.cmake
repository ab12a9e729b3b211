# What `cmake --install` puts where for the program (GNU layout; the libraries:
# InstallLibraries.cmake):
#   bin/FFT_Demo_KEP                                   the program
#   share/fft-demo-kep/vobix.bmp                        the test photograph
#   share/applications/FFT_Demo_KEP.desktop             the desktop entry
#   share/icons/hicolor/scalable/apps/fft_demo_kep.svg  its icon
# The program reads vobix.bmp from its working folder, so the installed desktop
# entry starts it in share/fft-demo-kep (Path=) and names the program by its
# full path. Both paths are written at install time, so an install with
# --prefix gets its own paths.
include(GNUInstallDirs)

set(FFT_DATA_SUBDIR fft-demo-kep)

install(TARGETS FFT_Demo_KEP RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/vobix.bmp ${PROJECT_SOURCE_DIR}/docs/vobix.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/${FFT_DATA_SUBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/fft_demo_kep.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(_fft_desktop_source ${PROJECT_SOURCE_DIR}/app/FFT_Demo_KEP.desktop)
set(_fft_desktop_built ${CMAKE_BINARY_DIR}/install/FFT_Demo_KEP.desktop)
install(CODE "
  # Absolute unless the folder was given as an absolute path already.
  function(_fft_full dir out)
    if(IS_ABSOLUTE \"\${dir}\")
      set(\${out} \"\${dir}\" PARENT_SCOPE)
    else()
      set(\${out} \"\${CMAKE_INSTALL_PREFIX}/\${dir}\" PARENT_SCOPE)
    endif()
  endfunction()
  _fft_full(\"${CMAKE_INSTALL_BINDIR}\" _fft_bin)
  _fft_full(\"${CMAKE_INSTALL_DATADIR}\" _fft_data)
  file(READ \"${_fft_desktop_source}\" _fft_entry)
  string(REGEX REPLACE \"\\nExec=FFT_Demo_KEP\" \"\\nExec=\${_fft_bin}/FFT_Demo_KEP\" _fft_entry \"\${_fft_entry}\")
  string(REGEX REPLACE \"\\nTryExec=FFT_Demo_KEP\" \"\\nTryExec=\${_fft_bin}/FFT_Demo_KEP\\nPath=\${_fft_data}/${FFT_DATA_SUBDIR}\" _fft_entry \"\${_fft_entry}\")
  file(WRITE \"${_fft_desktop_built}\" \"\${_fft_entry}\")
")
install(FILES ${_fft_desktop_built} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

if(FFT_BUILD_TESTS)
  # Installs this build into a fresh folder and checks what lands where.
  add_test(NAME install_layout
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install/install_layout.sh
      ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}
      ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR} ${PROJECT_VERSION}
      ${CMAKE_INSTALL_LIBDIR} ${CMAKE_INSTALL_INCLUDEDIR})
  set_tests_properties(install_layout PROPERTIES TIMEOUT 300)
endif()
