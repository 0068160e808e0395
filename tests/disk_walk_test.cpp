#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "list/torrent_rows.h"
#include "platform/directory.h"
#include "search/disk_walk.h"
#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
constexpr char kSep = platform::kPathSeparator;

// A tree under a temporary directory, and what a walk over it reports: one
// "location|name|size" text per torrent, location relative to the tree, in walk order.
class DiskWalkTest : public testing::Test {
 protected:
  std::string root() const { return dir_.path() + kSep; }

  void file(const std::string& relative, std::size_t size) const {
    fs::create_directories(fs::path(dir_.path_of(relative)).parent_path());
    dir_.write(relative, std::string(size, 'x'));
  }

  std::vector<std::string> walk(search::WalkHooks hooks = {}) {
    std::vector<std::string> rows;
    const std::string base = root();
    hooks.found = [&](std::string_view location, std::string_view name, std::int64_t size) {
      EXPECT_EQ(location.substr(0, base.size()), base);
      EXPECT_EQ(location.back(), kSep);
      rows.push_back(std::string(location.substr(base.size())) + "|" + std::string(name) + "|" +
                     std::to_string(size));
    };
    stopped_ = search::walk_for_torrents(base, hooks);
    return rows;
  }

  testing_support::TempDir dir_;
  bool stopped_ = false;
};

std::string sub(std::initializer_list<const char*> parts) {
  std::string out;
  for (const char* part : parts) (out += part) += kSep;
  return out;
}

// What is listed: names matching "*.torrent" in any letter case, below 525000 bytes,
// hidden ones included; other names, bigger files and directories named like torrents are not.
TEST_F(DiskWalkTest, ListsSmallTorrentFilesByThePattern) {
  file("boundary.torrent", 524999);
  file("limit.torrent", 525000);
  file("huge.torrent", 600000);
  file("empty.torrent", 0);
  file("UPPER.TORRENT", 10);
  file("Mixed.ToRrEnt", 11);
  file(".hidden.torrent", 12);
  file("notes.txt", 5);
  file("a.torrent.txt", 5);
  file("torrent", 5);
  fs::create_directories(dir_.path_of("folder.torrent"));
  std::vector<std::string> rows = walk();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"|.hidden.torrent|12", "|Mixed.ToRrEnt|11",
                                            "|UPPER.TORRENT|10", "|boundary.torrent|524999",
                                            "|empty.torrent|0"}));
  EXPECT_FALSE(stopped_);
}

// For the tools that read every torrent anyway: files of any size, their sizes unread.
TEST_F(DiskWalkTest, AnySizeListsBigTorrentFilesToo) {
  file("small.torrent", 10);
  file("limit.torrent", 525000);
  file("sub/huge.TORRENT", 600000);
  file("notes.txt", 600000);
  search::WalkHooks hooks;
  hooks.any_size = true;
  std::vector<std::string> rows = walk(hooks);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"sub" + std::string(1, kSep) + "|huge.TORRENT|-1",
                                            "|limit.torrent|-1", "|small.torrent|-1"}));
}

// Depth first: a directory's files, in the order the file system lists them, come before
// anything found in its subdirectories, and each subtree is finished before the next.
TEST_F(DiskWalkTest, FilesOfADirectoryComeBeforeItsSubdirectories) {
  for (const char* name : {"r1.torrent", "r2.torrent", "r3.torrent", "r4.torrent"}) file(name, 1);
  file("a/a.torrent", 2);
  file("a/b/b.torrent", 3);
  file("a/b/c/c.torrent", 4);
  file("z/z.torrent", 5);
  file(".dot/d.torrent", 6);
  const std::vector<std::string> rows = walk();
  ASSERT_EQ(rows.size(), 9u);

  std::vector<std::string> listed;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    if (entry.is_regular_file()) listed.push_back("|" + entry.path().filename().string() + "|1");
  }
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4), listed);

  const std::vector<std::string> a_tree = {sub({"a"}) + "|a.torrent|2",
                                           sub({"a", "b"}) + "|b.torrent|3",
                                           sub({"a", "b", "c"}) + "|c.torrent|4"};
  const auto a = std::find(rows.begin(), rows.end(), a_tree[0]);
  ASSERT_NE(a, rows.end());
  ASSERT_LE(a + 3, rows.end());
  EXPECT_EQ(std::vector<std::string>(a, a + 3), a_tree);
  EXPECT_NE(std::find(rows.begin() + 4, rows.end(), sub({"z"}) + "|z.torrent|5"), rows.end());
  EXPECT_NE(std::find(rows.begin() + 4, rows.end(), sub({".dot"}) + "|d.torrent|6"), rows.end());
}

