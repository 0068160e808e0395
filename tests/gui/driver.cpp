/*
 * Drives the program's windows from the test process for the GUI tests. It starts a copy of the
 * program in a temporary folder, finds its windows and controls by class and id, acts on them
 * through injected mouse and keyboard input, and reads back what they show. Messages go through
 * send, which gives up on a hung program. List view messages whose structures hold pointers use
 * RemoteMemory, a block allocated in the list's own process. Waiting is done by wait_until, which
 * polls every 10 ms until a deadline. Screen captures identify message box icons, check that row
 * text is drawn and become PNG screenshots.
 */
#include "tests/gui/driver.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "art/png.h"

namespace gui {
namespace {

// How long to sleep between two looks at a condition: short enough to catch a 200 ms
// state, long enough to leave the program the processor.
constexpr std::chrono::milliseconds kPoll{10};

// Messages to another process's windows give up after this, so a hung program fails the
// test in place of hanging it.
constexpr UINT kMessageTimeoutMs = 5000;

// A failed or timed-out send reads as 0, the same as a window that answers 0. SMTO_ABORTIFHUNG
// returns at once when the system already judges the target hung.
LRESULT send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                             &result))
    return 0;
  return static_cast<LRESULT>(result);
}

// The first call gives the size including the terminating zero, the second the length without it.
// For a value "D:" that is 3 then 2, and the resize drops the zero. An unset variable gives size 0
// and an empty string.
std::wstring environment(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length);
  return value;
}

