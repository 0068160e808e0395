// Times the window at the scale of a large collection, through the real program under
// Wine: start-up with a list file of 10,000 rows, closing by "×" and by Alt+F4, the disk
// search of a drive holding the 10,000 torrents, the content search for a planted word, the
// report (building and filling ReportWindow, apart), and a 10 MB link pasted and decoded.
// Meanwhile a probe thread sends MainWindow a message every 100 ms and keeps the longest
// time it took to answer. The references run here too: the command line's describe,
// search and find over the same files and drive, and a plain read of the files.
//
//   window_bench PHASES      (PHASES: a comma list of fixture, startup, close, disksearch,
//                             content, report, paste, cli, describe500)
//
// bench/window.sh prepares everything and runs it on a virtual display, with these in the
// environment (Windows paths):
//   MORVALE_GUI_PROGRAM    morvalebt.exe            MORVALE_GUI_DRIVE  the collection's drive
//   BENCH_WINDOW_DIR       the bench's folder: paths.txt (one path a line), hits.txt (the
//                          paths whose short block shows the word), the fixture list file
//                          torrentdat.db; results.txt and the program's folder go there
//   BENCH_WINDOW_CLI       morvalebt-cli.exe         BENCH_WINDOW_READ  read-files.exe
//   BENCH_WINDOW_WORD      the planted word
//   BENCH_WINDOW_HELPERS   "wineserver:PID Xvfb:PID", whose processor time is counted too
//   BENCH_WINDOW_CLK_TCK   the clock ticks per second of their /proc figures
//
// Each figure goes to results.txt as "key value" as soon as it is measured, so that a run
// cut short still reports what it measured. Every wait has a deadline.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/base64_encode.h"
#include "tests/gui/driver.h"
#include "ui/control_ids.h"

