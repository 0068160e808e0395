# Drives morvalebt-cli as a user would and checks exit statuses and exact output bytes.
# Run with: cmake -DCLI=... -DEMULATOR=... -DDATA=... -DWORK=... -DWINDOWS=... -P cli_test.cmake

set(failures 0)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs the CLI; sets out_file to a file holding its standard output and `status`.
function(run_cli name)
  set(out_file "${WORK}/${name}.out" PARENT_SCOPE)
  execute_process(COMMAND ${EMULATOR} "${CLI}" ${ARGN}
    OUTPUT_FILE "${WORK}/${name}.out"
    ERROR_FILE "${WORK}/${name}.err"
    RESULT_VARIABLE result
    WORKING_DIRECTORY "${WORK}")
  set(status "${result}" PARENT_SCOPE)
endfunction()

function(expect_status name expected)
  run_cli(${name} ${ARGN})
  if(NOT status STREQUAL expected)
    message(SEND_ERROR "${name}: exit status ${status}, expected ${expected}")
  endif()
endfunction()

# The output of a run must be exactly the concatenation of the given files.
function(expect_bytes name)
  set(expected "")
  foreach(file ${ARGN})
    file(READ "${file}" hex HEX)
    string(APPEND expected "${hex}")
  endforeach()
  file(READ "${WORK}/${name}.out" actual HEX)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${name}: output differs from ${ARGN}")
  endif()
endfunction()

set(samples "${DATA}/samples")
set(golden "${DATA}/golden")

# Usage.
expect_status(help 0 --help)
file(READ "${WORK}/help.out" help)
if(NOT help MATCHES "usage: morvalebt-cli describe")
  message(SEND_ERROR "help: no usage text")
endif()
expect_status(describe_help 0 describe --help)
expect_status(no_command 2)
expect_status(unknown_command 2 summon x)
expect_status(no_path 2 describe --raw)
expect_status(bad_mode 2 describe --mode one "${samples}/single_file.torrent")
expect_status(missing_mode 2 describe "${samples}/single_file.torrent" --mode)
expect_status(unknown_option 2 describe --fast "${samples}/single_file.torrent")

# Raw output is the block's bytes exactly; several blocks follow each other directly.
expect_status(raw_full 0 describe --raw "${samples}/multi_file.torrent")
expect_bytes(raw_full "${golden}/multi_file.mode1.txt")
expect_status(raw_short 0 describe --raw --mode 0 "${samples}/single_file.torrent"
  "${samples}/gbk_legacy.torrent")
expect_bytes(raw_short "${golden}/single_file.mode0.txt" "${golden}/gbk_legacy.mode0.txt")
expect_status(raw_mode2 0 describe --mode 2 --raw -- "${samples}/gbk_legacy.torrent")
expect_bytes(raw_mode2 "${golden}/gbk_legacy.mode0.txt")

# Anything that is not a readable torrent makes the status 1, but every block is printed.
expect_status(missing 1 describe --raw "${WORK}/missing.torrent" "${samples}/single_file.torrent")
file(SIZE "${WORK}/missing.out" missing_size)
file(SIZE "${golden}/single_file.mode1.txt" single_size)
math(EXPR expected_size "${single_size} + 34")  # the missing-file message is 34 bytes
if(NOT missing_size EQUAL expected_size)
  message(SEND_ERROR "missing: ${missing_size} bytes, expected ${expected_size}")
endif()
expect_status(not_torrent 1 describe --raw "${samples}/not_torrent.torrent")
expect_bytes(not_torrent "${golden}/not_torrent.mode1.txt")
expect_status(directory 1 describe --raw "${samples}")

# A path with Chinese characters, given in the system's encoding.
file(COPY_FILE "${samples}/single_file.torrent" "${WORK}/中文种子.torrent")
expect_status(chinese_path 0 describe --raw "${WORK}/中文种子.torrent")
expect_bytes(chinese_path "${golden}/single_file.mode1.txt")

# For the terminal: converted text, and with several paths a line holding each path.
expect_status(terminal 0 describe --mode 0 "${samples}/single_file.torrent"
  "${samples}/multi_file.torrent")