// Memory in another process, for the list view messages whose structures hold pointers:
// those are not carried across processes, so the structure and its text buffer must live
// in the list's own process.
class RemoteMemory {
 public:
  // Opens the window's process with only the rights to allocate, read and write its memory, then
  // commits `size` bytes there. If either step fails, ok() is false.
  RemoteMemory(HWND window, std::size_t size) : size_(size) {
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             process_of(window));
    if (process_)
      address_ =
          ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  // The block is freed through the handle it was made with, so the handle is closed last.
  ~RemoteMemory() {
    if (address_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) ::CloseHandle(process_);
  }
  // A copy would free the same remote block and close the same handle a second time.
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  bool ok() const { return address_ != nullptr; }
  // The pointer lies in the other process's address space. It is only passed to that process or to
  // Read/WriteProcessMemory, never dereferenced here.
  char* address(std::size_t offset = 0) const { return static_cast<char*>(address_) + offset; }
  LPARAM param() const { return reinterpret_cast<LPARAM>(address_); }
  // Ranges past the allocation are refused: offset 1000 with 100 bytes fails on a 1024-byte block.
  // Success also needs every byte copied.
  bool write(const void* bytes, std::size_t size, std::size_t offset = 0) const {
    SIZE_T done = 0;
    return offset + size <= size_ &&
           ::WriteProcessMemory(process_, address(offset), bytes, size, &done) && done == size;
  }
  // Bounded the same way as write: the whole range must lie in the block and be read in full.
  bool read(void* bytes, std::size_t size, std::size_t offset = 0) const {
    SIZE_T done = 0;
    return offset + size <= size_ &&
           ::ReadProcessMemory(process_, address(offset), bytes, size, &done) && done == size;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  std::size_t size_;
};

// SendInput injects the events in order into the system's input stream, so they reach whichever
// window has the focus or lies under the cursor.
void send_inputs(std::vector<INPUT> inputs) {
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// With KEYEVENTF_UNICODE the virtual key stays 0 and the scan field carries the UTF-16 code unit.
INPUT key_input(WORD virtual_key, WORD scan, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  return input;
}

// Collects every window an enumeration passes into the vector behind `found`.
BOOL CALLBACK collect_window(HWND window, LPARAM found) {
  // Returning TRUE continues the enumeration, so every window is collected.
  reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

// EnumChildWindows walks all descendants, not only direct children, so nested controls such as the
// edit box inside a combo box are found too.
std::vector<HWND> children(HWND root) {
  std::vector<HWND> found;
  ::EnumChildWindows(root, collect_window, reinterpret_cast<LPARAM>(&found));
  return found;
}

// all_windows has already dropped hidden windows; this keeps those owned by pid.
std::vector<HWND> visible_top_level(DWORD pid) {
  std::vector<HWND> mine;
  for (HWND window : all_windows())
    if (process_of(window) == pid) mine.push_back(window);
  return mine;
}

// Trailing backslashes go before an ordinal, case-insensitive compare, so "C:\Temp\" equals
// "c:\temp". A path that is empty or all backslashes never matches.
bool same_path(std::wstring a, std::wstring b) {
  for (auto* path : {&a, &b})
    while (!path->empty() && path->back() == L'\\') path->pop_back();
  return !a.empty() && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Prints the reason to stderr and returns false, so a caller can write `return fail(...)`.
bool fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}

}  // namespace

// The answer is written into a buffer that must lie in the dialog's process.
std::wstring dialog_folder(HWND dialog) {
  // CDM_GETFOLDERPATH must write into a buffer in the dialog's process, hence the 1024-character
  // remote block.
  constexpr std::size_t kChars = 1024;
  RemoteMemory memory(dialog, kChars * sizeof(wchar_t));
  if (!memory.ok()) return {};
  const auto length = send(dialog, CDM_GETFOLDERPATH, kChars, memory.param());
  // The reply counts characters including the zero. "C:\a" gives 5 and a string of 4. A reply of 1
  // or less means no path; one over kChars did not fit.
  if (length <= 1 || static_cast<std::size_t>(length) > kChars) return {};
  std::wstring path(static_cast<std::size_t>(length) - 1, L'\0');  // the count holds the 0
  memory.read(path.data(), path.size() * sizeof(wchar_t));
  return path;
}

// Replaces the text of a one-line edit box by typing it. The box gets the focus through a real
// click; its old text is then selected with the keys Home and Shift+End, which arrive after
// the click (a message such as EM_SETSEL would overtake the queued click, whose press then
// puts the caret back at the end), so that typing replaces it. When the keys did not arrive
// (no keyboard focus to be had) the text is set directly.
bool enter_text(HWND box, std::wstring_view value) {
  click(box);
  // The focus is read in the box's own thread, since a plain GetFocus here sees only this thread.
  // A timeout is not fatal: the read-back below decides.
  wait_until([&] { return focus_in_thread_of(box) == box; }, std::chrono::milliseconds(5000));
  keys({VK_HOME});
  keys({VK_SHIFT, VK_END});
  type(value);
  // Injected input is handled asynchronously, so the text is read back for up to 5 s before the
  // fallback.
  if (wait_until([&] { return text_of(box) == value; }, std::chrono::milliseconds(5000)))
    return true;
  std::fprintf(stderr, "typing did not reach the box (it holds \"%s\"); setting its text\n",
               utf8(text_of(box)).c_str());
  // WM_SETTEXT needs a zero-terminated string, which a string_view need not end in. The system
  // carries this text across processes.
  const std::wstring copy(value);
  send(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
  return text_of(box) == value;
}

// Returns as soon as the condition holds. After the deadline the condition is checked once more,
// so a state reached during the last sleep still counts.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return condition();
    std::this_thread::sleep_for(kPoll);
  }
}

// The first call measures the UTF-8 size in bytes and the second fills it. With an explicit length
// no terminating zero is read or written. Empty input returns early because a zero size would mean
// failure.
std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

// Mirrors utf8: measure in UTF-16 units, then convert. Empty input returns early for the same
// reason.
std::wstring wide(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
  return out;
}

// The test runner sets these. An empty result means unset: Program starts nothing and
// save_screenshot saves nothing.
std::wstring program_path() { return environment(L"MORVALE_GUI_PROGRAM"); }
std::wstring screenshot_folder() { return environment(L"MORVALE_GUI_SCREENSHOTS"); }
std::wstring test_drive() { return environment(L"MORVALE_GUI_DRIVE"); }

// --- Folder -------------------------------------------------------------------------------

Folder::Folder(std::wstring_view name) {
  wchar_t temp[MAX_PATH + 1];
  // GetTempPathW returns the folder with a trailing backslash, possibly in short 8.3 form.
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  std::wstring base(temp, length);
  // The long form, as the open dialog and the program's own paths spell it.
  wchar_t long_form[MAX_PATH + 1];
  // A return of 0 (failure) or over the buffer (more room needed) keeps the form from
  // GetTempPathW.
  const DWORD long_length = ::GetLongPathNameW(base.c_str(), long_form, MAX_PATH + 1);
  if (long_length > 0 && long_length <= MAX_PATH) base.assign(long_form, long_length);
  // One trailing backslash is dropped so that path_ gets exactly one separator.
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  path_ = base + L"\\morvale-gui-" + std::wstring(name);
  // A leftover folder of the same name is removed first, so each test starts empty. Errors are
  // ignored; a folder that cannot be made only shows later as failed writes.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path_), ignored);
  std::filesystem::create_directories(std::filesystem::path(path_), ignored);
}

// Removes the folder and all it holds, ignoring errors such as files still open.
Folder::~Folder() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

// The name may hold backslashes, like "a\b.torrent". Its subfolder must already exist, since write
// does not create it.
std::wstring Folder::path_of(std::wstring_view name) const {
  return path_ + L"\\" + std::wstring(name);
}

// The temporary stream is closed at the end of the statement, so the file is complete on return.
// Binary mode writes the bytes without newline translation.
void Folder::write(std::wstring_view name, std::string_view bytes) const {
  std::ofstream(std::filesystem::path(path_of(name)), std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Moving the end of an emptied file leaves a hole, which reads as zeros.
bool Folder::write_zeros(std::wstring_view name, std::int64_t size) const {
  // CREATE_ALWAYS truncates any existing file, so the file starts empty before it is extended.
  HANDLE file = ::CreateFileW(path_of(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = size;
  const bool sized = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  ::CloseHandle(file);
  // The size is read back from the file system, so a size the disk could not give returns false.
  // The high and low halves join into the 64-bit size.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return sized && ::GetFileAttributesExW(path_of(name).c_str(), GetFileExInfoStandard, &data) &&
         (static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow) == size;
}

// A missing file and an empty file both give an empty string.
std::string Folder::read(std::wstring_view name) const {
  std::ifstream in(std::filesystem::path(path_of(name)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds direct entries only, files and folders alike. They are sorted by code unit, so the order
// does not depend on the file system. A missing folder gives an empty list.
std::vector<std::wstring> Folder::names() const {
  std::vector<std::wstring> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
    found.push_back(entry.path().filename().wstring());
  std::sort(found.begin(), found.end());
  return found;
}

// --- Program ------------------------------------------------------------------------------

Program::Program(const std::wstring& folder) {
  // The program runs as folder\morvalebt.exe with folder as its working directory.
  const std::wstring source = program_path();
  const std::wstring copy = folder + L"\\morvalebt.exe";
  // With no program configured process_ stays null, so running() is false and wait_main_window
  // stops at its first look.
  if (source.empty()) return;
  // Wine now and then fails a copy or a start for a moment on a busy machine; say why and
  // try again before giving up.
  PROCESS_INFORMATION info{};
  bool started = false;
  // Up to three attempts, 500 ms apart. The copy is skipped once the file exists, so later
  // attempts only retry the start.
  for (int attempt = 1; attempt <= 3 && !started; ++attempt) {
    if (attempt > 1) ::Sleep(500);
    if (::GetFileAttributesW(copy.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !::CopyFileW(source.c_str(), copy.c_str(), FALSE)) {
      std::fprintf(stderr, "copying the program failed (error %lu)\n", ::GetLastError());
      continue;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // The quoted path also goes in as the first argument of the command line. command is a mutable
    // string because CreateProcessW may write into it.
    std::wstring command = L"\"" + copy + L"\"";
    started = ::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &info) != FALSE;
    if (!started)
      std::fprintf(stderr, "starting the program failed (error %lu)\n", ::GetLastError());
  }
  if (!started) return;
  ::CloseHandle(info.hThread);
  process_ = info.hProcess;
  pid_ = info.dwProcessId;
}

// A program still running is killed and awaited before its handle is closed.
Program::~Program() {
  terminate();
  if (process_) ::CloseHandle(process_);
}

bool Program::running() const {
  // A zero-time wait that times out means the process has not exited.
  return process_ && ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// STILL_ACTIVE (259) stands for both "no process" and "not exited within the deadline". Otherwise
// the result is the program's own exit code.
DWORD Program::wait_exit(std::chrono::milliseconds deadline) const {
  if (!process_) return STILL_ACTIVE;
  if (::WaitForSingleObject(process_, static_cast<DWORD>(deadline.count())) != WAIT_OBJECT_0)
    return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  ::GetExitCodeProcess(process_, &code);
  return code;
}

// Polls the program's visible top-level windows for the main window's class. It stops early with
// nullptr once the program has exited.
HWND Program::wait_main_window() const {
  HWND found = nullptr;
  wait_until([&] {
    for (HWND window : windows())
      if (class_of(window) == L"MorvaleBT.MainWindow") found = window;
    return found != nullptr || !running();
  });
  return found;
}

std::vector<HWND> Program::windows() const { return visible_top_level(pid_); }

// Unlike windows(), this enumerates hidden windows too, so it finds one that exists but is not
// shown.
HWND Program::window_of_class(std::wstring_view class_name) const {
  std::vector<HWND> all;
  ::EnumWindows(collect_window, reinterpret_cast<LPARAM>(&all));
  for (HWND window : all)
    if (process_of(window) == pid_ && class_of(window) == class_name) return window;
  return nullptr;
}

// Kills the program with exit code 1 and waits up to kDeadline for it to go.
void Program::terminate() {
  if (!running()) return;
  ::TerminateProcess(process_, 1);
  // The next run may start only when this one is gone, with its single-instance marker.
  ::WaitForSingleObject(process_, static_cast<DWORD>(kDeadline.count()));
}

// --- Controls -----------------------------------------------------------------------------

HWND find_control(HWND root, int id) {
  // Returns the first descendant with that id in enumeration order, or nullptr.
  for (HWND child : children(root))
    if (::GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

// The copied count can be below the reported length, so the text is cut to the smaller of the two.
// A timed-out send gives length 0 and an empty string. The system carries both messages across
// processes.
std::wstring text_of(HWND window) {
  const auto length = static_cast<std::size_t>(send(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  const auto copied = static_cast<std::size_t>(
      send(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return text;
}

std::wstring class_of(HWND window) {
  wchar_t name[256];
  // A failed call returns 0, giving an empty class name.
  const int length = ::GetClassNameW(window, name, 256);
  return std::wstring(name, static_cast<std::size_t>(std::max(length, 0)));
}

DWORD process_of(HWND window) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  return pid;
}

// Page n is the control with id 1200 + n, for n from 0 to 4. If only 1201 is visible the result is
// 1. It is -1 when none or more than one is visible.
int shown_page(HWND main_window) {
  int shown = -1;
  for (int n = 0; n < 5; ++n) {
    HWND page = find_control(main_window, 1200 + n);
    if (page && ::IsWindowVisible(page)) {
      if (shown != -1) return -1;
      shown = n;
    }
  }
  return shown;
}

HWND focus_in_thread_of(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // GetGUIThreadInfo reads the focus of the thread owning the window, which works across
  // processes. It is nullptr on failure or when that thread has no focus.
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::pair<int, int> selection_of(HWND edit) {
  // EM_GETSEL packs the start in the low word and the end in the high word.
  const auto both = static_cast<DWORD>(send(edit, EM_GETSEL, 0, 0));
  return {static_cast<int>(LOWORD(both)), static_cast<int>(HIWORD(both))};
}

LRESULT send_value(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return send(window, message, wparam, lparam);
}

// Copies the text into a zero-terminated string. Only messages the system knows to carry text
// reach the other process with it.
LRESULT send_text(HWND window, UINT message, WPARAM wparam, std::wstring_view text) {
  const std::wstring copy(text);
  return send(window, message, wparam, reinterpret_cast<LPARAM>(copy.c_str()));
}

// --- Input --------------------------------------------------------------------------------

POINT centre_of(HWND window) {
  // The centre of the whole window rectangle, frame included, in screen coordinates.
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void move_mouse(POINT at) {
  ::SetCursorPos(at.x, at.y);
  // A real move as well, so the window under the pointer sees it arrive.
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  // Absolute input uses 0..65535 across the primary screen, and adding half the width rounds. On a
  // 1024-wide screen x 512 gives (33554432 + 512) / 1024 = 32768.
  input.mi.dx = static_cast<LONG>((at.x * 65536 + width / 2) / width);
  input.mi.dy = static_cast<LONG>((at.y * 65536 + height / 2) / height);
  send_inputs({input});
  // The cursor is checked for up to 2 s and set again if the injected move landed elsewhere, so
  // the following button event happens at the right point.
  wait_until(
      [&] {
        POINT now{};
        ::GetCursorPos(&now);
        if (now.x == at.x && now.y == at.y) return true;
        ::SetCursorPos(at.x, at.y);
        return false;
      },
      std::chrono::milliseconds(2000));
}

void left_button(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // The button event has no coordinates and takes effect wherever the cursor is.
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  send_inputs({input});
}

void right_click_at(POINT at) {
  move_mouse(at);
  // Both events go in one SendInput call, so no other input can come between them.
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  send_inputs({inputs[0], inputs[1]});
}

// press and release are separate so a test can hold the button down between them.
void press(HWND window) {
  move_mouse(centre_of(window));
  left_button(true);
}

void release(HWND window) {
  move_mouse(centre_of(window));
  left_button(false);
}

void click(HWND window) {
  move_mouse(centre_of(window));
  left_button(true);
  left_button(false);
}

void click_at(POINT at) {
  move_mouse(at);
  left_button(true);
  left_button(false);
}

// The cursor does not move between the two clicks, and no pause is made, so the system counts them
// as a double-click.
void double_click(POINT at) {
  move_mouse(at);
  for (int i = 0; i < 2; ++i) {
    left_button(true);
    left_button(false);
  }
}

void key(WORD virtual_key, bool down) {
  // The scan code is taken from the current keyboard layout, so a program reading scan codes sees
  // the usual key.
  const WORD scan = static_cast<WORD>(::MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
  send_inputs({key_input(virtual_key, scan, down ? 0 : KEYEVENTF_KEYUP)});
}

// Keys go down in order and come up in reverse: {VK_SHIFT, VK_END} gives Shift down, End down, End
// up, Shift up.
void keys(std::initializer_list<WORD> chord) {
  for (WORD k : chord) key(k, true);
  for (auto k = std::rbegin(chord); k != std::rend(chord); ++k) key(*k, false);
}

// Each UTF-16 unit goes as a Unicode press and release, whatever the layout. A character beyond
// the BMP goes as its two surrogates. Everything goes in one SendInput call.
void type(std::wstring_view text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    inputs.push_back(key_input(0, static_cast<WORD>(c), KEYEVENTF_UNICODE));
    inputs.push_back(key_input(0, static_cast<WORD>(c), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
  send_inputs(std::move(inputs));
}

// Visible top-level windows of every process, in EnumWindows order (z-order).
std::vector<HWND> all_windows() {
  std::vector<HWND> all;
  ::EnumWindows(collect_window, reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> visible;
  for (HWND window : all)
    if (::IsWindowVisible(window)) visible.push_back(window);
  return visible;
}

bool bring_to_front(HWND window) {
  // SetForegroundWindow may be refused, so it is retried for up to 5 s until the window is in
  // front.
  return wait_until(
      [&] {
        if (::GetForegroundWindow() == window) return true;
        ::SetForegroundWindow(window);
        return false;
      },
      std::chrono::milliseconds(5000));
}

// --- Dialogs ------------------------------------------------------------------------------

bool menu_shown(DWORD pid) {
  // "#32768" is the system class of pop-up menus.
  for (HWND window : visible_top_level(pid))
    if (class_of(window) == L"#32768") return true;
  return false;
}

// When several menus are up, the last one in enumeration order is returned.
HWND wait_menu(DWORD pid) {
  HWND found = nullptr;
  wait_until([&] {
    for (HWND window : visible_top_level(pid))
      if (class_of(window) == L"#32768") found = window;
    return found != nullptr;
  });
  return found;
}

// "#32770" is the system dialog class, shared by message boxes and the common dialogs.
std::vector<HWND> dialogs(DWORD pid) {
  std::vector<HWND> found;
  for (HWND window : visible_top_level(pid))
    if (class_of(window) == L"#32770") found.push_back(window);
  return found;
}

// An empty title matches any dialog, otherwise the caption must match exactly. The last match in
// enumeration order is kept.
HWND wait_dialog(DWORD pid, std::wstring_view title) {
  HWND found = nullptr;
  wait_until([&] {
    for (HWND dialog : dialogs(pid))
      if (title.empty() || text_of(dialog) == title) found = dialog;
    return found != nullptr;
  });
  return found;
}

std::string describe(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kNone: return "no icon";
    case BoxIcon::kInformation: return "information";
    case BoxIcon::kQuestion: return "question";
    case BoxIcon::kWarning: return "warning";
    case BoxIcon::kError: return "error";
    case BoxIcon::kOther: return "another icon";
  }
  return "?";
}

namespace {

// Paints `width` x `height` pixels with `paint` into a 32-bit bitmap compatible with
// `reference` (nullptr: the screen) and returns them, every pixel opaque; empty if the bitmap
// could not be made.
art::Image paint_image(HDC reference, int width, int height,
                       const std::function<void(HDC)>& paint) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // Rows then run from the top down, in the order the loop below copies them into the image.
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC memory = ::CreateCompatibleDC(reference);
  void* bits = nullptr;
  // With no reference, the memory DC itself gives the format.
  HBITMAP bitmap = ::CreateDIBSection(reference ? reference : memory, &info, DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
  art::Image image;
  if (bitmap && bits) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    paint(memory);
    ::GdiFlush();
    image = art::Image(width, height);
    const auto* source = static_cast<const std::uint32_t*>(bits);
    // The bitmap's fourth byte is not alpha: every pixel is opaque.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
      image.pixels[i] = 0xFF000000u | (source[i] & 0x00FFFFFFu);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  return image;
}

// A system icon drawn here as a static control draws it: at `width` x `height` over the
// background colour (0x00RRGGBB).
art::Image draw_icon(LPCWSTR which, int width, int height, std::uint32_t background) {
  return paint_image(nullptr, width, height, [&](HDC memory) {
    // The 0x00RRGGBB value is split into its three bytes for RGB.
    HBRUSH brush = ::CreateSolidBrush(
        RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
    const RECT all{0, 0, width, height};
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(memory, 0, 0, ::LoadIconW(nullptr, which), width, height, 0, nullptr, DI_NORMAL);
  });
}

// The mean difference per colour channel of two pictures of the same size.
double difference(const art::Image& a, const art::Image& b) {
  // Pictures of different sizes, or empty ones, give 255, the largest difference. Alpha is left
  // out. One pixel differing by 30, 0 and 0 gives 30 / 3 = 10.
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16}) {
      const int x = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
      const int y = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      sum += std::abs(x - y);
    }
  return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

// The icon control's pixels on the screen against each system icon drawn here at the same
// size over the same background (its corner pixel, where no icon draws): the nearest one,
// when it is near enough to be that icon.
BoxIcon icon_on_screen(HWND icon_control) {
  // The capture is taken once settled, so an icon still being painted is not judged.
  const art::Image shown = settled_capture(icon_control);
  if (shown.pixels.empty()) return BoxIcon::kOther;
  // The top-left pixel is taken as the background colour.
  const std::uint32_t background = shown.pixels[0] & 0x00FFFFFFu;
  const struct {
    LPCWSTR id;
    BoxIcon kind;
  } icons[] = {{IDI_ASTERISK, BoxIcon::kInformation},
               {IDI_QUESTION, BoxIcon::kQuestion},
               {IDI_EXCLAMATION, BoxIcon::kWarning},
               {IDI_HAND, BoxIcon::kError}};
  BoxIcon nearest = BoxIcon::kOther;
  double least = 255;
  for (const auto& icon : icons) {
    const double d = difference(shown, draw_icon(icon.id, shown.width, shown.height, background));
    if (d < least) {
      least = d;
      nearest = icon.kind;
    }
  }
  // Drawn the same way by the same system, the right icon matches exactly; the information
  // and question icons differ by about 5.
  constexpr double kNearEnough = 1;
  // least starts at 255, so kOther also stands when no icon comes within 1.
  return least <= kNearEnough ? nearest : BoxIcon::kOther;
}

}  // namespace

// The caption is the title. The first non-empty Static text becomes the message, and the first
// visible icon control with an icon sets icon and icon_kind. Buttons and other classes are
// skipped.
MessageBoxTexts read_message_box(HWND box) {
  MessageBoxTexts texts;
  texts.title = text_of(box);
  for (HWND child : children(box)) {
    if (class_of(child) != L"Static") continue;
    const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    if ((style & SS_TYPEMASK) == SS_ICON) {
      // A box without an icon keeps its icon control, empty or hidden.
      if (!texts.icon && ::IsWindowVisible(child) && send(child, STM_GETICON, 0, 0) != 0) {
        texts.icon = true;
        texts.icon_kind = icon_on_screen(child);
      }
      continue;
    }
    const std::wstring text = text_of(child);
    if (!text.empty() && texts.text.empty()) texts.text = text;
  }
  return texts;
}

bool answer(HWND box, int button_id) {
  // The button is found by its id, such as IDOK or IDNO. It is false when the box has no such
  // button.
  HWND button = ::GetDlgItem(box, button_id);
  if (!button) return false;
  click(button);
  if (wait_until([&] { return !::IsWindow(box); }, std::chrono::milliseconds(5000))) return true;
  // The click did not reach it (the box lies under another window): press it by message.
  std::fprintf(stderr, "the click did not close the box; pressing its button by message\n");
  // BM_CLICK presses the button as a click would, then the box's destruction is awaited for the
  // default time.
  send(button, BM_CLICK, 0, 0);
  return wait_until([&] { return !::IsWindow(box); });
}

std::wstring dialog_file_name(HWND dialog) {
  HWND box = file_name_box(dialog);
  return box ? text_of(box) : std::wstring();
}

// Types the whole path into the name box and presses Save. It succeeds once the dialog window is
// destroyed.
bool save_as(HWND dialog, const std::wstring& path) {
  HWND box = file_name_box(dialog);
  if (!box) return fail("the save dialog has no file name box");
  if (!enter_text(box, path)) return fail("the file name could not be typed");
  HWND save = ::GetDlgItem(dialog, IDOK);
  if (!save) return fail("the save dialog has no Save button");
  click(save);
  if (wait_until([&] { return !::IsWindow(dialog); })) return true;
  return fail("the save dialog stayed open; its box holds " + utf8(text_of(box)));
}

std::wstring clipboard_text() {
  std::wstring text;
  // Empty when the clipboard cannot be opened or holds no Unicode text. Copying stops at the first
  // zero.
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

DWORD clipboard_locale() {
  DWORD locale = 0;
  // 0 when the clipboard cannot be opened or has no locale entry.
  if (!::OpenClipboard(nullptr)) return locale;
  if (HANDLE data = ::GetClipboardData(CF_LOCALE)) {
    if (const auto* value = static_cast<const DWORD*>(::GlobalLock(data))) {
      locale = *value;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return locale;
}

bool set_clipboard_text(std::wstring_view text) {
  if (!::OpenClipboard(nullptr)) return false;
  ::EmptyClipboard();
  // One more unit than the text, zero-filled, so the copy ends in a terminating zero.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  bool put = false;
  if (void* target = memory ? ::GlobalLock(memory) : nullptr) {
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  }
  // After a successful SetClipboardData the system owns the memory; otherwise it is freed here.
  if (memory && !put) ::GlobalFree(memory);
  ::CloseClipboard();
  return put;
}

// The edit box where the open dialog takes the file names: in a combo box on the newer
// dialog, a plain edit box on the older one.
HWND file_name_box(HWND dialog) {
  // cmb13 and edt1 are the common dialog control ids from dlgs.h.
  HWND combo = ::GetDlgItem(dialog, cmb13);
  if (combo) {
    for (HWND child : children(combo))
      if (class_of(child) == L"Edit") return child;
  }
  return ::GetDlgItem(dialog, edt1);
}

bool choose_files(HWND dialog, const std::wstring& folder, const std::vector<std::wstring>& names) {
  HWND box = file_name_box(dialog);
  if (!box) return fail("the open dialog has no file name box");
  // Typing a folder and Enter takes the dialog there (unless it shows that folder already,
  // as it does when it opens where it was last closed).
  const auto in_folder = [&] { return same_path(dialog_folder(dialog), folder); };
  if (!in_folder()) {
    if (!enter_text(box, folder)) return fail("the folder could not be typed");
    // Enter as a separate press and release triggers the dialog's default action on the typed
    // folder.
    key(VK_RETURN, true);
    key(VK_RETURN, false);
    if (!wait_until(in_folder)) {
      // A picture of the dialog is saved to show where it went instead.
      save_screenshot(dialog, L"open-dialog-failure");
      return fail("the dialog did not go to the folder; it shows " + utf8(dialog_folder(dialog)));
    }
  }
  std::wstring chosen;
  // Each name is quoted and joined by a space: {"a.torrent", "b c.torrent"} becomes "a.torrent" "b
  // c.torrent" in quotes, the form the dialog reads as several files.
  for (const auto& name : names) chosen += (chosen.empty() ? L"\"" : L" \"") + name + L"\"";
  if (!enter_text(box, chosen)) return fail("the file names could not be typed");
  HWND open = ::GetDlgItem(dialog, IDOK);
  if (!open) return fail("the open dialog has no Open button");
  click(open);
  if (wait_until([&] { return !::IsWindow(dialog); })) return true;
  return fail("the dialog stayed open; its box holds " + utf8(text_of(box)));
}

// --- The list view ------------------------------------------------------------------------

int row_count(HWND list) { return static_cast<int>(send(list, LVM_GETITEMCOUNT, 0, 0)); }

namespace {

// Cells longer than 1023 characters are cut.
constexpr std::size_t kCellChars = 1024;

// Room in the program for an item and its text, made once for any number of cells.
class CellReader {
 public:
  // One block holds an LVITEMW at offset 0 followed by the text buffer. The item's pszText can
  // then point into the same block in the list's process.
  explicit CellReader(HWND list)
      : list_(list), memory_(list, sizeof(LVITEMW) + kCellChars * sizeof(wchar_t)) {}

  // The row goes in wParam and the column in iSubItem. The reply is the number of characters
  // copied, and only that many are read back.
  std::wstring text(int row, int column) const {
    if (!memory_.ok()) return L"<no memory in the program>";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<LPWSTR>(memory_.address(sizeof(LVITEMW)));
    item.cchTextMax = static_cast<int>(kCellChars);
    const wchar_t none = L'\0';
    memory_.write(&item, sizeof(item));
    memory_.write(&none, sizeof(none), sizeof(LVITEMW));
    const auto length = static_cast<std::size_t>(
        send(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), memory_.param()));
    // Capped at kCellChars - 1, leaving room for the zero.
    std::wstring text(std::min(length, kCellChars - 1), L'\0');
    if (!text.empty()) memory_.read(text.data(), text.size() * sizeof(wchar_t), sizeof(LVITEMW));
    return text;
  }

  int image(int row) const {
    // -2 marks an unreadable image: no remote memory, or a failed LVM_GETITEMW.
    if (!memory_.ok()) return -2;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = -2;
    memory_.write(&item, sizeof(item));
    if (!send(list_, LVM_GETITEMW, 0, memory_.param())) return -2;
    memory_.read(&item, sizeof(item));
    // The list fills iImage in the remote item, so the item is read back first.
    return item.iImage;
  }

 private:
  HWND list_;
  RemoteMemory memory_;
};

}  // namespace

std::wstring cell_text(HWND list, int row, int column) {
  // Each call makes its own remote block; read_rows shares one reader across all cells.
  return CellReader(list).text(row, column);
}

int check_state(HWND list, int row) {
  const auto state = static_cast<UINT>(
      send(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
  // The state image index sits in bits 12 to 15. State 0x2000 gives index 2, returned as 1
  // (checked). Index 1 gives 0 (unchecked), and no state image gives -1.
  return static_cast<int>(state >> 12) - 1;
}

int image_of(HWND list, int row) { return CellReader(list).image(row); }

// LVM_SETITEMSTATE reads its item from the list's process, hence the remote block. Index 2 is
// checked and 1 unchecked, matching check_state.
bool set_check(HWND list, int row, bool checked) {
  RemoteMemory memory(list, sizeof(LVITEMW));
  if (!memory.ok()) return false;
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  memory.write(&item, sizeof(item));
  return send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), memory.param()) != 0;
}

// Sets both selected and focused on the row, as a click would leave them.
bool select_row(HWND list, int row) {
  RemoteMemory memory(list, sizeof(LVITEMW));
  if (!memory.ok()) return false;
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  memory.write(&item, sizeof(item));
  return send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), memory.param()) != 0;
}

int selected_row(HWND list) {
  // Searching from -1 starts at the first row. The reply is the first selected row, or -1 if none
  // is.
  return static_cast<int>(send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

namespace {

// A part of a row's rectangle (LVIR_...), in screen coordinates.
RECT row_rect(HWND list, int row, int part) {
  RECT rect{};
  RemoteMemory memory(list, sizeof(RECT));
  if (!memory.ok()) return rect;
  // LVM_GETITEMRECT takes the part to measure in rect.left.
  rect.left = part;
  memory.write(&rect, sizeof(rect));
  // The rectangle comes back in client coordinates; its two corners are then mapped to the screen.
  // A failure gives an empty RECT.
  if (!send(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), memory.param())) return RECT{};
  memory.read(&rect, sizeof(rect));
  ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

POINT row_name_point(HWND list, int row) {
  // The middle of the row's label, a point for clicking on its name.
  const RECT label = row_rect(list, row, LVIR_LABEL);
  return POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
}

// The list's text is black on white; its grid lines are light, and the icon lies outside
// the label.
bool row_name_drawn(HWND list, int row) {
  // Counts dark pixels inside the label, clipped to the list's window. Dark means every channel
  // below 0x60. Five or more count as drawn text.
  const RECT label = row_rect(list, row, LVIR_LABEL);
  RECT shown{};
  ::GetWindowRect(list, &shown);
  const art::Image image = capture(list);
  const auto dark = [](std::uint32_t pixel) {
    return (pixel & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && ((pixel >> 16) & 0xFF) < 0x60;
  };
  int dark_pixels = 0;
  for (int y = std::max(label.top, shown.top); y < std::min(label.bottom, shown.bottom); ++y) {
    for (int x = std::max(label.left, shown.left); x < std::min(label.right, shown.right); ++x) {
      // The capture starts at the window's top-left, so screen points are shifted by it.
      const int at_x = x - shown.left;
      const int at_y = y - shown.top;
      if (at_x < image.width && at_y < image.height && dark(image.at(at_x, at_y))) ++dark_pixels;
    }
  }
  return dark_pixels >= 5;
}

// The check box lies just left of the row's icon, as wide as the row is high.
POINT row_check_point(HWND list, int row) {
  // An icon starting at x 120 with height 16 gives the point x 112 at its vertical middle.
  const RECT icon = row_rect(list, row, LVIR_ICON);
  const int height = icon.bottom - icon.top;
  return POINT{icon.left - height / 2, (icon.top + icon.bottom) / 2};
}

std::vector<ListRow> read_rows(HWND list, int columns) {
  std::vector<ListRow> rows;
  const CellReader reader(list);
  // The count is read once, so rows added while reading are left out.
  const int count = row_count(list);
  for (int row = 0; row < count; ++row) {
    ListRow r;
    for (int column = 0; column < columns; ++column) r.cells.push_back(reader.text(row, column));
    r.check = check_state(list, row);
    r.image = reader.image(row);
    rows.push_back(std::move(r));
  }
  return rows;
}

// Cells "x" and "y", check 0 and image 0 give "x | y | check 0, image 0".
std::string describe(const ListRow& row) {
  std::string text;
  for (const auto& cell : row.cells) text += utf8(cell) + " | ";
  return text + "check " + std::to_string(row.check) + ", image " + std::to_string(row.image);
}

std::vector<std::string> describe(const std::vector<ListRow>& rows) {
  std::vector<std::string> texts;
  for (const auto& row : rows) texts.push_back(describe(row));
  return texts;
}

// The system carries the text of LB_GETTEXT across processes.
std::vector<std::wstring> list_box_lines(HWND list_box) {
  std::vector<std::wstring> lines;
  const LRESULT count = send(list_box, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = send(list_box, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // LB_ERR (-1) is clamped to 0, so a failed read gives an empty line.
    std::wstring line(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    const LRESULT got =
        send(list_box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
    lines.push_back(line);
  }
  return lines;
}

// --- Screen -------------------------------------------------------------------------------

art::Image capture(HWND window) {
  // Copies whatever the screen shows in the window's rectangle, windows over it included. A window
  // of zero size gives an empty image.
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  HDC screen = ::GetDC(nullptr);
  art::Image image = paint_image(screen, width, height, [&](HDC memory) {
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  });
  ::ReleaseDC(nullptr, screen);
  return image;
}

// Painting follows a change a little later: the picture is taken once two looks agree.
art::Image settled_capture(HWND window) {
  // Captures 50 ms apart for up to 3 s. The latest one is returned even if two never agreed.
  art::Image image = capture(window);
  wait_until(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        art::Image again = capture(window);
        const bool same = again.pixels == image.pixels;
        image = std::move(again);
        return same;
      },
      std::chrono::milliseconds(3000));
  return image;
}

// False when no screenshot folder is set, the capture is empty or the write fails. A file of the
// same name is overwritten.
bool save_screenshot(HWND window, std::wstring_view name) {
  const std::wstring folder = screenshot_folder();
  if (folder.empty()) return false;
  const art::Image image = settled_capture(window);
  if (image.pixels.empty()) return false;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(folder), ignored);
  const std::string png = art::encode_png(image);
  std::ofstream out(std::filesystem::path(folder + L"\\" + std::wstring(name) + L".png"),
                    std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace gui