namespace {

namespace id = shell::id;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr wchar_t kMainClass[] = L"MorvaleBT.MainWindow";
constexpr wchar_t kReportClass[] = L"MorvaleBT.ReportWindow";
constexpr wchar_t kSearchStarting[] = L"正在搜索请稍后...";
constexpr wchar_t kSearchEnded[] = L"搜索结束...";

// How long anything may take before the run gives it up (a slow machine under load takes
// several times today's figures).
constexpr minutes kLongWait{15};
constexpr seconds kShortWait{60};
constexpr milliseconds kPoll{25};
constexpr milliseconds kProbePeriod{100};
constexpr DWORD kProbeTimeoutMs = 300000;
// A Windows command line holds at most 32,767 characters.
constexpr std::size_t kCommandLineRoom = 32000;

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

std::wstring environment(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  value.resize(::GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

bool wait_for(const std::function<bool()>& condition, Clock::duration deadline) {
  const auto end = Clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

std::vector<std::wstring> read_lines(const std::wstring& path) {
  std::ifstream in{std::filesystem::path(path)};
  std::vector<std::wstring> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(gui::wide(line));
  }
  return lines;
}

std::string read_bytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The figures, appended to results.txt one line each as they come.
class Results {
 public:
  explicit Results(const std::wstring& path) : out_(std::filesystem::path(path), std::ios::app) {}
  void put(const std::string& key, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    put(key, std::string(text));
  }
  void put(const std::string& key, const std::string& value) {
    out_ << key << ' ' << value << '\n';
    out_.flush();
    std::printf("  %s %s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
  }

 private:
  std::ofstream out_;
};

// The process's MainWindow, shown or not.
HWND main_window_of(DWORD pid) {
  struct Search {
    DWORD pid;
    HWND found;
  } search{pid, nullptr};
  ::EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (gui::process_of(window) == s->pid && gui::class_of(window) == kMainClass) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND window_of_class(DWORD pid, const wchar_t* class_name) {
  std::vector<HWND> all;
  ::EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  for (HWND window : all)
    if (gui::process_of(window) == pid && gui::class_of(window) == class_name) return window;
  return nullptr;
}

// Sends MainWindow WM_NULL every 100 ms from a thread of its own and keeps the longest time
// an answer took; once the window is gone (the process ends) it stops asking.
class Probe {
 public:
  explicit Probe(DWORD pid) : pid_(pid) {
    thread_ = std::thread([this] { run(); });
  }
  ~Probe() { stop(); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  void stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }
  double longest_ms() const { return longest_ms_; }
  int answers() const { return answers_; }

 private:
  void run() {
    HWND main = nullptr;
    auto next = Clock::now();
    while (!stopping_) {
      if (!main) main = main_window_of(pid_);
      if (main && ::IsWindow(main)) {
        const auto sent = Clock::now();
        DWORD_PTR result = 0;
        const bool answered =
            ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, kProbeTimeoutMs, &result) != 0;
        const double took = seconds_between(sent, Clock::now()) * 1000;
        // A window destroyed meanwhile does not answer; that is no wait.
        if (answered || ::IsWindow(main)) {
          longest_ms_ = std::max(longest_ms_.load(), took);
          ++answers_;
        }
      }
      next += kProbePeriod;
      const auto now = Clock::now();
      if (next < now) next = now;
      std::this_thread::sleep_until(next);
    }
  }

  DWORD pid_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<double> longest_ms_{0};
  std::atomic<int> answers_{0};
};

// The pointer's shape as the thread under it last set it.
HCURSOR current_pointer() {
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  return ::GetCursorInfo(&cursor) ? cursor.hCursor : nullptr;
}

// Processor seconds the thread has used (user and kernel).
double cpu_seconds(HANDLE thread) {
  FILETIME created, ended, kernel, user;
  if (!thread || !::GetThreadTimes(thread, &created, &ended, &kernel, &user)) return 0;
  const auto value = [](const FILETIME& t) {
    return static_cast<double>(static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime);
  };
  return (value(kernel) + value(user)) / 1e7;
}

// The Linux processes that work for the window, from BENCH_WINDOW_HELPERS ("wineserver:PID
// Xvfb:PID"): their processor seconds so far, read from /proc (drive Z: is the root).
struct Helper {
  std::string name;
  std::wstring stat;  // Z:\proc\PID\stat
};

std::vector<Helper> helpers() {
  std::vector<Helper> found;
  std::istringstream list(gui::utf8(environment(L"BENCH_WINDOW_HELPERS")));
  for (std::string item; list >> item;) {
    const auto colon = item.find(':');
    if (colon == std::string::npos) continue;
    found.push_back(
        {item.substr(0, colon), L"Z:\\proc\\" + gui::wide(item.substr(colon + 1)) + L"\\stat"});
  }
  return found;
}

double helper_cpu_seconds(const Helper& helper) {
  // The fields after the command's closing parenthesis: utime and stime are the 12th and
  // 13th, in clock ticks.
  const std::string stat = read_bytes(helper.stat);
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  double ticks = 0;
  for (int n = 1; n <= 13 && fields >> field; ++n)
    if (n >= 12) ticks += std::strtod(field.c_str(), nullptr);
  static const double per_second = [] {
    const double told = std::wcstod(environment(L"BENCH_WINDOW_CLK_TCK").c_str(), nullptr);
    return told > 0 ? told : 100.0;
  }();
  return ticks / per_second;
}

// One timed stretch: wall time, the probe's longest wait and the window thread's processor
// time, written as KEY_s, KEY_answer_ms and KEY_cpu_s; and the processor time of each
// helper process as KEY_NAME_cpu_s.
class Stretch {
 public:
  Stretch(Results& results, std::string key, DWORD pid, HANDLE ui_thread,
          Clock::time_point start = Clock::now())
      : results_(results),
        key_(std::move(key)),
        ui_thread_(ui_thread),
        probe_(pid),
        cpu_(cpu_seconds(ui_thread)),
        start_(start) {
    for (const Helper& helper : helpers_) helper_cpu_.push_back(helper_cpu_seconds(helper));
  }
  Clock::time_point start() const { return start_; }
  // For a thread known only later (the start-up's): its time since it began counts.
  void set_thread(HANDLE ui_thread) { ui_thread_ = ui_thread; }
  // Ends at `end` (by default now); returns the seconds.
  double finish(Clock::time_point end = Clock::now()) {
    probe_.stop();
    const double taken = seconds_between(start_, end);
    results_.put(key_ + "_s", taken);
    results_.put(key_ + "_answer_ms", probe_.longest_ms());
    results_.put(key_ + "_cpu_s", cpu_seconds(ui_thread_) - cpu_);
    for (std::size_t n = 0; n < helpers_.size(); ++n)
      results_.put(key_ + "_" + helpers_[n].name + "_cpu_s",
                   helper_cpu_seconds(helpers_[n]) - helper_cpu_[n]);
    return taken;
  }

 private:
  Results& results_;
  std::string key_;
  HANDLE ui_thread_;
  Probe probe_;
  double cpu_;
  Clock::time_point start_;
  std::vector<Helper> helpers_ = helpers();
  std::vector<double> helper_cpu_;
};

// A command line program run to its end with its output in a file; seconds, or -1.
double run_command(const std::wstring& command, const std::wstring& output, DWORD* exit_code) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = ::CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE none = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return -1;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = none;
  startup.hStdOutput = out;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  std::wstring line = command;
  const auto start = Clock::now();
  const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &info) != FALSE;
  double taken = -1;
  if (started) {
    if (::WaitForSingleObject(info.hProcess, 600000) == WAIT_OBJECT_0) {
      taken = seconds_between(start, Clock::now());
      ::GetExitCodeProcess(info.hProcess, exit_code);
    } else {
      ::TerminateProcess(info.hProcess, 1);
    }
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
  } else {
    std::fprintf(stderr, "window_bench: could not start %ls (error %lu)\n",
                 command.substr(0, 200).c_str(), ::GetLastError());
  }
  ::CloseHandle(out);
  if (none != INVALID_HANDLE_VALUE) ::CloseHandle(none);
  return taken;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

std::wstring in_quotes(const std::wstring& path) { return L"\"" + path + L"\""; }

class Bench {
 public:
  Bench()
      : dir_(environment(L"BENCH_WINDOW_DIR")),
        program_dir_(dir_ + L"\\program"),
        drive_(environment(L"MORVALE_GUI_DRIVE")),
        cli_(environment(L"BENCH_WINDOW_CLI")),
        read_files_(environment(L"BENCH_WINDOW_READ")),
        word_(environment(L"BENCH_WINDOW_WORD")),
        results_(dir_ + L"\\results.txt") {
    paths_ = read_lines(dir_ + L"\\paths.txt");
    hits_ = read_lines(dir_ + L"\\hits.txt");
  }

  bool ready(std::string& why) const {
    if (dir_.empty())
      why = "BENCH_WINDOW_DIR is not set";
    else if (gui::program_path().empty())
      why = "MORVALE_GUI_PROGRAM is not set";
    else if (drive_.empty())
      why = "MORVALE_GUI_DRIVE is not set";
    else if (paths_.empty())
      why = "paths.txt lists no torrents";
    return why.empty();
  }

  // --- the references ---------------------------------------------------------------------

  // Groups of paths that each fit on one command line after `head`.
  std::vector<std::wstring> path_groups(const std::wstring& head,
                                        const std::vector<std::wstring>& paths) const {
    std::vector<std::wstring> groups;
    std::wstring line;
    for (const auto& path : paths) {
      if (!line.empty() && head.size() + line.size() + path.size() + 1 > kCommandLineRoom) {
        groups.push_back(line);
        line.clear();
      }
      line += L' ' + path;
    }
    if (!line.empty()) groups.push_back(line);
    return groups;
  }

  // The command line over every path, as many calls as the paths need; the seconds summed.
  // The outputs are kept as NAME-N.out.
  double run_in_calls(const std::wstring& head, const std::wstring& name, int* calls) {
    const auto groups = path_groups(head, paths_);
    double total = 0;
    int n = 0;
    for (const auto& group : groups) {
      DWORD code = 0;
      const double taken = run_command(
          head + group, dir_ + L"\\cli\\" + name + L"-" + std::to_wstring(n++) + L".out", &code);
      if (taken < 0) return -1;
      total += taken;
    }
    *calls = n;
    return total;
  }

  std::string outputs_of(const std::wstring& name, int calls) const {
    std::string all;
    for (int n = 0; n < calls; ++n)
      all += read_bytes(dir_ + L"\\cli\\" + name + L"-" + std::to_wstring(n) + L".out");
    return all;
  }

  void references() {
    std::filesystem::create_directories(std::filesystem::path(dir_ + L"\\cli"));
    const std::wstring cli = in_quotes(cli_);
    std::printf("references: the command line under Wine\n");

    // What one call costs before it reads anything: started and given one small torrent.
    std::vector<double> one;
    for (int run = 0; run < 5; ++run) {
      DWORD code = 0;
      one.push_back(run_command(cli + L" describe --mode 0 --raw " + paths_.front(),
                                dir_ + L"\\cli\\one.out", &code));
    }
    results_.put("cli_call_s", median(one));

    int calls = 0;
    const double describe = run_in_calls(cli + L" describe --mode 0 --raw", L"describe", &calls);
    if (describe >= 0) {
      results_.put("cli_describe_s", describe);
      results_.put("cli_describe_calls", std::to_string(calls));
      // The report's text is these blocks (in the list's order), each after a line of "="
      // and "∞:" with the row's path: its length in the box is known.
      const std::string blocks = outputs_of(L"describe", calls);
      report_length_ =
          ::MultiByteToWideChar(936, 0, blocks.data(), static_cast<int>(blocks.size()), nullptr, 0);
      constexpr long kHeadChars = 55 + 2 + 2 + 2;  // "=" x 55, CR LF, "∞:", CR LF after the path
      for (const auto& path : paths_) report_length_ += kHeadChars + static_cast<long>(path.size());
      results_.put("cli_describe_chars", std::to_string(report_length_));
    }

    const double search = run_in_calls(cli + L" search --raw " + word_, L"search", &calls);
    if (search >= 0) {
      results_.put("cli_search_s", search);
      results_.put("cli_search_calls", std::to_string(calls));
      std::istringstream lines(outputs_of(L"search", calls));
      std::set<std::wstring> found;
      for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) found.insert(gui::wide(line));
      }
      results_.put("cli_search_hits", std::to_string(found.size()));
      results_.put("cli_search_hits_right",
                   found == std::set<std::wstring>(hits_.begin(), hits_.end()) ? "yes" : "no");
    }

    std::vector<double> finds;
    std::size_t found = 0;
    for (int run = 0; run < 3; ++run) {
      DWORD code = 0;
      finds.push_back(
          run_command(cli + L" find --raw " + drive_ + L"\\", dir_ + L"\\cli\\find.out", &code));
      std::istringstream lines(read_bytes(dir_ + L"\\cli\\find.out"));
      found = 0;
      for (std::string line; std::getline(lines, line);) ++found;
    }
    results_.put("cli_find_s", median(finds));
    results_.put("cli_find_files", std::to_string(found));
  }

  // The Windows build's describing against a plain read of the same files, 500 of them.
  void describing_500() {
    std::filesystem::create_directories(std::filesystem::path(dir_ + L"\\cli"));
    const std::vector<std::wstring> some(
        paths_.begin(), paths_.begin() + std::min<std::size_t>(500, paths_.size()));
    std::wstring list;
    for (const auto& path : some) list += L' ' + path;
    // The commands take turns, so that a change in the machine's load meets them all.
    const std::vector<std::wstring> commands = {
        in_quotes(cli_) + L" search --raw " + word_ + list,
        in_quotes(cli_) + L" describe --mode 0 --raw" + list, in_quotes(read_files_) + list};
    std::vector<std::vector<double>> runs(commands.size());
    for (int run = 0; run < 8; ++run) {
      for (std::size_t c = 0; c < commands.size(); ++c) {
        DWORD code = 0;
        const double taken = run_command(commands[c], dir_ + L"\\cli\\500.out", &code);
        if (run > 0) runs[c].push_back(taken);  // the first run warms the cache
      }
    }
    std::printf("the describing of %zu torrents under Wine\n", some.size());
    results_.put("cli500_files", std::to_string(some.size()));
    results_.put("cli500_search_s", median(runs[0]));
    results_.put("cli500_describe_s", median(runs[1]));
    results_.put("read500_s", median(runs[2]));
  }

  // --- the window -------------------------------------------------------------------------

  std::wstring list_file() const { return program_dir_ + L"\\torrentdat.db"; }
  std::wstring fixture() const { return dir_ + L"\\torrentdat.db"; }

  // A fresh copy of the program in its folder, with the given list file (none when empty).
  bool prepare_program(const std::wstring& list_source) const {
    std::filesystem::create_directories(std::filesystem::path(program_dir_));
    if (!::CopyFileW(gui::program_path().c_str(), (program_dir_ + L"\\morvalebt.exe").c_str(),
                     FALSE))
      return false;
    ::DeleteFileW(list_file().c_str());
    return list_source.empty() || ::CopyFileW(list_source.c_str(), list_file().c_str(), FALSE);
  }

  // Starts the program and waits until its window shows `rows` rows, the first one drawn.
  // The time goes in as startup (with the time until the window first showed).
  bool start(int rows, bool timed) {
    stop_program();
    const auto begin = Clock::now();
    program_ = std::make_unique<gui::Program>(program_dir_);
    if (!program_->started()) return fail("the program did not start");
    std::unique_ptr<Stretch> stretch;
    if (timed)
      stretch = std::make_unique<Stretch>(results_, "startup", program_->pid(), nullptr, begin);
    Clock::time_point shown{};
    const bool up = wait_for(
        [&] {
          if (!program_->running()) return true;
          if (!main_) {
            HWND found = main_window_of(program_->pid());
            if (!found || !::IsWindowVisible(found)) return false;
            main_ = found;
            shown = Clock::now();
          }
          HWND list = control(id::kTorrentList);
          return gui::row_count(list) == rows && (rows == 0 || gui::row_name_drawn(list, 0));
        },
        kLongWait);
    const auto end = Clock::now();
    if (!up || !program_->running() || !main_) return fail("the window did not show its rows");
    ui_thread_ =
        ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, ::GetWindowThreadProcessId(main_, nullptr));
    if (stretch) {
      results_.put("startup_window_s", seconds_between(begin, shown));
      stretch->set_thread(ui_thread_);
      stretch->finish(end);
    }
    return true;
  }

