# Every outside library the project links, as imported targets.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Sql Charts PrintSupport Svg Test)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

find_package(PkgConfig REQUIRED)

# Firebird ships neither a .pc file nor a CMake package.
find_path(FIREBIRD_INCLUDE_DIR ibase.h PATH_SUFFIXES firebird REQUIRED)
find_library(FIREBIRD_LIBRARY NAMES fbclient REQUIRED)
add_library(Firebird::fbclient UNKNOWN IMPORTED)
set_target_properties(Firebird::fbclient PROPERTIES
  IMPORTED_LOCATION ${FIREBIRD_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

find_path(GLPK_INCLUDE_DIR glpk.h REQUIRED)
find_library(GLPK_LIBRARY NAMES glpk REQUIRED)
add_library(GLPK::glpk UNKNOWN IMPORTED)
set_target_properties(GLPK::glpk PROPERTIES
  IMPORTED_LOCATION ${GLPK_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${GLPK_INCLUDE_DIR})

pkg_check_modules(COIN REQUIRED IMPORTED_TARGET cbc osi-clp clp cgl coinutils)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
find_package(LibArchive REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(Qt6Keychain REQUIRED)

find_program(GLPSOL_EXECUTABLE glpsol)
find_program(ISQL_EXECUTABLE NAMES isql-fb isql)
find_program(GBAK_EXECUTABLE NAMES gbak)