// The stop request is polled before every entry: set while the first file is handled, it
// lets that file through and ends both listings of every directory still open.
TEST_F(DiskWalkTest, AStopRequestEndsTheWalkAtItsNextEntry) {
  file("one.torrent", 1);
  file("two.torrent", 2);
  file("sub/three.torrent", 3);
  file("sub/deeper/four.torrent", 4);
  struct Case {
    int stop_at_dispatch;  // 0: never
    std::size_t rows;
    bool stopped;
  } cases[] = {{0, 4, false}, {1, 0, true}, {2, 1, true}, {3, 2, true}};
  for (const Case& c : cases) {
    int dispatches = 0;
    bool stop = false;
    search::WalkHooks hooks;
    hooks.dispatch = [&] { stop = stop || ++dispatches == c.stop_at_dispatch; };
    hooks.stop_requested = [&] { return stop; };
    EXPECT_EQ(walk(hooks).size(), c.rows) << c.stop_at_dispatch;
    EXPECT_EQ(stopped_, c.stopped) << c.stop_at_dispatch;
  }
}

// Messages are dispatched before the directory and before every entry of both lists.
TEST_F(DiskWalkTest, DispatchesBeforeEveryDirectoryAndEntry) {
  file("one.torrent", 1);
  file("big.torrent", 525000);
  file("sub/two.torrent", 2);
  int dispatches = 0;
  search::WalkHooks hooks;
  hooks.dispatch = [&] { ++dispatches; };
  walk(hooks);
  // root, its 2 files, its "." and "..", its 1 subdirectory; sub, its 1 file, its "." and
  // "..".
  EXPECT_EQ(dispatches, 10);
}

// A stop requested at any dispatch but the walk's very last one (before its last entry,
// after which nothing is left to poll) ends the walk as stopped, the dispatch as the last
// folder is entered included: an empty folder still has its "." and ".." entries, and the
// stop is polled at each of them.
TEST_F(DiskWalkTest, AStopAtAnyDispatchIsSeenEvenAsAnEmptyLastFolderBegins) {
  file("one.torrent", 1);
  fs::create_directories(dir_.path_of("sub" + std::string(1, kSep) + "empty"));
  int total = 0;
  search::WalkHooks counting;
  counting.dispatch = [&] { ++total; };
  walk(counting);
  ASSERT_FALSE(stopped_);
  ASSERT_GT(total, 0);
  for (int stop_at = 1; stop_at < total; ++stop_at) {
    int dispatches = 0;
    bool stop = false;
    search::WalkHooks hooks;
    hooks.dispatch = [&] { stop = stop || ++dispatches == stop_at; };
    hooks.stop_requested = [&] { return stop; };
    walk(hooks);
    EXPECT_TRUE(stopped_) << "stop at dispatch " << stop_at << " of " << total;
  }
}

// A file that vanishes after it was listed is still reported, with the size -1 that shows
// as "-0 KB"; a directory that vanishes before it is entered yields nothing.
TEST_F(DiskWalkTest, EntriesVanishingDuringTheWalkAreHandledQuietly) {
  file("gone.torrent", 100);
  file("sub/lost.torrent", 100);
  int dispatches = 0;
  search::WalkHooks hooks;
  hooks.dispatch = [&] {
    if (++dispatches == 2) {  // before the first entry: the file and the directory are listed
      fs::remove(dir_.path_of("gone.torrent"));
      fs::remove_all(dir_.path_of("sub"));
    }
  };
  const std::vector<std::string> rows = walk(hooks);
  EXPECT_EQ(rows, std::vector<std::string>{"|gone.torrent|-1"});
  EXPECT_EQ(list::size_text(-1, " KB"), "-0 KB");
}

TEST_F(DiskWalkTest, ADirectoryThatCannotBeListedYieldsNothing) {
  const std::string missing = dir_.path_of("missing") + kSep;
  int found = 0;
  search::WalkHooks hooks;
  hooks.found = [&](std::string_view, std::string_view, std::int64_t) { ++found; };
  EXPECT_FALSE(search::walk_for_torrents(missing, hooks));
  EXPECT_EQ(found, 0);
}

