# SQLite, for the collection index: one target, morvale_sqlite, that everything using the
# index links to.
if(WIN32)
  # ---- Windows: SQLite built into the static program. ----
  # Debian ships no SQLite for MinGW. This block is where the Windows build makes the
  # morvale_sqlite target from SQLite's amalgamation; until it does, the Windows build
  # has no index (index/ and the index commands are left out when the target is missing).
else()
  # Debian's libsqlite3-dev.
  find_package(SQLite3 REQUIRED)
  add_library(morvale_sqlite INTERFACE)
  target_link_libraries(morvale_sqlite INTERFACE SQLite::SQLite3)
endif()
