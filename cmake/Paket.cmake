# The Debian package (cpack -G DEB in the build folder): the installed tree of app/ under
# /usr, its shared-library dependencies found by dpkg-shlibdeps, and the run-time parts
# that nothing links (Qt's SQL drivers, platform and image plug-ins, the browser engine's
# process) declared by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolvetra)
set(CPACK_PACKAGE_VENDOR "Dunel Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Harita bazlı rapor sistemi")
set(CPACK_PACKAGE_DESCRIPTION "Noktalar, bölgeler ve yol planları etkileşimli bir haritada, \
yerel bir SQLite dosyasında tutulur; bağlı raporlar dış veritabanlarından açılır.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the program: the database is made on the target machine by the postinst.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Kolvetra;program;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dunel Software <destek@dunel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6webenginecore6-bin, qt6-qpa-plugins, libqt6svg6, qt6-image-formats-plugins, \
libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-mysql, libqt6sql6-ibase, libqt6sql6-odbc, \
fonts-dejavu-core | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsqliteodbc, tdsodbc, odbc-mdbtools")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/app/kurulum/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
