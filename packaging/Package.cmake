# The .deb: `cmake --build build --target package` writes build/kelvaro_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kelvaro)
set(CPACK_PACKAGE_CONTACT "Kelvaro maintainers <support@kelvaro.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kelvaro.example/)
# Libraries come from dpkg-shlibdeps; what the program only opens by name is listed here: the
# Chinese faces its windows ask for (Song, Kai, the Noto CJK fallbacks, the Arial-metric face of
# the calendar's numbers) and Qt's own Chinese translations of its dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fonts-arphic-uming, fonts-arphic-ukai, fonts-liberation2, qt6-translations-l10n")
# The synopsis and the long description, in English and in Chinese.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese almanac, lunar calendar and folk divination reference")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Kelvaro is a desktop reference of the Chinese almanac, the lunar calendar,
feng shui and folk divination: a perpetual calendar of 1901-2050 with
festivals, solar terms, zodiac animals and star signs; the daily almanac of
any date; readings of names, QQ, mobile and other numbers and net names;
the bone-weight reading, omens by the hour and the baby-sex chart; and a
library of feng-shui articles. All of its windows and texts are in
Simplified Chinese.

黄历、万年历、风水与民俗测算的桌面参考书：1901—2050 年的万年历，
含节日、二十四节气、生肖与星座；任意一天的黄历；姓名、QQ 号码、
手机号码、任意号码与网名的测算；称骨算命、时辰占卜与生男生女预测表；
以及风水文章库。窗口和文字全部为简体中文。]=])
include(CPack)
