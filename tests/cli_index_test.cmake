# Drives the collection index commands of morvalebt-cli (index, query, dupes --db, stats) as a
# user would and checks exit statuses and output.
# Run with: cmake -DCLI=... -DEMULATOR=... -DDATA=... -DWORK=... -DWINDOWS=... -P cli_index_test.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs the CLI with extra environment settings before "--"; sets `status`, `out` and `err`.
function(run_cli name)
  set(environment "")
  set(arguments ${ARGN})
  list(FIND arguments "--env-end" end)
  if(NOT end EQUAL -1)
    list(SUBLIST arguments 0 ${end} environment)
    math(EXPR start "${end} + 1")
    list(SUBLIST arguments ${start} -1 arguments)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${EMULATOR} "${CLI}" ${arguments}
    OUTPUT_FILE "${WORK}/${name}.out"
    ERROR_FILE "${WORK}/${name}.err"
    RESULT_VARIABLE result
    WORKING_DIRECTORY "${WORK}")
  file(READ "${WORK}/${name}.out" output)
  file(READ "${WORK}/${name}.err" errors)
  set(status "${result}" PARENT_SCOPE)
  set(out "${output}" PARENT_SCOPE)
  set(err "${errors}" PARENT_SCOPE)
endfunction()

function(expect_status name expected)
  run_cli(${name} ${ARGN})
  if(NOT status STREQUAL expected)
    message(SEND_ERROR "${name}: exit status ${status}, expected ${expected}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_output name expected)
  if(NOT out STREQUAL expected)
    message(SEND_ERROR "${name}: output [${out}], expected [${expected}]")
  endif()
endfunction()

# Like expect_output, for output that holds Chinese names. On Windows the command writes the
# console's code page, which under Wine is not code page 936, so there the names are left
# out of the comparison: every line must still be the expected one up to its first byte
# beyond ASCII, and have its line count.
function(expect_named_output name expected)
  if(NOT WINDOWS)
    expect_output(${name} "${expected}")
    return()
  endif()
  string(REPLACE "\n" ";" expected_lines "${expected}")
  string(REPLACE "\n" ";" actual_lines "${out}")
  list(LENGTH expected_lines expected_count)
  list(LENGTH actual_lines actual_count)
  if(NOT expected_count EQUAL actual_count)
    message(SEND_ERROR "${name}: output [${out}], expected [${expected}]")
    return()
  endif()
  math(EXPR last "${expected_count} - 1")
  foreach(i RANGE ${last})
    list(GET expected_lines ${i} expected_line)
    list(GET actual_lines ${i} actual_line)
    string(REGEX MATCH "^[ -~\t]*" ascii_part "${expected_line}")
    string(LENGTH "${ascii_part}" ascii_length)
    string(SUBSTRING "${actual_line}" 0 ${ascii_length} actual_part)
    if(NOT actual_part STREQUAL ascii_part)
      message(SEND_ERROR "${name}: line [${actual_line}], expected [${expected_line}]")
    endif()
  endforeach()
endfunction()

# The paths the index stores: absolute, with the platform's separators.
if(WINDOWS)
  set(sep "\\")
  set(work_shown "Z:${WORK}")
  string(REPLACE "/" "\\" work_shown "${work_shown}")
else()
  set(sep "/")
  set(work_shown "${WORK}")
endif()

# A tree of the sample torrents: most in one folder, the GBK ones two folders down, and a
# second copy of one of them for the duplicates.
set(tree "${WORK}/tree")
file(GLOB samples "${DATA}/samples/*.torrent")
file(MAKE_DIRECTORY "${tree}/top" "${tree}/deep/inner")
foreach(sample ${samples})
  get_filename_component(name "${sample}" NAME)
  if(name MATCHES "^gbk")
    file(COPY_FILE "${sample}" "${tree}/deep/inner/${name}")
  else()
    file(COPY_FILE "${sample}" "${tree}/top/${name}")
  endif()
endforeach()
file(COPY_FILE "${DATA}/samples/gbk_legacy.torrent" "${tree}/top/copy.torrent")
list(LENGTH samples sample_count)
math(EXPR file_count "${sample_count} + 1")
set(db "${WORK}/index.sqlite3")

# Usage.
expect_status(index_no_dir 2 index --db "${db}")
expect_status(index_not_folder 2 index --db "${db}" "${DATA}/samples/single_file.torrent")
expect_status(index_no_db_file 2 index --db)
expect_status(query_no_word 2 query --db "${db}")
expect_status(query_short_hash 2 query --db "${db}" --hash 7d4650f)
expect_status(query_bad_hash 2 query --db "${db}" --hash 7d4650fx)
expect_status(dupes_db_and_dir 2 dupes --db "${db}" "${tree}")
expect_status(query_before_index 2 query --db "${db}" anything)
if(EXISTS "${db}")
  message(SEND_ERROR "query_before_index: a query made an index file")
endif()

# Built, then brought up to date with nothing to do: no file is opened again.
expect_status(index_build 0 index --db "${db}" "${tree}")
if(NOT out MATCHES "^${file_count} seen, ${file_count} read, 0 unchanged, 0 removed, [1-9][0-9]* invalid, 0 unreadable\n$")
  message(SEND_ERROR "index_build: summary [${out}]")
endif()
expect_status(index_again 0 index --db "${db}" "${tree}/")
expect_output(index_again "${file_count} seen, 0 read, ${file_count} unchanged, 0 removed, 0 invalid, 0 unreadable\n")

# Queries: path, a tab and the name; a word only in a nested path, a hash prefix.
set(multi "${work_shown}${sep}tree${sep}top${sep}multi_file.torrent")
expect_status(query_path 0 query --db "${db}" 子目录)
expect_named_output(query_path "${multi}\t合集UTF8\n")
expect_status(query_hash 0 query --db "${db}" --hash 7D4650F8)
expect_named_output(query_hash "${multi}\t合集UTF8\n")
expect_status(query_none 1 query --db "${db}" 不存在的词)
expect_output(query_none "")
expect_status(query_name_only 1 query --db "${db}" --name 子目录)

# The JSON line is describe --json's for the same file, with the fields that matched.
expect_status(query_json 0 query --db "${db}" --json 中文注释 某发布组)
set(query_line "${out}")
expect_status(describe_json 0 describe --json "${tree}/top/multi_file.torrent")
string(REGEX REPLACE "^{\"path\":\"[^\"]*\"" "" described "${out}")
string(REGEX REPLACE "}\n$" "" described "${described}")
string(REGEX REPLACE "^{\"path\":\"[^\"]*\"" "" queried "${query_line}")
if(NOT queried STREQUAL "${described},\"matched\":[\"comment\",\"publisher\"]}\n")
  message(SEND_ERROR "query_json: [${query_line}] against describe's [${out}]")
endif()

# Duplicates from the index, in the form of dupes, ordered by path.
expect_status(dupes_db 0 dupes --db "${db}")
expect_named_output(dupes_db "ff41305b97d8a6ecc6b90064982114da601f2a23  老种子合集\n  ${work_shown}${sep}tree${sep}deep${sep}inner${sep}gbk_legacy.torrent\n  ${work_shown}${sep}tree${sep}top${sep}copy.torrent\n")

expect_status(stats_json 0 stats --db "${db}" --json)
string(JSON torrents GET "${out}" torrents)
string(JSON invalid GET "${out}" invalid)
string(JSON groups GET "${out}" duplicate_groups)
string(JSON hybrid GET "${out}" versions hybrid)
math(EXPR counted "${torrents} + ${invalid}")
if(NOT counted EQUAL file_count OR NOT groups EQUAL 1 OR NOT hybrid EQUAL 2)
  message(SEND_ERROR "stats_json: [${out}]")
endif()
expect_status(stats_text 0 stats --db "${db}")
if(NOT out MATCHES "\nduplicates: 1 groups, 2 files\n$")
  message(SEND_ERROR "stats_text: [${out}]")
endif()

# A file removed and a folder renamed: the next run takes out and reads only those.
file(REMOVE "${tree}/top/copy.torrent")
file(RENAME "${tree}/deep" "${tree}/moved")
expect_status(index_changed 0 index --db "${db}" "${tree}")
file(GLOB moved "${tree}/moved/inner/*.torrent")
list(LENGTH moved moved_count)
math(EXPR removed "${moved_count} + 1")
math(EXPR unchanged "${sample_count} - ${moved_count}")
if(NOT out MATCHES "^${sample_count} seen, ${moved_count} read, ${unchanged} unchanged, ${removed} removed, ")
  message(SEND_ERROR "index_changed: summary [${out}]")
endif()
expect_status(dupes_db_none 1 dupes --db "${db}")

# Files that are not an index of ours are refused and left exactly as they were.
file(WRITE "${WORK}/notes.sqlite3" "not a database, but the user's notes\n")
file(COPY_FILE "${db}" "${WORK}/damaged.sqlite3")
file(WRITE "${WORK}/garbage" "")
foreach(i RANGE 200)
  file(APPEND "${WORK}/garbage" "garbage! garbage! garbage! garbage! garbage! garbage! garbage!\n")
endforeach()
execute_process(COMMAND dd "if=${WORK}/garbage" "of=${WORK}/damaged.sqlite3" bs=4096 seek=1
  count=3 conv=notrunc RESULT_VARIABLE dd_result OUTPUT_QUIET ERROR_QUIET)
foreach(bad notes damaged)
  file(SHA256 "${WORK}/${bad}.sqlite3" before)
  expect_status(${bad}_index 2 index --db "${WORK}/${bad}.sqlite3" "${tree}")
  if(NOT err MATCHES "${bad}.sqlite3")
    message(SEND_ERROR "${bad}_index: the message does not name the file: [${err}]")
  endif()
  expect_status(${bad}_query 2 query --db "${WORK}/${bad}.sqlite3" 子目录)
  expect_status(${bad}_stats 2 stats --db "${WORK}/${bad}.sqlite3")
  expect_status(${bad}_dupes 2 dupes --db "${WORK}/${bad}.sqlite3")
  file(SHA256 "${WORK}/${bad}.sqlite3" after)
  if(NOT before STREQUAL after)
    message(SEND_ERROR "${bad}: the file was changed")
  endif()
endforeach()

# A run stopped dead in the middle (after a batch was committed and during the next):
# the index still opens, and the next run carries on from what was kept.
set(many "${WORK}/many")
file(MAKE_DIRECTORY "${many}")
foreach(i RANGE 1 5100)
  file(COPY_FILE "${DATA}/samples/unsorted_keys.torrent" "${many}/${i}.torrent")
endforeach()
set(stopped "${WORK}/stopped.sqlite3")
expect_status(index_stopped 3 MORVALEBT_INDEX_STOP_AFTER=5050 --env-end index --db "${stopped}" "${many}")
expect_status(stats_stopped 0 stats --db "${stopped}" --json)
string(JSON kept GET "${out}" torrents)
if(kept LESS 1 OR kept GREATER 5049)
  message(SEND_ERROR "stats_stopped: ${kept} torrents kept")
endif()
expect_status(index_resumed 0 index --db "${stopped}" "${many}")
math(EXPR left "5100 - ${kept}")
expect_output(index_resumed "5100 seen, ${left} read, ${kept} unchanged, 0 removed, 0 invalid, 0 unreadable\n")

# Two runs at once on one index: both finish and the index holds every file once.
set(shared "${WORK}/shared.sqlite3")
execute_process(
  COMMAND sh -c [[$1 "$2" index --db "$3" "$4" >/dev/null 2>&1 & first=$!
$1 "$2" index --db "$3" "$4" >/dev/null 2>&1; second=$?
wait $first; echo "$?;$second"]] sh "${EMULATOR}" "${CLI}" "${shared}" "${many}"
  OUTPUT_VARIABLE both OUTPUT_STRIP_TRAILING_WHITESPACE WORKING_DIRECTORY "${WORK}")
if(NOT both STREQUAL "0;0")
  message(SEND_ERROR "two runs: exit statuses ${both}")
endif()
expect_status(stats_shared 0 stats --db "${shared}" --json)
string(JSON together GET "${out}" torrents)
if(NOT together EQUAL 5100)
  message(SEND_ERROR "stats_shared: ${together} torrents")
endif()

# The index in the user's data folder when no --db is given.
if(NOT WINDOWS)
  expect_status(default_db 0 XDG_DATA_HOME=${WORK}/data --env-end index "${tree}/top")
  if(NOT EXISTS "${WORK}/data/morvalebt/index.sqlite3")
    message(SEND_ERROR "default_db: no index in the data folder")
  endif()
  expect_status(default_db_query 0 XDG_DATA_HOME=${WORK}/data --env-end query 子目录)
endif()
