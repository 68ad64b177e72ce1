# cmake -DBUILD_DIR=... -DSCRATCH=... -P check_install.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(ENV{DESTDIR} ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(root ${SCRATCH}/usr)
foreach(path
    lib/quillery/quillery
    lib/quillery/quillery-export
    lib/quillery/Setup/Tune.ini
    lib/quillery/Languages/English.lng
    lib/quillery/Languages/German.lng
    lib/quillery/Languages/English.qhp
    lib/quillery/Languages/English.rtf
    lib/quillery/Images/Logo.jpg
    lib/quillery/Images/Books/book.jpg
    lib/quillery/Skins/BlueMorph.skn
    lib/quillery/Guide/user-guide.html
    bin/quillery
    share/applications/quillery.desktop
    share/metainfo/io.github.quillery.Quillery.metainfo.xml
    share/icons/hicolor/scalable/apps/quillery.svg
    share/icons/hicolor/16x16/apps/quillery.png
    share/icons/hicolor/256x256/apps/quillery.png)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The installed command, through its link, answers with the version.
execute_process(COMMAND ${root}/bin/quillery --version
                RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^Quillery [0-9]")
  message(FATAL_ERROR "the installed program did not answer: ${result} ${version}")
endif()

foreach(check desktop-file-validate appstreamcli)
  find_program(${check}_tool ${check})
endforeach()
if(desktop-file-validate_tool)
  execute_process(COMMAND ${desktop-file-validate_tool} ${root}/share/applications/quillery.desktop
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate refuses the menu entry")
  endif()
endif()
if(appstreamcli_tool)
  execute_process(COMMAND ${appstreamcli_tool} validate --no-net
                          ${root}/share/metainfo/io.github.quillery.Quillery.metainfo.xml
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli refuses the description")
  endif()
endif()
message(STATUS "installed tree checked in ${SCRATCH}")

# The installed program started from there, offscreen, with a fresh home:
# its log shows the pictures, the language file and the skin found. It is
# ended after a few seconds.
set(home ${SCRATCH}/home)
file(REMOVE_RECURSE ${home})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=${home}/data
          XDG_CONFIG_HOME=${home}/config XDG_CACHE_HOME=${home}/cache ${root}/bin/quillery
  TIMEOUT 5 RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
set(log ${home}/cache/Quillery/quillery.log)
if(NOT EXISTS ${log})
  message(FATAL_ERROR "the installed program wrote no log")
endif()
file(READ ${log} text)
foreach(expected "button pictures found: 32 of 32" "language file:.*English.lng" "skin loaded")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "the installed program's log lacks \"${expected}\":\n${text}")
  endif()
endforeach()
if(NOT EXISTS ${home}/data/Quillery/Libraries/Library1/LibTune.ini)
  message(FATAL_ERROR "the installed program set up no library")
endif()
