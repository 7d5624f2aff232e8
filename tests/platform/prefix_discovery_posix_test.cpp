// Finding the prefix that holds the installation when $WINEPREFIX is not set: the places
// players' tools keep their prefixes, in one fixed order, read and never changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/registry.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using platform::LookupScope;
using platform::searchInstallation;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WinePrefix;
using testing::writeBytes;

// A prefix as Wine lays it out, with InstallDir `value` (none for nullopt).
void makePrefix(const fs::path& prefix, std::optional<std::string> value) {
  writeBytes(prefix / "system.reg", testing::systemRegText(value, WinePrefix::Arch::win64));
  fs::create_directories(prefix / "drive_c");
  fs::create_directories(prefix / "dosdevices");
  // The target is relative to dosdevices, so c: leads to this prefix's own drive_c wherever the
  // prefix lies. The link needs dosdevices to exist, hence the order.
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
}

// The text of Steam's libraryfolders.vdf: one numbered block for each library, so {"/a", "/b"}
// gives block "0" with path /a and block "1" with path /b. The nested "apps" block makes a reader
// cope with braces inside a library's block. Paths are written as they are, without escaping, so
// they must hold no quote or backslash.
std::string vdf(const std::vector<std::string>& libraries) {
  std::string text = "\"libraryfolders\"\n{\n";
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[i] +
            "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"4242\"\t\t\"123\"\n\t\t}\n\t}\n";
  }
  return text + "}\n";
}

// A home directory with no prefix anywhere; WINEPREFIX unset while it lives.
class Home {
 public:
  // WINEPREFIX has to be unset, as a set one would be the sole prefix looked at and nothing below
  // home would be tried.
  Home() : home_("HOME", dir_.str()), prefix_("WINEPREFIX", std::nullopt) {}
  fs::path operator/(const std::string& relative) const { return dir_.path() / relative; }
  std::string str(const std::string& relative) const { return (dir_.path() / relative).string(); }
  const fs::path& path() const { return dir_.path(); }

 private:
  // Declared first: home_ takes its path when constructed, and members are destroyed in reverse,
  // so both variables are let go before the folder is.
  TempDir dir_;
  ScopedEnv home_;
  ScopedEnv prefix_;
};

// Every entry below `root` with its kind, size, time and mode, links not followed.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  // The iterator does not descend through links to folders, so c: is one entry and drive_c is not
  // listed twice.
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    // The modification time is kept but not the access time, so reading a file is no change while
    // rewriting it at the same size is one.
    entries[e.path().string()] = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                                 std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }
  return entries;
}

