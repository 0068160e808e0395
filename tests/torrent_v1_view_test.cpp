/*
 * Tests torrent_v1_view, which returns no value for a v1 torrent without padding files and
 * otherwise returns a rewritten torrent in v1 form. Padding entries are dropped. For v2 or hybrid
 * torrents, the file tree becomes a length or a files list, the v2 keys go, and an empty pieces
 * entry is added where there is none. It also checks that TorrentReader's may_need_v1_view is set
 * for every torrent that gets a view.
 */
#include "metadata/torrent_v1_view.h"
#include "metadata/torrent_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(TorrentV1View, WritesModernTorrentsAsV1AndLeavesOthersAlone) {
  // A file tree holding one file "a" of 5 bytes, shared by the v2 and hybrid cases.
  const std::string tree_a = "9:file treed1:ad0:d6:lengthi5e11:pieces root1:reee";
  struct Case {
    std::string label, torrent;
    std::optional<std::string> view;
  } cases[] = {
      {"v1 without padding", "d4:infod6:lengthi5e4:name1:a6:pieces0:ee", std::nullopt},
      {"v1, keys unsorted", "d4:infod4:name1:a6:lengthi5e6:pieces0:ee", std::nullopt},
      {"v1 with an attr that is not padding",
       "d4:infod5:filesld4:attr1:x6:lengthi1e4:pathl1:xeee4:name1:a6:pieces0:ee", std::nullopt},
      {"not a torrent", "d4:attr1:p", std::nullopt},
      {"v1 with padding",
       "d1:z0:4:infod5:filesld6:lengthi1e4:pathl1:xeed4:attr1:p6:lengthi3e4:pathl4:.pad1:3eed6:"
       "lengthi2e4:pathl4:.pad1:2eed6:lengthi4e4:pathl1:yeee4:name1:a6:pieces0:ee",
       "d1:z0:4:infod5:filesld6:lengthi1e4:pathl1:xeed6:lengthi4e4:pathl1:yeee4:name1:a6:pieces0:"
       "ee"},
      {"hybrid",
       "d4:infod" + tree_a +
           "6:lengthi5e12:meta versioni2e4:name1:a6:pieces0:e"
           "12:piece layersd1:r0:ee",
       "d4:infod6:lengthi5e4:name1:a6:pieces0:ee"},
      {"v2, one file named like the torrent",
       "d8:announce1:t4:infod" + tree_a +
           "12:meta versioni2e4:name1:a12:piece lengthi16384ee"
           "12:piece layersdee",
       "d8:announce1:t4:infod6:lengthi5e4:name1:a12:piece lengthi16384e6:pieces0:ee"},
      {"v2, one file named otherwise", "d4:infod" + tree_a + "12:meta versioni2e4:name1:bee",
       "d4:infod5:filesld6:lengthi5e4:pathl1:aeee4:name1:b6:pieces0:ee"},
      {"v2, a tree with folders and padding, keys in their order",
       "d4:infod9:file treed1:dd1:xd0:d6:lengthi1eee1:pd0:d4:attr1:p6:lengthi9eee"
       "e1:yd0:d6:lengthi2eeee12:meta versioni2e4:name1:nee",
       "d4:infod5:filesld6:lengthi1e4:pathl1:d1:xeed6:lengthi2e4:pathl1:yeee4:name1:n6:pieces0:"
       "ee"},
      {"v2, the top level's order kept, the info keys sorted",
       "d1:zi1e4:infod4:name1:a12:meta versioni2e" + tree_a + "e1:ai2ee",
       "d1:zi1e4:infod6:lengthi5e4:name1:a6:pieces0:e1:ai2ee"},
      {"v2, a malformed tree", "d4:infod9:file treed1:ai1ee12:meta versioni2e4:name1:aee",
       std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(metadata::torrent_v1_view(c.torrent), c.view) << c.label;
    // Describing asks the view only of torrents whose key text decoding saw a sign of one.
    metadata::TorrentReader reader;
    reader.set_content(c.torrent);
    reader.decode();
    // Only one direction is checked: a view implies the flag, but the flag is not checked for
    // torrents without a view.
    if (c.view) {
      EXPECT_TRUE(reader.may_need_v1_view()) << c.label;
    }
  }
  // A negative integer ends the key text's decoding early, before the padding entry.
  metadata::TorrentReader reader;
  const std::string late_padding =
      "d4:infod5:filesld6:lengthi-1e4:pathl1:xeed4:attr1:p6:lengthi3e4:pathl1:peee"
      "4:name1:a6:pieces0:ee";
  reader.set_content(late_padding);
  reader.decode();
  EXPECT_TRUE(metadata::torrent_v1_view(late_padding).has_value());
  // The flag is still set though decoding stopped before the "attr" entry, so it does not depend
  // on reaching that entry.
  EXPECT_TRUE(reader.may_need_v1_view());
  // Nothing of the kind in a plain v1 torrent.
  reader.set_content("d4:infod6:lengthi5e4:name4:attx6:pieces0:ee");
  reader.decode();
  EXPECT_FALSE(reader.may_need_v1_view());
}

}  // namespace
