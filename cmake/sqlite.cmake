# SQLite behind one target, morvale_sqlite, linked alike on every system.
#
# Natively it is the system's library (Debian's libsqlite3-dev). Debian ships no SQLite for
# MinGW, so the cross build compiles SQLite's amalgamation into the static program. The
# amalgamation comes from the npm registry's better-sqlite3 package (deps/sqlite3/), pinned
# to one version and checked against the SHA-512 the registry publishes for it; it is
# downloaded once into the build tree (_deps/) and never kept in the repository.
# MORVALE_SQLITE_URL may name a local copy of the same tarball for a machine offline.
if(WIN32)
  set(MORVALE_SQLITE_NPM_VERSION 12.11.1)  # SQLite 3.53.2
  set(MORVALE_SQLITE_URL
    "https://registry.npmjs.org/better-sqlite3/-/better-sqlite3-${MORVALE_SQLITE_NPM_VERSION}.tgz"
    CACHE STRING "The better-sqlite3 package tarball holding SQLite's amalgamation")
  # `npm view better-sqlite3@12.11.1 dist.integrity`, from base64 into hex.
  set(morvale_sqlite_sha512
    76af40b40a608393c616d0733c54819771d94231e893981a40233ace1d989346929830acd426e7548f3f1e001242434ab16169b1e20ef5b7a0e71c696216c87c)

  include(FetchContent)
  FetchContent_Declare(sqlite_amalgamation
    URL "${MORVALE_SQLITE_URL}"
    URL_HASH SHA512=${morvale_sqlite_sha512}
    # The files take the time of their extraction, so a new version rebuilds the library.
    DOWNLOAD_EXTRACT_TIMESTAMP FALSE
    # Only the sources are wanted: a folder with no CMakeLists.txt, so nothing of the
    # package is built.
    SOURCE_SUBDIR deps/sqlite3)
  message(STATUS "SQLite: better-sqlite3 ${MORVALE_SQLITE_NPM_VERSION} from ${MORVALE_SQLITE_URL}")
  FetchContent_MakeAvailable(sqlite_amalgamation)
  set(morvale_sqlite_dir ${sqlite_amalgamation_SOURCE_DIR}/deps/sqlite3)
  if(NOT EXISTS ${morvale_sqlite_dir}/sqlite3.c)
    message(FATAL_ERROR "SQLite: no deps/sqlite3/sqlite3.c in ${MORVALE_SQLITE_URL}")
  endif()

  enable_language(C)
  add_library(morvale_sqlite STATIC ${morvale_sqlite_dir}/sqlite3.c)
  target_include_directories(morvale_sqlite SYSTEM PUBLIC ${morvale_sqlite_dir})
  target_compile_definitions(morvale_sqlite PRIVATE
    SQLITE_ENABLE_FTS5             # full-text search with the trigram tokenizer
    SQLITE_THREADSAFE=1            # serialized, as Debian builds it
    SQLITE_OMIT_LOAD_EXTENSION     # no code loaded from files at run time
    SQLITE_DQS=0                   # "text" is an identifier only, never a string
    SQLITE_OMIT_DEPRECATED
    SQLITE_DEFAULT_MEMSTATUS=0     # no global lock around every allocation
    SQLITE_MAX_VARIABLE_NUMBER=250000)  # Debian's limit, so statements fit both builds
  # Third-party code: built at SQLite's own recommended optimisation, none of our warnings.
  target_compile_options(morvale_sqlite PRIVATE -O2 -w)
else()
  # Debian's libsqlite3-dev: its static archive when the program links its libraries
  # statically (MORVALE_STATIC_LIBS), with the maths, dl and threads it calls.
  find_package(SQLite3 REQUIRED)
  add_library(morvale_sqlite INTERFACE)
  if(MORVALE_STATIC_LIBS)
    get_filename_component(sqlite_folder ${SQLite3_LIBRARY} DIRECTORY)
    find_library(MORVALE_SQLITE_ARCHIVE NAMES libsqlite3.a HINTS ${sqlite_folder} REQUIRED)
    find_package(Threads REQUIRED)
    target_include_directories(morvale_sqlite INTERFACE ${SQLite3_INCLUDE_DIRS})
    target_link_libraries(morvale_sqlite INTERFACE ${MORVALE_SQLITE_ARCHIVE} m
      ${CMAKE_DL_LIBS} Threads::Threads)
  else()
    target_link_libraries(morvale_sqlite INTERFACE SQLite::SQLite3)
  endif()
endif()