// Each layout gets a home of its own with a single prefix in it, so whatever is found was found
// through that layout.
TEST(PrefixDiscovery, EachLayoutIsFoundAndItsDrivesResolveThroughIt) {
  const struct {
    const char* layout;
    std::string prefix;  // below home
    // Writes what names the prefix where its place alone does not lead to it; empty for the other
    // layouts.
    std::function<void(const Home&)> extra;
  } layouts[] = {
      {"~/.wine", ".wine", {}},
      {"Steam, ~/.steam/steam", ".steam/steam/steamapps/compatdata/4242/pfx", {}},
      {"Steam, ~/.local/share/Steam", ".local/share/Steam/steamapps/compatdata/4242/pfx", {}},
      {"Flatpak Steam", ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4242/pfx", {}},
      {"Steam's second library, listed in libraryfolders.vdf", "disk2/SteamLibrary/steamapps/compatdata/4242/pfx",
       [](const Home& h) {
         fs::create_directories(h / ".local/share/Steam/steamapps/compatdata/1100/pfx");  // a prefix without system.reg
         // The list names the main library as well as the second one; the prefix is in the second,
         // which nothing else in this home points to.
         writeBytes(h / ".local/share/Steam/steamapps/libraryfolders.vdf",
                    vdf({h.str(".local/share/Steam"), h.str("disk2/SteamLibrary")}));
       }},
      {"Lutris game file in ~/.config", "elsewhere/gtr",
       [](const Home& h) {
         // The game's exe lies inside the prefix, but it is the prefix line that gives the folder
         // to look in.
         writeBytes(h / ".config/lutris/games/gtr-1700000000.yml",
                    "game:\n  exe: " + h.str("elsewhere/gtr/drive_c/GTR/GTR.exe") + "\n  prefix: " +
                        h.str("elsewhere/gtr") + "\nwine:\n  version: lutris-8\n");
       }},
      {"Lutris game file in ~/.local/share, a prefix in ~ form", "lutris-prefixes/gtr",
       [](const Home& h) {
         // A leading ~ has to become the home directory, or the path would be taken as it stands
         // and lead nowhere.
         writeBytes(h / ".local/share/lutris/games/gtr.yml", "game:\n  prefix: ~/lutris-prefixes/gtr\n");
       }},
      {"~/Games", "Games/gtr", {}},
      {"Bottles", ".local/share/bottles/bottles/Racing", {}},
      {"Flatpak Bottles", ".var/app/com.usebottles.bottles/data/bottles/bottles/Racing", {}},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.layout);
    Home home;
    makePrefix(home / l.prefix, "C:\\Games\\GTR");
    // Calling an empty std::function throws, so layouts without extra files are skipped here.
    if (l.extra) l.extra(home);
    // A real file below drive_c, which the last check reaches by its Windows path through the c:
    // link of the prefix that was found.
    writeBytes(home / l.prefix / "drive_c/Games/GTR/GameData/here", "");

    const auto search = searchInstallation();
    EXPECT_EQ(search.installDir, "C:\\Games\\GTR");
    EXPECT_EQ(search.foundIn, home.str(l.prefix + "/system.reg"));
    ASSERT_FALSE(search.searched.empty());
    // The search ends at the first prefix that records the installation, so that one is the last
    // place listed.
    EXPECT_EQ(search.searched.back(), search.foundIn);
    // The prefix found also becomes the one that drives are resolved through, although WINEPREFIX
    // is unset.
    EXPECT_EQ(platform::winePrefix(), home.str(l.prefix));
    EXPECT_TRUE(fs::exists(platform::resolvePath("C:\\Games\\GTR\\GameData\\here")));
  }
}

