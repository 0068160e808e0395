# SQLite, for the collection index: one target, morvale_sqlite, that everything using the
# index links to.
if(WIN32)
  # ---- Windows: SQLite built into the static program. ----
  # Debian ships no SQLite for MinGW. This block is where the Windows build makes the
  # morvale_sqlite target from SQLite's amalgamation; until it does, the Windows build
  # has no index (index/ and the index commands are left out when the target is missing).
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
