# What `cmake --install` and the Debian package put where, and how CPack builds the package.
# Included from the top-level list, after every target exists.
include(GNUInstallDirs)
# Installing and packaging take the programs as built; scripts/package builds them first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(VID_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vidarera)
install(TARGETS vidarera vidarera-stock RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry carries the AppStream id, so that software centres pair the two.
set(VID_APP_ID id.co.vidarera.vidarera)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VID_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VID_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vidarera.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vidarera.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/Config.ini.sample
        DESTINATION ${VID_DOC_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${VID_DOC_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vidarera.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vidarera)

# Debian policy wants the changelog and manual pages compressed with gzip -9n (no name or
# time stamp, so that the same source gives the same package). Compressed when configuring;
# a changed source file configures again.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(VID_COMPRESSED_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${VID_COMPRESSED_DIR})
function(vid_gzip source compressed)
    execute_process(COMMAND ${GZIP_PROGRAM} -9n -c ${source}
                    OUTPUT_FILE ${VID_COMPRESSED_DIR}/${compressed} COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
# A version without a Debian revision makes this a native package, whose changelog policy
# names changelog.gz rather than changelog.Debian.gz.
vid_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog changelog.gz)
install(FILES ${VID_COMPRESSED_DIR}/changelog.gz DESTINATION ${VID_DOC_DIR})
foreach(page vidarera vidarera-stock)
    vid_gzip(${CMAKE_CURRENT_LIST_DIR}/man/${page}.1 ${page}.1.gz)
    install(FILES ${VID_COMPRESSED_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/panduan.md DESTINATION ${VID_DOC_DIR} OPTIONAL)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/img DESTINATION ${VID_DOC_DIR} OPTIONAL
        FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vidarera)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vid Arera")
set(CPACK_PACKAGE_CONTACT "Tim Vid Arera <vidarera@vidarera.co.id>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vidarera.co.id/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cek stok dan laporan untuk KRT, SOKA dan KW")
# One line each in the control file, none longer than 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Program desktop untuk staf: cek stok di database Firebird ketiga\n"
       "perusahaan, cetak dan ekspor stok, item to buy, laporan penjualan dan\n"
       "piutang, user online dan profil user. Termasuk vidarera-stock, cek stok\n"
       "dari baris perintah.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from what the programs actually link (dpkg-shlibdeps); the report
# and grid fonts are read at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-extra")
# A user without raw-socket rights reaches the LAN server's echo through the system's ping;
# without it the program goes straight to the head office. An https update host is verified
# against the system's certificates (Qt's TLS backend comes with libqt6network6).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "iputils-ping, ca-certificates")
include(CPack)
