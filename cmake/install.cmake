# `cmake --install` lays the game out as a desktop program: the programs in bin/, the content that they read in
# share/glimmock/content/, and a launcher entry with its icon where desktops look for them.
include(GNUInstallDirs)

install(TARGETS glimmock glimmock-server glimmock-referee RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What we write by hand first, then what the build makes, which wins where both have a file (as at run time).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmock/content)
install(DIRECTORY ${PROJECT_BINARY_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmock/content
        PATTERN "*.stamp" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/glimmock.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/glimmock.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