if(NOT WINDOWS)
  file(READ "${WORK}/terminal.out" text)
  string(FIND "${text}" "\r" cr)
  string(FIND "${text}" "${samples}/multi_file.torrent\n∞:" second_header)
  if(NOT cr EQUAL -1 OR second_header EQUAL -1 OR NOT text MATCHES "^${samples}/single_file.torrent\n∞:")
    message(SEND_ERROR "terminal: expected UTF-8 blocks with LF line ends under their paths")
  endif()
  if(NOT text MATCHES "√种子制作人：匿名\n")
    message(SEND_ERROR "terminal: block text not converted to UTF-8")
  endif()
endif()

# decode: encoded download links back to plain addresses.
# The output of a run must be exactly the bytes given in hexadecimal.
function(expect_hex name expected)
  file(READ "${WORK}/${name}.out" actual HEX)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${name}: output ${actual}, expected ${expected}")
  endif()
endfunction()

expect_status(decode_help 0 decode --help)
expect_status(decode_no_link 2 decode --raw)
expect_status(decode_unknown_option 2 decode --fast qqdl://aHR0cDovL2V4YW1wbGUuY29tL2ZpbGUuemlw)

# Each one carries http://example.com/file.zip, wrapped as its download manager does.
set(thunder_link "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vZmlsZS56aXBaWg==")
set(flashget_link
  "FLASHGET://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS9maWxlLnppcFtGTEFTSEdFVF0=&18859")
set(qqdl_link "qqdl://aHR0cDovL2V4YW1wbGUuY29tL2ZpbGUuemlw")
set(fs2you_link "fs2you://ZXhhbXBsZS5jb20vZmlsZS56aXB8MjA0OHx4")  # "example.com/file.zip|2048|x"

# One address a line; a link too short gives an empty line, a plain address comes back.
expect_status(decode_lines 0 decode ${thunder_link} ${flashget_link} ${qqdl_link}
  ${fs2you_link} qqdl://QUJDREVG -- http://www.example.com/index.html)
file(READ "${WORK}/decode_lines.out" text)
set(file_zip "http://example.com/file.zip")
if(NOT text STREQUAL
   "${file_zip}\n${file_zip}\n${file_zip}\n${file_zip}\n\nhttp://www.example.com/index.html\n")
  message(SEND_ERROR "decode_lines: got [${text}]")
endif()

# "AA" + "http://例子.com/中文资料.rar" in code page 936 + "ZZ": with --raw its code page 936
# bytes exactly, nothing added; several results follow each other directly.
set(chinese_thunder "thunder://QUFodHRwOi8vwP3X0y5jb20v1tDOxNfKwc8ucmFyWlo=")
set(chinese_gbk "687474703a2f2fc0fdd7d32e636f6d2fd6d0cec4d7cac1cf2e726172")
expect_status(decode_raw 0 decode --raw ${chinese_thunder})
expect_hex(decode_raw "${chinese_gbk}")
expect_status(decode_raw_two 0 decode ${qqdl_link} --raw ${chinese_thunder})
expect_hex(decode_raw_two "687474703a2f2f6578616d706c652e636f6d2f66696c652e7a6970${chinese_gbk}")

# A link of no known scheme comes back as given. With --raw on POSIX that is the
# argument's own bytes; on Windows, where arguments arrive as UTF-16, their code page 936
# form.
set(chinese_link "网址://例子.com/中文页面.htm")
expect_status(decode_raw_unknown 0 decode --raw ${chinese_link})
if(WINDOWS)
  expect_hex(decode_raw_unknown
    "cdf8d6b73a2f2fc0fdd7d32e636f6d2fd6d0cec4d2b3c3e62e68746d")
else()
  expect_hex(decode_raw_unknown
    "e7bd91e59d803a2f2fe4be8be5ad902e636f6d2fe4b8ade69687e9a1b5e99da22e68746d")
  # For the terminal, results are converted back to the system's encoding.
  expect_status(decode_terminal 0 decode ${chinese_thunder} ${chinese_link})
  file(READ "${WORK}/decode_terminal.out" text)
  if(NOT text STREQUAL "http://例子.com/中文资料.rar\n${chinese_link}\n")
    message(SEND_ERROR "decode_terminal: got [${text}]")
  endif()
endif()

# search: the torrent files whose short block holds a word, one a line.
if(WINDOWS)
  set(sep "\\")
else()
  set(sep "/")
endif()
file(COPY_FILE "${samples}/single_file.torrent" "${WORK}/film.torrent")   # 测试影片.mkv
file(COPY_FILE "${samples}/single_file.torrent" "${WORK}/jobs.torrent")
file(COPY_FILE "${samples}/multi_file.torrent" "${WORK}/multi.torrent")

function(expect_text name expected)
  file(READ "${WORK}/${name}.out" actual)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${name}: got [${actual}], expected [${expected}]")
  endif()
endfunction()

expect_status(search_hit 0 search 测试影片 film.torrent multi.torrent jobs.torrent)
expect_text(search_hit "film.torrent\n")
expect_status(search_case 1 search MKV film.torrent)
expect_text(search_case "")
expect_status(search_excluded 1 search 测试影片 jobs.torrent)
# Spaces around the word go, the full-width one too; an empty word matches every block,
# the missing-file message included.
expect_status(search_trimmed 0 search "　 mkv 　" film.torrent)
expect_text(search_trimmed "film.torrent\n")
expect_status(search_empty_word 0 search "  " film.torrent missing.torrent jobs.torrent
  multi.torrent)
expect_text(search_empty_word "film.torrent\nmissing.torrent\nmulti.torrent\n")
expect_status(search_missing 0 search 文件不存在 film.torrent missing.torrent)
expect_text(search_missing "missing.torrent\n")
# After "--" a word that looks like an option is a word: no usage, a search for "-h".
expect_status(search_dash_word 1 search -- -h film.torrent)
expect_text(search_dash_word "")
expect_status(search_no_word 2 search)
expect_status(search_no_path 2 search mkv)
expect_status(search_unknown_option 2 search --fast mkv film.torrent)
# --raw writes the path's code page 936 bytes.
expect_status(search_raw 0 search --raw mkv 中文种子.torrent)
expect_hex(search_raw "d6d0cec4d6d6d7d32e746f7272656e740a")

# find: every torrent file below 525000 bytes under a directory, files of a directory
# before its subdirectories, each line the path, a tab and the size text.
file(MAKE_DIRECTORY "${WORK}/tree/sub/deeper" "${WORK}/tree/empty")
file(COPY_FILE "${samples}/single_file.torrent" "${WORK}/tree/a.torrent")
file(WRITE "${WORK}/tree/UPPER.TORRENT" "")
string(REPEAT "x" 1300 bytes_1300)
file(WRITE "${WORK}/tree/sub/中文.torrent" "${bytes_1300}")
file(WRITE "${WORK}/tree/sub/deeper/last.torrent" "${bytes_1300}${bytes_1300}")
file(WRITE "${WORK}/tree/notes.txt" "x")
string(REPEAT "x" 525000 too_big)
file(WRITE "${WORK}/tree/sub/big.torrent" "${too_big}")
string(REPEAT "x" 524999 just_small)
file(WRITE "${WORK}/tree/sub/deeper/small.torrent" "${just_small}")

expect_status(find_tree 0 find --raw tree)
file(READ "${WORK}/find_tree.out" find_text)
file(READ "${WORK}/find_tree.out" find_hex HEX)
string(REGEX REPLACE "\n$" "" find_text "${find_text}")
string(REPLACE "\n" ";" lines "${find_text}")
list(LENGTH lines count)
if(NOT count EQUAL 5)
  message(SEND_ERROR "find_tree: ${count} lines, expected 5")
endif()
# The root's two files in the file system's order, then sub's one, then sub/deeper's two.
list(SUBLIST lines 0 2 root_lines)
list(SORT root_lines)
list(GET lines 2 sub_line)
list(SUBLIST lines 3 2 deeper_lines)
list(SORT deeper_lines)
if(NOT root_lines STREQUAL "tree${sep}UPPER.TORRENT\t0 KB;tree${sep}a.torrent\t0.4 KB" OR
   NOT deeper_lines STREQUAL
     "tree${sep}sub${sep}deeper${sep}last.torrent\t2.5 KB;tree${sep}sub${sep}deeper${sep}small.torrent\t512.7 KB")
  message(SEND_ERROR "find_tree: got [${lines}]")
endif()
# The third line is sub's: "tree" sep "sub" sep "中文.torrent" (code page 936) tab "1.3 KB".
string(HEX "${sub_line}" sub_line_hex)
string(HEX "tree${sep}sub${sep}" sub_hex)
if(NOT sub_line_hex STREQUAL "${sub_hex}d6d0cec42e746f7272656e7409312e33204b42")
  message(SEND_ERROR "find_tree: the third line is not sub's Chinese name: ${sub_line_hex}")
endif()
expect_status(find_empty 1 find tree/empty)
expect_status(find_missing 1 find no/such/dir)
expect_status(find_unknown_option 2 find --fast tree)
if(NOT WINDOWS)
  # For the terminal, UTF-8.
  expect_status(find_terminal 0 find tree/sub)
  file(READ "${WORK}/find_terminal.out" text)
  string(FIND "${text}" "tree/sub/中文.torrent\t1.3 KB\ntree/sub/deeper/" first)
  if(NOT first EQUAL 0)
    message(SEND_ERROR "find_terminal: got [${text}]")
  endif()
endif()

# A torrent file of one file, written out by hand: `name` (any bytes but NUL), the file's
# length, and a pieces string of the right size.
function(write_torrent path name length)
  string(LENGTH "${name}" name_length)
  file(WRITE "${path}"
    "d8:announce20:http://t.example/ann4:infod6:lengthi${length}e4:name${name_length}:${name}"
    "12:piece lengthi16384e6:pieces20:ABCDEFGHIJKLMNOPQRSTee")
endfunction()

# Lists the names in a directory, sorted, as one text.
function(list_names directory out)
  file(GLOB names RELATIVE "${directory}" "${directory}/*")
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# describe --json: one object a line; a missing and an invalid file have a status only.
file(COPY_FILE "${samples}/not_torrent.torrent" "${WORK}/invalid.torrent")
expect_status(json_statuses 1 describe --json film.torrent missing.torrent invalid.torrent)
file(STRINGS "${WORK}/json_statuses.out" json_lines ENCODING UTF-8)
list(LENGTH json_lines json_count)
if(NOT json_count EQUAL 3)
  message(SEND_ERROR "json_statuses: ${json_count} lines, expected 3")
else()
  list(GET json_lines 0 film_json)
  string(JSON film_status GET "${film_json}" status)
  string(JSON film_name GET "${film_json}" name)
  string(JSON film_files LENGTH "${film_json}" files)
  list(GET json_lines 1 missing_json)
  list(GET json_lines 2 invalid_json)
  if(NOT film_status STREQUAL "ok" OR NOT film_name STREQUAL "测试影片.mkv" OR
     NOT film_files EQUAL 1 OR
     NOT missing_json STREQUAL [[{"path":"missing.torrent","status":"missing"}]] OR
     NOT invalid_json STREQUAL [[{"path":"invalid.torrent","status":"invalid"}]])
    message(SEND_ERROR "json_statuses: got [${json_lines}]")
  endif()
endif()
expect_status(json_with_raw 2 describe --json --raw film.torrent)
expect_status(json_with_mode 2 describe --json --mode 0 film.torrent)

# magnet: one link a line, an empty line for a file that holds no torrent.
expect_status(magnet 1 magnet film.torrent invalid.torrent multi.torrent)
file(READ "${WORK}/magnet.out" text)
if(NOT text MATCHES "^magnet:\\?xt=urn:btih:[0-9a-f]+[^\n]*\n\nmagnet:\\?xt=urn:btih:[0-9a-f]+[^\n]*\n$")
  message(SEND_ERROR "magnet: got [${text}]")
endif()
expect_status(magnet_no_path 2 magnet)

# dupes: the files of a tree that hold the same torrent, whatever their names, in groups.
file(MAKE_DIRECTORY "${WORK}/dp/one" "${WORK}/dp/two/deeper")
file(COPY_FILE "${samples}/single_file.torrent" "${WORK}/dp/one/x.torrent")
file(COPY_FILE "${samples}/single_file.torrent" "${WORK}/dp/two/deeper/film copy.TORRENT")
file(COPY_FILE "${samples}/multi_file.torrent" "${WORK}/dp/z.torrent")
file(COPY_FILE "${samples}/multi_file.torrent" "${WORK}/dp/two/w.torrent")
file(COPY_FILE "${samples}/gbk_legacy.torrent" "${WORK}/dp/two/only.torrent")
file(COPY_FILE "${samples}/not_torrent.torrent" "${WORK}/dp/bad.torrent")
expect_status(dupes_json 0 dupes --json dp)
file(STRINGS "${WORK}/dupes_json.out" group_lines ENCODING UTF-8)
set(groups "")
foreach(line IN LISTS group_lines)
  string(JSON hash GET "${line}" infohash)
  string(JSON name GET "${line}" name)
  string(JSON first GET "${line}" paths 0)
  string(JSON second GET "${line}" paths 1)
  string(JSON count LENGTH "${line}" paths)
  set(pair "${first}|${second}")
  string(REPLACE "\\" "/" pair "${pair}")  # Windows writes backslashes
  list(APPEND groups "${name}:${count}:${pair}")
  string(LENGTH "${hash}" hash_length)
  if(NOT hash_length EQUAL 40)
    message(SEND_ERROR "dupes_json: info hash [${hash}]")
  endif()
endforeach()
list(SORT groups)
if(NOT groups STREQUAL
   "合集UTF8:2:dp/z.torrent|dp/two/w.torrent;测试影片.mkv:2:dp/one/x.torrent|dp/two/deeper/film copy.TORRENT")
  message(SEND_ERROR "dupes_json: got [${groups}]")
endif()
# As text: a line with the hash and the name, the paths indented, a blank line between.
expect_status(dupes_text 0 dupes dp/one dp/two/deeper)
file(READ "${WORK}/dupes_text.out" text)
string(REPLACE "\\" "/" text "${text}")
if(NOT text MATCHES "^[0-9a-f]+  [^\n]+\n  dp/one/x.torrent\n  dp/two/deeper/film copy.TORRENT\n$")
  message(SEND_ERROR "dupes_text: got [${text}]")
endif()
expect_status(dupes_none 1 dupes dp/one/x.torrent dp/z.torrent dp/bad.torrent)
expect_text(dupes_none "")
# The same file named twice is one file, not a duplicate.
expect_status(dupes_same_file 1 dupes dp/one dp/one/x.torrent)
expect_status(dupes_no_path 2 dupes)
expect_status(dupes_unknown_option 2 dupes --dry-run dp)

# rename: each file named after its torrent, never over another file.
file(MAKE_DIRECTORY "${WORK}/rn")
write_torrent("${WORK}/rn/a.torrent" "Good Name" 5)
write_torrent("${WORK}/rn/b.torrent" "Good Name" 6)
file(WRITE "${WORK}/rn/Taken.torrent" "someone else's file")
write_torrent("${WORK}/rn/c.torrent" "Taken" 7)
write_torrent("${WORK}/rn/d.torrent" [[a:b?c*d"e<f>g|h\i]] 8)
write_torrent("${WORK}/rn/e.torrent" "con.txt" 9)
string(REPEAT "x" 300 long_name)
write_torrent("${WORK}/rn/f.torrent" "${long_name}" 10)
write_torrent("${WORK}/rn/right.torrent" "right" 11)
file(COPY_FILE "${samples}/not_torrent.torrent" "${WORK}/rn/bad.torrent")
set(rename_args rn/a.torrent rn/b.torrent rn/c.torrent rn/d.torrent rn/e.torrent rn/f.torrent
  rn/right.torrent rn/bad.torrent)
string(REPEAT "x" 247 cut_name)
set(rename_expected
  "rn/a.torrent\trn/Good Name.torrent\n"
  "rn/b.torrent\trn/Good Name (2).torrent\n"
  "rn/c.torrent\trn/Taken (2).torrent\n"
  "rn/d.torrent\trn/a_b_c_d_e_f_g_h_i.torrent\n"
  "rn/e.torrent\trn/con_.txt.torrent\n"
  "rn/f.torrent\trn/${cut_name}.torrent\n")
string(CONCAT rename_expected ${rename_expected})

# --dry-run tells what would happen, the later files seeing the names the earlier take,
# and changes nothing.
list_names("${WORK}/rn" names_before)
expect_status(rename_dry 1 rename --dry-run ${rename_args})
expect_text(rename_dry "${rename_expected}")
list_names("${WORK}/rn" names_after)
if(NOT names_before STREQUAL names_after)
  message(SEND_ERROR "rename_dry: the folder changed: [${names_after}]")
endif()
file(READ "${WORK}/rename_dry.err" errors)
if(NOT errors MATCHES "rn/bad.torrent: holds no torrent")
  message(SEND_ERROR "rename_dry: the invalid file is not reported: [${errors}]")
endif()

expect_status(rename 1 rename ${rename_args})
expect_text(rename "${rename_expected}")
list_names("${WORK}/rn" names)
set(expected_names "${cut_name}.torrent" "Good Name (2).torrent" "Good Name.torrent"
  "Taken (2).torrent" "Taken.torrent" "a_b_c_d_e_f_g_h_i.torrent" bad.torrent con_.txt.torrent
  right.torrent)
list(SORT expected_names)
if(NOT names STREQUAL expected_names)
  message(SEND_ERROR "rename: the folder holds [${names}]")
endif()
file(READ "${WORK}/rn/Taken.torrent" taken)
file(READ "${WORK}/rn/Good Name (2).torrent" second)
if(NOT taken STREQUAL "someone else's file" OR NOT second MATCHES "lengthi6e")
  message(SEND_ERROR "rename: a file was replaced or mixed up")
endif()
file(READ "${samples}/not_torrent.torrent" original_bad)
file(READ "${WORK}/rn/bad.torrent" bad)
if(NOT bad STREQUAL original_bad)
  message(SEND_ERROR "rename: the invalid file was touched")
endif()
# Named right already, numbered ones included: nothing to do, and the run succeeds.
expect_status(rename_again 0 rename "rn/Good Name.torrent" "rn/Good Name (2).torrent"
  "rn/Taken (2).torrent" rn/right.torrent)
expect_text(rename_again "")
expect_status(rename_missing 1 rename rn/no-such.torrent)
expect_status(rename_no_path 2 rename --dry-run)

# describe --json of a torrent of each kind, byte for byte (make_golden_json.py writes the
# expected lines by hand, with info hashes found apart from our code).
set(json_samples single_file multi_file v2_single v2_multi hybrid padded_v1 unsorted_keys
  gbk_plain gbk_utf8_keys gbk_legacy)
set(json_args "")
set(json_golden "")
foreach(sample IN LISTS json_samples)
  file(COPY_FILE "${samples}/${sample}.torrent" "${WORK}/${sample}.torrent")
  list(APPEND json_args "${sample}.torrent")
  list(APPEND json_golden "${DATA}/golden_json/${sample}.json")
endforeach()
expect_status(json_golden 0 describe --json ${json_args})
if(WINDOWS)
  # Wine's charset detector gives no answer, and the decoding falls back to GB18030, saying
  # so; Windows itself detects it.
  file(READ "${WORK}/json_golden.out" text)
  string(REPLACE [["text_encoding":"GB18030 (fallback)"]] [["text_encoding":"GB18030"]]
    text "${text}")
  file(WRITE "${WORK}/json_golden.out" "${text}")
endif()
expect_bytes(json_golden ${json_golden})