  void stop_program() {
    if (ui_thread_) ::CloseHandle(ui_thread_);
    ui_thread_ = nullptr;
    program_.reset();  // ends a program still running
    main_ = nullptr;
  }

  HWND control(int control_id) const { return gui::find_control(main_, control_id); }
  std::wstring status() const { return gui::text_of(control(id::kStatusLine)); }
  int rows() const { return gui::row_count(control(id::kTorrentList)); }

  FILETIME list_file_time() const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(list_file().c_str(), GetFileExInfoStandard, &data)) return {};
    return data.ftLastWriteTime;
  }

  // Closes the program by "×" or Alt+F4 and times it until the process has ended; checks
  // that the list file was written meanwhile.
  bool close(const std::string& key, bool by_keys) {
    const FILETIME before = list_file_time();
    ::Sleep(20);
    HWND close_label = control(id::kCloseLabel);
    if (by_keys) {
      // The pointer rests on the list, where a wait cursor would show.
      gui::move_mouse(gui::centre_of(control(id::kTorrentList)));
      if (!gui::bring_to_front(main_)) return fail("MainWindow could not be brought forward");
    } else {
      // "×" acts when the button is released over it.
      gui::move_mouse(gui::centre_of(close_label));
      gui::left_button(true);
      ::Sleep(100);
    }
    const HCURSOR pointer = current_pointer();
    Stretch stretch(results_, key, program_->pid(), ui_thread_);
    if (by_keys)
      gui::keys({VK_MENU, VK_F4});
    else
      gui::left_button(false);
    // Watched meanwhile: when the new list file took its place, which splits the close into
    // the save and the rest; and whether the pointer changed its shape before that, while the
    // window showed. Under Wine a cursor's handle is its process's own, so which shape it
    // took cannot be told from here, only that the one shown before gave way to another (as
    // a wait cursor makes it).
    DWORD code = STILL_ACTIVE;
    Clock::time_point saved_at{};
    bool pointer_changed = false;
    const auto deadline = Clock::now() + kLongWait;
    while (code == STILL_ACTIVE && Clock::now() < deadline) {
      if (saved_at == Clock::time_point{} && ::IsWindowVisible(main_)) {
        const HCURSOR now = current_pointer();
        if (now != pointer && ::IsWindowVisible(main_)) pointer_changed = true;
      }
      code = program_->wait_exit(kPoll);
      const FILETIME now = list_file_time();
      if (saved_at == Clock::time_point{} && ::CompareFileTime(&now, &before) > 0)
        saved_at = Clock::now();
    }
    if (code == STILL_ACTIVE) return fail("the program did not end");
    stretch.finish();
    if (saved_at != Clock::time_point{})
      results_.put(key + "_list_written_s", seconds_between(stretch.start(), saved_at));
    const FILETIME after = list_file_time();
    const bool saved = ::CompareFileTime(&after, &before) > 0;
    results_.put(key + "_saved", saved ? "yes" : "no");
    results_.put(key + "_pointer_changed", pointer_changed ? "yes" : "no");
    stop_program();
    return true;
  }

  // A disk search of the drive into an empty list; the list it leaves, saved by a close,
  // becomes the fixture.
  bool disk_search() {
    std::printf("disk search of %ls\n", drive_.c_str());
    if (!prepare_program({}) || !start(0, false)) return fail("the program did not start");
    HWND box = control(id::kDriveBox);
    const LRESULT index = gui::send_text(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), drive_);
    if (index < 0) return fail("the drive box does not list the drive");
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (gui::send_value(control(id::kOneDrive), BM_GETCHECK) != BST_CHECKED)
      gui::click(control(id::kOneDrive));
    gui::move_mouse(gui::centre_of(control(id::kDiskSearchButton)));
    Stretch stretch(results_, "disksearch", program_->pid(), ui_thread_);
    gui::left_button(true);
    gui::left_button(false);
    if (!wait_for([&] { return status() == kSearchStarting; }, kShortWait))
      return fail("the search did not start");
    results_.put("disksearch_started_s", seconds_between(stretch.start(), Clock::now()));
    if (!wait_for([&] { return status().rfind(kSearchEnded, 0) == 0; }, kLongWait))
      return fail("the search did not end");
    stretch.finish();
    const int found = rows();
    results_.put("disksearch_rows", std::to_string(found));
    if (found != static_cast<int>(paths_.size())) return fail("the search found other files");
    if (!close("close_after_search", false)) return false;
    if (!::CopyFileW(list_file().c_str(), fixture().c_str(), FALSE))
      return fail("the list file could not be kept");
    return true;
  }

  // Start-up from the fixture, then "×"; start-up from what that saved, then Alt+F4.
  bool start_and_close(bool with_closes) {
    std::printf("start-up with %zu rows and closing\n", paths_.size());
    const int count = static_cast<int>(paths_.size());
    if (!prepare_program(fixture())) return fail("the program could not be prepared");
    if (!start(count, true)) return false;
    if (with_closes && !close("close_x", false)) return false;
    if (!with_closes) return true;
    if (!start(count, true)) return fail("the list saved by \"×\" did not come back whole");
    if (!close("close_altf4", true)) return false;
    // The list saved by Alt+F4 comes back whole too.
    if (!start(count, false)) return fail("the list saved by Alt+F4 did not come back whole");
    stop_program();
    return true;
  }

  // The content search for the planted word over the listed rows. The search ends without
  // a sign on the screen, so its end is read from the window's thread: its processor time
  // rises all along while it works (by 20 ms or more in any half second, even when the
  // machine is busy) and hardly at all when it waits for messages. The end is the last rise
  // of a working stretch, once the thread has idled for a second and a half with the hits
  // all there.
  bool content_search() {
    std::printf("content search for %ls\n", word_.c_str());
    HWND box = control(id::kSearchBox);
    HWND results = control(id::kResultList);
    gui::send_text(box, WM_SETTEXT, 0, word_);
    gui::move_mouse(gui::centre_of(control(id::kSearchButton)));
    Stretch stretch(results_, "content", program_->pid(), ui_thread_);
    gui::left_button(true);
    gui::left_button(false);
    const int expected = static_cast<int>(hits_.size());
    std::deque<std::pair<Clock::time_point, double>> samples;
    Clock::time_point last_rise = Clock::now();
    Clock::time_point last_working = last_rise;
    Clock::time_point end = last_rise;
    Clock::time_point notice_at{};
    const bool ended = wait_for(
        [&] {
          const auto now = Clock::now();
          const double cpu = cpu_seconds(ui_thread_);
          if (!samples.empty() && cpu > samples.back().second) last_rise = now;
          samples.emplace_back(now, cpu);
          while (samples.size() > 1 && now - samples.front().first > milliseconds(500))
            samples.pop_front();
          if (samples.back().second - samples.front().second >= 0.02) {
            last_working = now;
            end = last_rise;
          }
          // Without hits the search ends with a notice, which marks its end exactly.
          if (notice_at == Clock::time_point{} && !gui::dialogs(program_->pid()).empty())
            notice_at = now;
          const auto idle = now - last_working;
          const int count = static_cast<int>(gui::send_value(results, LB_GETCOUNT));
          return idle >= milliseconds(1500) && (count == expected || idle >= seconds(5));
        },
        kLongWait);
    if (!ended) return fail("the content search did not end");
    stretch.finish(end);
    if (notice_at != Clock::time_point{}) {
      results_.put("content_notice_s", seconds_between(stretch.start(), notice_at));
      for (HWND notice : gui::dialogs(program_->pid())) gui::answer(notice, IDOK);
    }
    std::set<std::wstring> lines;
    for (const auto& line : gui::list_box_lines(results)) lines.insert(line);
    results_.put("content_hits", std::to_string(lines.size()));
    results_.put("content_hits_right",
                 lines == std::set<std::wstring>(hits_.begin(), hits_.end()) ? "yes" : "no");
    return true;
  }

  // The report: building, until the bar stands at 100 and the navigation bar is back; then
  // filling ReportWindow, until its box holds the whole text and answers. Both ends are
  // seen through what needs no answer from the program (the windows' visibility) or what
  // waits for its answer (the box's length).
  bool report() {
    std::printf("report of %d rows\n", rows());
    HWND nav = control(id::kNavBar);
    gui::move_mouse(gui::centre_of(control(id::kReportButton)));
    auto build = std::make_unique<Stretch>(results_, "report_build", program_->pid(), ui_thread_);
    gui::left_button(true);
    gui::left_button(false);
    if (!wait_for([&] { return !::IsWindowVisible(nav); }, kShortWait))
      return fail("the report did not start");
    if (!wait_for([&] { return ::IsWindowVisible(nav) != 0; }, kLongWait))
      return fail("the report was not built");
    build->finish();
    build.reset();
    Stretch fill(results_, "report_fill", program_->pid(), ui_thread_);
    // Filled once the box holds as much as the command line's text makes; a box that keeps
    // another length for five seconds is taken as filled when it got there (and the lengths
    // are reported).
    long length = -1;
    auto changed = Clock::now();
    bool settled = false;
    const bool filled = wait_for(
        [&] {
          HWND window = window_of_class(program_->pid(), kReportClass);
          HWND box = window ? gui::find_control(window, id::kReportBox) : nullptr;
          if (!box || !::IsWindowVisible(window)) return false;
          const auto now_length = static_cast<long>(gui::send_value(box, WM_GETTEXTLENGTH));
          if (now_length != length) {
            length = now_length;
            changed = Clock::now();
          }
          if (length > 0 && length == report_length_) return true;
          settled = length > 0 && Clock::now() - changed >= seconds(5);
          return settled;
        },
        kLongWait);
    if (!filled) return fail("ReportWindow did not get the whole text");
    if (settled)
      fill.finish(changed);
    else
      fill.finish();
    results_.put("report_chars", std::to_string(length));
    results_.put("report_bar",
                 std::to_string(gui::send_value(control(id::kReportProgress), PBM_GETPOS)));
    if (report_length_ > 0)
      results_.put("report_chars_right", length == report_length_ ? "yes" : "no");
    if (HWND window = window_of_class(program_->pid(), kReportClass))
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    return true;
  }

  // A 10 MB thunder link pasted into the tools page's input box with Ctrl+V, then decoded
  // by the button; the probe runs on two seconds after the address shows.
  bool paste() {
    std::printf("a 10 MB link pasted and decoded\n");
    const std::string address = "http://big.example.cn/" + std::string(7'500'000, 'a');
    const std::wstring link =
        L"thunder://" + gui::wide(testing_support::base64_encode("AA" + address + "ZZ"));
    gui::click(control(id::kToolsButton));
    if (!wait_for([&] { return gui::shown_page(main_) == 4; }, kShortWait))
      return fail("the tools page did not show");
    if (!gui::set_clipboard_text(link)) return fail("the clipboard did not take the link");
    HWND input = control(id::kLinkInput);
    HWND output = control(id::kLinkOutput);
    gui::click(input);
    if (!wait_for([&] { return gui::focus_in_thread_of(main_) == input; }, kShortWait))
      return fail("the input box did not get the focus");
    gui::keys({VK_CONTROL, VK_HOME});
    gui::keys({VK_CONTROL, VK_SHIFT, VK_END});
    Stretch all(results_, "paste", program_->pid(), ui_thread_);
    const auto begin = Clock::now();
    gui::keys({VK_CONTROL, 'V'});
    if (!wait_for(
            [&] {
              return gui::send_value(input, WM_GETTEXTLENGTH) == static_cast<LRESULT>(link.size());
            },
            kLongWait))
      return fail("the link did not arrive in the box");
    results_.put("paste_in_box_s", seconds_between(begin, Clock::now()));
    const auto press = Clock::now();
    gui::click(control(id::kDecodeButton));
    if (!wait_for(
            [&] {
              return gui::send_value(output, WM_GETTEXTLENGTH) ==
                     static_cast<LRESULT>(address.size());
            },
            kLongWait))
      return fail("the address did not show");
    const auto decoded = Clock::now();
    results_.put("paste_decoded_s", seconds_between(press, decoded));
    ::Sleep(2000);
    all.finish(decoded);
    return true;
  }

  bool fail(const char* why) const {
    std::fprintf(stderr, "window_bench: %s\n", why);
    std::fflush(stderr);
    return false;
  }

  int count() const { return static_cast<int>(paths_.size()); }

 private:
  std::wstring dir_;
  std::wstring program_dir_;
  std::wstring drive_;
  std::wstring cli_;
  std::wstring read_files_;
  std::wstring word_;
  Results results_;
  std::vector<std::wstring> paths_;
  std::vector<std::wstring> hits_;
  long report_length_ = 0;
  std::unique_ptr<gui::Program> program_;
  HWND main_ = nullptr;
  HANDLE ui_thread_ = nullptr;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::set<std::wstring> phases;
  std::wstringstream list(argc > 1 ? argv[1] : L"");
  for (std::wstring phase; std::getline(list, phase, L',');)
    if (!phase.empty()) phases.insert(phase);
  const auto wanted = [&](const wchar_t* phase) { return phases.count(phase) > 0; };

  Bench bench;
  std::string why;
  if (!bench.ready(why)) {
    std::fprintf(stderr, "window_bench: %s\n", why.c_str());
    return 2;
  }
  bool ok = true;
  // The references first: the report's check needs the command line's text.
  if (wanted(L"cli") || wanted(L"report")) bench.references();
  if (wanted(L"describe500")) bench.describing_500();
  if (wanted(L"fixture") || wanted(L"disksearch")) ok = bench.disk_search() && ok;
  if (wanted(L"startup") || wanted(L"close")) ok = bench.start_and_close(wanted(L"close")) && ok;
  if (wanted(L"content") || wanted(L"report") || wanted(L"paste")) {
    std::printf("one more start-up for the content search, the report and the paste\n");
    if (bench.prepare_program(bench.fixture()) && bench.start(bench.count(), false)) {
      if (wanted(L"content")) ok = bench.content_search() && ok;
      if (wanted(L"report")) ok = bench.report() && ok;
      if (wanted(L"paste")) ok = bench.paste() && ok;
    } else {
      ok = false;
    }
    bench.stop_program();
  }
  return ok ? 0 : 1;
}