#ifdef _WIN32
TEST_F(DiskWalkTest, HiddenAndSystemFilesAndDirectoriesAreListed) {
  file("secret.torrent", 7);
  file("system/inside.torrent", 8);
  ASSERT_TRUE(::SetFileAttributesA(dir_.path_of("secret.torrent").c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(::SetFileAttributesA(dir_.path_of("system").c_str(), FILE_ATTRIBUTE_DIRECTORY |
                                                                       FILE_ATTRIBUTE_HIDDEN |
                                                                       FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(walk(), (std::vector<std::string>{"|secret.torrent|7", "system\\|inside.torrent|8"}));
}
#endif

// Links are never followed into directories: a cycle of links ends, and nothing is
// listed twice. A link to a torrent file is listed like the file.
TEST_F(DiskWalkTest, DirectoryLinksAreNotEntered) {
#ifdef _WIN32
  // Under Wine the tree is made beforehand by make_link_tree.sh, with Unix links; a link
  // to a file is listed as the file it leads to.
  const char* tree = std::getenv("MORVALE_LINK_TREE");
  if (tree == nullptr) GTEST_SKIP() << "no tree with directory links (MORVALE_LINK_TREE)";
  std::string base = std::string(tree) + kSep;
  std::replace(base.begin(), base.end(), '/', kSep);
  std::vector<std::string> rows;
  search::WalkHooks hooks;
  hooks.found = [&](std::string_view location, std::string_view name, std::int64_t size) {
    rows.push_back(std::string(location.substr(base.size())) + "|" + std::string(name) + "|" +
                   std::to_string(size));
  };
  EXPECT_FALSE(search::walk_for_torrents(base, hooks));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"real\\|inner.torrent|9", "|link.torrent|9"}));
#else
  file("real/inner.torrent", 9);
  fs::create_directory_symlink(dir_.path(), dir_.path_of("real/up"));
  fs::create_directory_symlink(dir_.path_of("real"), dir_.path_of("across"));
  fs::create_directory_symlink(dir_.path_of("real"), dir_.path_of("folder.torrent"));
  fs::create_symlink(dir_.path_of("real/inner.torrent"), dir_.path_of("link.torrent"));
  fs::create_symlink(dir_.path_of("nowhere"), dir_.path_of("dangling.torrent"));
  std::vector<std::string> rows = walk();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"real/|inner.torrent|9", "|dangling.torrent|-1",
                                            "|link.torrent|9"}));
#endif
}

// Directories deeper than the system's path limit cannot be listed: the walk passes over
// them quietly and reports what lies above them.
TEST_F(DiskWalkTest, DirectoriesBeyondThePathLimitYieldNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the tree is made with POSIX calls relative to a directory";
#else
  const std::string level(200, 'd');
  constexpr int kLevels = 25;  // 25 * 201 bytes: beyond the 4096-byte limit
  file("top.torrent", 1);
  int fd = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < kLevels; ++i) {
    ASSERT_EQ(::mkdirat(fd, level.c_str(), 0755), 0) << i;
    const int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0) << i;
    fd = next;
    if (i == 1 || i == kLevels - 1) ::close(::openat(fd, "x.torrent", O_WRONLY | O_CREAT, 0644));
  }
  ::close(fd);
  const std::vector<std::string> rows = walk();
  EXPECT_EQ(rows, (std::vector<std::string>{"|top.torrent|1",
                                            sub({level.c_str(), level.c_str()}) + "|x.torrent|0"}));
  // Removed from the bottom up, relative to each parent, as a full path would be too long.
  fd = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY);
  std::vector<int> parents;
  for (int i = 0; i < kLevels; ++i) {
    parents.push_back(fd);
    fd = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
  }
  ::unlinkat(fd, "x.torrent", 0);
  ::close(fd);
  for (int i = kLevels - 1; i >= 0; --i) {
    ::unlinkat(parents[i], "x.torrent", 0);
    ::unlinkat(parents[i], level.c_str(), AT_REMOVEDIR);
    ::close(parents[i]);
  }
#endif
}

TEST(DriveRoots, AreLettersAndColonsOfTheSystemsDrives) {
  const std::vector<std::string> roots = platform::list_drive_roots();
#ifdef _WIN32
  ASSERT_FALSE(roots.empty());  // Wine maps at least C: and Z:
  for (const std::string& root : roots) {
    ASSERT_EQ(root.size(), 2u);
    EXPECT_TRUE(root[0] >= 'A' && root[0] <= 'Z') << root;
    EXPECT_EQ(root[1], ':');
  }
  EXPECT_NE(std::find(roots.begin(), roots.end(), "C:"), roots.end());
  EXPECT_TRUE(platform::is_fixed_drive("C:\\"));
  EXPECT_FALSE(platform::is_fixed_drive("\\\\nowhere\\"));
#else
  EXPECT_TRUE(roots.empty());
#endif
}

}  // namespace
