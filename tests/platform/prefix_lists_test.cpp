// The two small readers discovery uses: Steam's list of library folders and the prefix of
// a Lutris game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/lutris_game_config.h"
#include "platform/steam_library_list.h"

namespace quorvane {
namespace {

using platform::lutris::gamePrefix;
using platform::steam::libraryFolders;
using Folders = std::vector<std::string>;

// The rows together fix the rule: a folder comes from a numbered key directly inside a top-level
// object, either as the key's own string value or as the "path" directly inside its block. Keys
// with other names, and a "path" one level deeper, give nothing. Text that breaks off keeps the
// entries already complete: with "/a" closed and "/b" missing its end quote, the result is just
// "/a".
TEST(SteamLibraryList, ListsEachNumberedEntrysPath) {
  const struct {
    const char* name;
    std::string vdf;
    // Vector equality also checks order, so folders must come back in file order. Empty text and
    // text without a usable entry both expect an empty list; the reader does not tell them apart.
    Folders expected;
  } cases[] = {
      {"current form, apps and other keys around the path",
       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
       "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"1100\"\t\t\"1\"\n\t\t}\n\t}\n"
       "\t\"1\"\n\t{\n\t\t\"label\"\t\t\"fast\"\n\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n\t}\n}\n",
       {"/home/u/.local/share/Steam", "/mnt/games/SteamLibrary"}},
      {"older form: the path is the entry's value",
       "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
       "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"/mnt/a\"\n\t\"2\"\t\t\"/mnt/b\"\n}\n",
       {"/mnt/a", "/mnt/b"}},
      {"escapes, comments, a condition, unquoted tokens, any letter case of path",
       "// written by hand\nlibraryfolders { 0 { PATH \"/mnt/with \\\"quote\\\" and \\\\ slash\" [$LINUX]\n"
       "// \"path\" \"/commented\"\n} }",
       {"/mnt/with \"quote\" and \\ slash"}},
      {"a path nested deeper, or in an entry that is not numbered, is no library",
       "\"libraryfolders\" { \"0\" { \"apps\" { \"path\" \"/deep\" } } \"contentstatsid\" { \"path\" \"/x\" } }",
       {}},
      {"a second top-level object is read the same way",
       "\"a\" { \"1\" \"/one\" } \"b\" { \"2\" { \"path\" \"/two\" } }", {"/one", "/two"}},
      {"cut inside a string: what came before", "\"libraryfolders\" { \"0\" { \"path\" \"/a\" } \"1\" { \"path\" \"/b",
       {"/a"}},
      {"stray closing braces", "} } \"libraryfolders\" { \"1\" \"/a\" }", {"/a"}},
      {"empty", "", {}},
      {"a value with no key before the brace", "{ { \"path\" \"/a\" } }", {}},
  };
  for (const auto& c : cases) {
    // The trace lasts for one pass of the loop, so a failure names its row, and EXPECT lets the
    // remaining rows run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(libraryFolders(c.vdf), c.expected);
  }
}

// Only a "prefix" key directly inside the top-level "game" mapping counts, whatever the indent
// width or the keys around it. A # starts a comment only after a blank, so "/home/u/a#b   # moved"
// yields "/home/u/a#b"; inside single quotes '' stands for one quote.
TEST(LutrisGameConfig, ReadsTheGamesPrefix) {
  const struct {
    const char* name;
    std::string yaml;
    // Holds nullopt for a missing key, an empty value and forms the reader declines, such as a
    // block scalar or an unclosed quote. An empty string would not equal nullopt, so returning one
    // for "prefix:" fails its row.
    std::optional<std::string> expected;
  } cases[] = {
      {"as Lutris writes it",
       "game:\n  arch: win64\n  exe: /home/u/Games/gtr/drive_c/GTR/GTR.exe\n  prefix: /home/u/Games/gtr\n"
       "game_slug: gtr\nname: GTR\nsystem: {}\nwine:\n  version: 8.0\n",
       "/home/u/Games/gtr"},
      {"after other top-level keys, CR LF line ends",
       "name: GTR\r\nwine:\r\n  prefix: /not/this\r\ngame:\r\n    prefix: /home/u/p\r\n", "/home/u/p"},
      {"a comment after a plain value; a # inside it stays", "game:\n  prefix: /home/u/a#b   # moved\n",
       "/home/u/a#b"},
      {"single-quoted", "game:\n  prefix: '/home/u/it''s here'\n", "/home/u/it's here"},
      {"double-quoted", "game:\n  prefix: \"/home/u/with \\\"q\\\" and #\"\n", "/home/u/with \"q\" and #"},
      {"a deeper key of the same name is another key's",
       "game:\n  args:\n    prefix: /deep\n  prefix: /right\n", "/right"},
      {"comment lines and blank lines inside game", "game:\n\n  # prefix: /old\n  prefix: /new\n", "/new"},
      {"only the game mapping", "wine:\n  prefix: /x\nsystem:\n  prefix: /y\n", std::nullopt},
      {"a longer key", "game:\n  prefixes: /x\n  prefix_old: /y\n", std::nullopt},
      {"empty value", "game:\n  prefix:\n  exe: x\n", std::nullopt},
      {"block scalar is not read", "game:\n  prefix: |\n    /x\n", std::nullopt},
      {"unclosed quote", "game:\n  prefix: '/x\n", std::nullopt},
      {"game with a value of its own is no mapping", "game: x\n  prefix: /x\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gamePrefix(c.yaml), c.expected);
  }
}

}  // namespace
}  // namespace quorvane