TEST(PrefixDiscovery, TheFirstPrefixHoldingTheKeyIsUsedAndNothingIsChanged) {
  Home home;
  // In the order they are tried; each holds its own value, and a prefix without the key
  // comes first in every group.
  const std::vector<std::string> order = {
      ".wine",
      ".steam/steam/steamapps/compatdata/100/pfx",
      ".steam/steam/steamapps/compatdata/4242/pfx",
      "lib2/steamapps/compatdata/4242/pfx",
      ".local/share/Steam/steamapps/compatdata/4242/pfx",
      ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4242/pfx",
      "lutris/b",
      "lutris/a",
      "Games/a",
      "Games/b",
      ".local/share/bottles/bottles/a",
      ".var/app/com.usebottles.bottles/data/bottles/bottles/a",
  };
  // The value is the prefix's place in the order, so the answer shows which one won: "C:\2" can
  // come only from order[2].
  for (std::size_t i = 0; i < order.size(); ++i) makePrefix(home / order[i], "C:\\" + std::to_string(i));
  // A listed library is searched right after the Steam folder whose file lists it, so lib2 comes
  // before ~/.local/share/Steam.
  writeBytes(home / ".steam/steam/steamapps/libraryfolders.vdf", vdf({home.str(".steam/steam"), home.str("lib2")}));
  // Game files in name order: a.yml names lutris/b; b.yml names no prefix; c.yml names lutris/a.
  writeBytes(home / ".config/lutris/games/a.yml", "game:\n  prefix: " + home.str("lutris/b") + "\n");
  // A game file without a prefix line adds no place to look in; the search goes on with the next
  // file.
  writeBytes(home / ".config/lutris/games/b.yml", "game:\n  exe: /x\n");
  // This folder comes after ~/.config's, so lutris/b is tried before lutris/a: the game files set
  // the order, not the names of the prefixes.
  writeBytes(home / ".local/share/lutris/games/c.yml", "game:\n  prefix: " + home.str("lutris/a") + "\n");
  auto before = snapshot(home.path());

  // Before round i the prefixes ahead of order[i] have lost their value. In round 2, for example,
  // .wine and compatdata/100 record nothing, so the search passes over both and answers "C:\2". No
  // LookupScope is open, as a held reading would hide the rewrites.
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const auto search = searchInstallation();
    EXPECT_EQ(search.installDir, "C:\\" + std::to_string(i));
    EXPECT_EQ(search.foundIn, home.str(order[i] + "/system.reg"));
    EXPECT_TRUE(snapshot(home.path()) == before) << "discovery changed the prefixes";
    // The next time round, this one no longer records the installation.
    writeBytes(home / order[i] / "system.reg", testing::systemRegText(std::nullopt, WinePrefix::Arch::win64));
    // The rewrite above is the test's own change, so the next round compares with the tree as it
    // is after it.
    before = snapshot(home.path());
  }
  const auto none = searchInstallation();
  EXPECT_EQ(none.installDir, std::nullopt);
  EXPECT_EQ(none.foundIn, "");
  EXPECT_EQ(platform::winePrefix(), home.str(".wine"));  // the default when none holds it

  // Every place, in the order looked at, each prefix once although Games/ lists lutris'
  // folders' neighbours and lib2 is reached from its own listing.
  const std::vector<std::string> expected = {
      home.str(".wine/system.reg"),
      home.str(".steam/steam/steamapps/compatdata"),
      home.str(".steam/steam/steamapps/compatdata/100/pfx/system.reg"),
      home.str(".steam/steam/steamapps/compatdata/4242/pfx/system.reg"),
      home.str(".steam/steam/steamapps/libraryfolders.vdf"),
      home.str("lib2/steamapps/compatdata"),
      home.str("lib2/steamapps/compatdata/4242/pfx/system.reg"),
      home.str(".local/share/Steam/steamapps/compatdata"),
      home.str(".local/share/Steam/steamapps/compatdata/4242/pfx/system.reg"),
      home.str(".local/share/Steam/steamapps/libraryfolders.vdf"),
      home.str(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata"),
      home.str(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/4242/pfx/system.reg"),
      home.str(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/libraryfolders.vdf"),
      home.str(".config/lutris/games"),
      home.str("lutris/b/system.reg"),
      home.str(".local/share/lutris/games"),
      home.str("lutris/a/system.reg"),
      home.str("Games"),
      home.str("Games/a/system.reg"),
      home.str("Games/b/system.reg"),
      home.str(".local/share/bottles/bottles"),
      home.str(".local/share/bottles/bottles/a/system.reg"),
      home.str(".var/app/com.usebottles.bottles/data/bottles/bottles"),
      home.str(".var/app/com.usebottles.bottles/data/bottles/bottles/a/system.reg"),
  };
  // The whole list is compared, order included. For a Steam folder that exists, libraryfolders.vdf
  // is listed even where there is no such file, while lib2, itself a listed library, is not asked
  // for one of its own.
  EXPECT_EQ(none.searched, expected);
}

TEST(PrefixDiscovery, AnEmptyHomeListsEveryPlaceAndNoHomeNone) {
  Home home;
  const auto search = searchInstallation();
  EXPECT_EQ(search.installDir, std::nullopt);
  // Fixed places are listed though they are missing, so a player can be told where was looked. No
  // libraryfolders.vdf is among them, as none of the Steam folders exists here.
  const std::vector<std::string> expected = {
      home.str(".wine/system.reg"),
      home.str(".steam/steam/steamapps/compatdata"),
      home.str(".local/share/Steam/steamapps/compatdata"),
      home.str(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata"),
      home.str(".config/lutris/games"),
      home.str(".local/share/lutris/games"),
      home.str("Games"),
      home.str(".local/share/bottles/bottles"),
      home.str(".var/app/com.usebottles.bottles/data/bottles/bottles"),
  };
  EXPECT_EQ(search.searched, expected);
  EXPECT_TRUE(fs::is_empty(home.path())) << "discovery created something";

  // Without HOME there is nothing to build the places from, so the list is empty rather than made
  // of paths relative to the working folder.
  ScopedEnv noHome("HOME", std::nullopt);
  EXPECT_EQ(searchInstallation().searched, std::vector<std::string>{});
}

TEST(PrefixDiscovery, WineprefixIsTheOnlyPrefixWhenSet) {
  Home home;
  makePrefix(home / ".wine", "C:\\Home");
  makePrefix(home / "Games/gtr", "C:\\Games");
  TempDir named;
  // Records nothing, while both prefixes below home do: finding none shows that the search does
  // not fall back on them.
  makePrefix(named.path(), std::nullopt);
  ScopedEnv env("WINEPREFIX", named.str());
  const auto search = searchInstallation();
  EXPECT_EQ(search.installDir, std::nullopt);
  EXPECT_EQ(search.searched, std::vector<std::string>{named.str() + "/system.reg"});
  // The named prefix stays the one in use although it holds no installation.
  EXPECT_EQ(platform::winePrefix(), named.str());
}

// Where the search lists a folder's entries itself, or opens a file by its fixed name there, a
// link is not followed. Each case puts one link in such a place, leading to a prefix that records
// "C:\Outside"; finding that value would mean the link was followed.
TEST(PrefixDiscovery, NoLinkLeadsOutOfWhatIsRead) {
  TempDir outside;
  makePrefix(outside.path() / "pfx", "C:\\Outside");
  const fs::path target = outside.path() / "pfx";
  const struct {
    const char* name;
    std::function<void(const Home&)> make;
  } links[] = {
      {"a compatdata entry", [&](const Home& h) {
         fs::create_directories(h / ".local/share/Steam/steamapps/compatdata");
         // The link stands for the whole entry: outside holds a folder named pfx, so 4242/pfx
         // would be a complete prefix if followed.
         fs::create_directory_symlink(outside.path(), h / ".local/share/Steam/steamapps/compatdata/4242");
       }},
      {"a pfx", [&](const Home& h) {
         fs::create_directories(h / ".local/share/Steam/steamapps/compatdata/4242");
         fs::create_directory_symlink(target, h / ".local/share/Steam/steamapps/compatdata/4242/pfx");
       }},
      {"a library's steamapps", [&](const Home& h) {
         // This stays in the shared outside folder after the case ends, and the second half of the
         // test meets it again.
         fs::create_directories(outside.path() / "steamapps/compatdata/1");
         fs::create_directory_symlink(target, outside.path() / "steamapps/compatdata/1/pfx");
         fs::create_directories(h / ".local/share/Steam");
         fs::create_directory_symlink(outside.path() / "steamapps", h / ".local/share/Steam/steamapps");
       }},
      {"a folder of ~/Games", [&](const Home& h) {
         fs::create_directories(h / "Games");
         fs::create_directory_symlink(target, h / "Games/gtr");
       }},
      {"a bottle", [&](const Home& h) {
         fs::create_directories(h / ".local/share/bottles/bottles");
         fs::create_directory_symlink(target, h / ".local/share/bottles/bottles/gtr");
       }},
      {"a Lutris game file", [&](const Home& h) {
         writeBytes(outside.path() / "gtr.yml", "game:\n  prefix: " + target.string() + "\n");
         fs::create_directories(h / ".config/lutris/games");
         fs::create_symlink(outside.path() / "gtr.yml", h / ".config/lutris/games/gtr.yml");
       }},
      {"a libraryfolders.vdf", [&](const Home& h) {
         // A library of plain folders and files, so the link to libraryfolders.vdf is what keeps
         // the search from reaching it.
         fs::create_directories(outside.path() / "lib/steamapps/compatdata/1/pfx");
         makePrefix(outside.path() / "lib/steamapps/compatdata/1/pfx", "C:\\Outside");
         writeBytes(outside.path() / "libraryfolders.vdf", vdf({(outside.path() / "lib").string()}));
         fs::create_directories(h / ".local/share/Steam/steamapps");
         fs::create_symlink(outside.path() / "libraryfolders.vdf", h / ".local/share/Steam/steamapps/libraryfolders.vdf");
       }},
      {"a prefix's system.reg", [&](const Home& h) {
         fs::create_directories(h / "Games/gtr");
         // The prefix folder is real here and just the last step, the file itself, is a link.
         fs::create_symlink(target / "system.reg", h / "Games/gtr/system.reg");
       }},
  };
  for (const auto& l : links) {
    SCOPED_TRACE(l.name);
    // A new home each time, so no link of an earlier case is left to be found; outside is shared
    // by them all.
    Home home;
    l.make(home);
    EXPECT_EQ(searchInstallation().installDir, std::nullopt);
  }

  // What is named is opened as named: Steam's own link ~/.steam/steam, a library that
  // libraryfolders.vdf lists and a prefix that a game file names. A place reached twice
  // is looked at once.
  Home home;
  makePrefix(home / ".local/share/Steam/steamapps/compatdata/1/pfx", std::nullopt);
  fs::create_directories(home / ".steam");
  // Both names lead to one folder. It is reached first as ~/.steam/steam, so the list shows it
  // under that name and not again under ~/.local/share/Steam.
  fs::create_directory_symlink(home / ".local/share/Steam", home / ".steam/steam");
  fs::create_directory_symlink(outside.path(), home / "linked-library");
  // Beside it is compatdata/1 from the earlier case, whose pfx is a link. The library is opened
  // through its link since it is named, but the rule holds for the entries inside it: 2/pfx is
  // looked at and 1/pfx is not.
  fs::create_directories(outside.path() / "steamapps/compatdata/2");
  makePrefix(outside.path() / "steamapps/compatdata/2/pfx", std::nullopt);
  // The first library listed is the Steam folder already being searched, so it adds no place.
  writeBytes(home / ".local/share/Steam/steamapps/libraryfolders.vdf",
             vdf({home.str(".local/share/Steam"), home.str("linked-library")}));
  fs::create_directory_symlink(target, home / "linked-prefix");
  writeBytes(home / ".config/lutris/games/gtr.yml", "game:\n  prefix: " + home.str("linked-prefix") + "\n");
  const auto search = searchInstallation();
  EXPECT_EQ(search.installDir, "C:\\Outside");
  EXPECT_EQ(search.foundIn, home.str("linked-prefix/system.reg"));
  // The list ends at the linked prefix, the first to record an installation;
  // ~/.local/share/lutris, ~/Games and the Bottles folders come later and are not reached.
  const std::vector<std::string> expected = {
      home.str(".wine/system.reg"),
      home.str(".steam/steam/steamapps/compatdata"),
      home.str(".steam/steam/steamapps/compatdata/1/pfx/system.reg"),
      home.str(".steam/steam/steamapps/libraryfolders.vdf"),
      home.str("linked-library/steamapps/compatdata"),
      home.str("linked-library/steamapps/compatdata/2/pfx/system.reg"),
      home.str(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata"),
      home.str(".config/lutris/games"),
      home.str("linked-prefix/system.reg"),
  };
  EXPECT_EQ(search.searched, expected);
}

// Three prefixes have a system.reg that cannot be used, each in its own way, and come before the
// good one in name order. None of them may end the search.
TEST(PrefixDiscovery, AnUnusableSystemRegIsPassedOver) {
  Home home;
  makePrefix(home / "Games/a", std::nullopt);
  makePrefix(home / "Games/b", std::nullopt);
  makePrefix(home / "Games/c", std::nullopt);
  makePrefix(home / "Games/d", "X:\\Missing\\Drive");
  // Larger than any real registry: not read (a sparse file, so it costs no disk).
  fs::resize_file(home / "Games/a/system.reg", std::uintmax_t{300} << 20);
  fs::remove(home / "Games/b/system.reg");
  // A folder under the file's name: it exists, but there is nothing to read.
  fs::create_directory(home / "Games/b/system.reg");
  fs::remove(home / "Games/c/system.reg");
  // Opening a FIFO to read it normally waits until something opens it for writing, which nothing
  // does here; a search that did so would hang.
  ASSERT_EQ(::mkfifo((home / "Games/c/system.reg").c_str(), 0600), 0);

  const auto search = searchInstallation();
  // A value naming a drive the prefix lacks is still what the prefix records.
  EXPECT_EQ(search.installDir, "X:\\Missing\\Drive");
  EXPECT_EQ(search.foundIn, home.str("Games/d/system.reg"));
  // The search stops at d, so the four prefixes of ~/Games are the end of the list. The unusable
  // ones are listed too, as places that were looked at. Fewer than four entries would put the
  // first iterator before the beginning.
  const std::vector<std::string> tail(search.searched.end() - 4, search.searched.end());
  EXPECT_EQ(tail, (std::vector<std::string>{home.str("Games/a/system.reg"), home.str("Games/b/system.reg"),
                                            home.str("Games/c/system.reg"), home.str("Games/d/system.reg")}));
  // Translating needs no drive link: the letter is lowered and the path built below dosdevices of
  // the prefix found, though x: is not there.
  EXPECT_EQ(platform::translatePath("X:\\Missing\\Drive"), home.str("Games/d/dosdevices/x:/Missing/Drive"));
}

// --- One user action, one reading ---

TEST(LookupScope, ALookupInsideAScopeReadsOnceEvenWhenTheFileIsFresh) {
  WinePrefix prefix("C:\\A");
  // A time stamp in the future is never trusted: outside a scope every lookup reads anew.
  const auto future = fs::file_time_type::clock::now() + std::chrono::hours(1);
  fs::last_write_time(prefix.systemReg(), future);
  EXPECT_EQ(platform::readInstallDir(), "C:\\A");
  {
    LookupScope outer;
    EXPECT_EQ(platform::readInstallDir(), "C:\\A");
    // Rewriting the file gives it a new time, so the future one is set again; neither the new
    // value nor the stamp may reach a lookup inside the scope.
    prefix.setInstallDir("C:\\B");
    fs::last_write_time(prefix.systemReg(), future);
    EXPECT_EQ(platform::readInstallDir(), "C:\\A") << "read again inside the scope";
    {
      // A nested scope joins the reading already held instead of starting its own, and its end
      // must leave that reading in place.
      LookupScope inner;
      EXPECT_EQ(platform::readInstallDir(), "C:\\A");
    }
    EXPECT_EQ(platform::readInstallDir(), "C:\\A") << "the inner scope's end let go of the outer's reading";
    EXPECT_EQ(searchInstallation().foundIn, prefix.systemReg().string());
  }
  // With the outermost scope gone the reading is let go, so the value written meanwhile is seen.
  EXPECT_EQ(platform::readInstallDir(), "C:\\B");
  {
    LookupScope next;
    EXPECT_EQ(platform::readInstallDir(), "C:\\B") << "a new scope holds a new reading";
  }
}

// The scope is opened on this thread and the lookups run on others, so the reading has to be
// shared across threads and not kept for each.
TEST(LookupScope, ThreadsInOneScopeShareOneReading) {
  WinePrefix prefix("C:\\0");
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    // Goes through "C:\0" to "C:\9" without pause, so separate readings in one round could well
    // differ.
    for (int i = 1; !stop; ++i) prefix.setInstallDir("C:\\" + std::to_string(i % 10));
  });
  for (int round = 0; round < 20; ++round) {
    LookupScope scope;
    // Sized before the threads start: each one keeps a reference to its element, which growing the
    // vector would leave dangling.
    std::vector<std::optional<std::string>> seen(4);
    std::vector<std::thread> readers;
    for (auto& s : seen) readers.emplace_back([&s] { s = platform::readInstallDir(); });
    // Joined while the scope is still open, so each lookup falls inside it.
    for (auto& r : readers) r.join();
    // Which value was read depends on the writer, so the readers are compared with one another.
    // EXPECT carries on after a failure; an ASSERT would return with the writer still joinable,
    // and destroying it then ends the program.
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
  }
  // Must come before the join, as the writer loops until it sees this.
  stop = true;
  writer.join();
}

}  // namespace
}  // namespace quorvane
