#pragma once
// Inside the file system layer: rewriting a file in place behind a synced backup, for the
// replacements a rename would get wrong, and putting back what a killed run left.
//
// A rename gives the name a new file. Other hard links to the old file then keep the old
// bytes, and a file whose owner this user cannot give to a new file would change hands.
// Such a file is rewritten in place instead, which is not atomic by itself, so first:
//   1. its old bytes are written to the temporary beside it and synced;
//   2. the temporary is renamed to the backup name and the directory synced: from here on
//      a whole copy of the old bytes exists under a name the next run looks for;
//   3. the file is overwritten from its start, cut to the new length and synced;
//   4. the backup is removed.
// A failure in 3 writes the old bytes back at once. A kill before 2 leaves the file as it
// was and a temporary that the next run removes; a kill after 2 leaves a backup that the
// next run writes back before it reads anything, so the file is old or new, never short.
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace quorvane::platform {

// ".qv-<hash>.bak": the temporary's name with its other ending.
std::string backupNameFor(std::string_view fileName);

// `nativeDir` ends with the separator; `base` is the name the caller asked for in it (a
// symbolic link, maybe), beside which the backup is kept, so that the next run finds it in
// the folder it writes in; `target` is the file written (what the link names); `path` is
// the path text that failures name.
Status replaceInPlace(const std::string& nativeDir, const std::string& base, const std::string& target,
                      std::string_view bytes, std::string_view path);

// Whether a folder's listing holds what a replacement killed part-way leaves there (its
// temporary, or the backup of a file rewritten in place).
bool holdsLeftovers(const std::vector<std::string>& names);

// recoverInterruptedReplacements for one folder whose listing is at hand: `dir` is its path
// text (for messages), `nativeDir` its native path ending with the separator.
Status recoverListed(std::string_view dir, const std::string& nativeDir, const std::vector<std::string>& names);

// What each system provides for it, on native paths.
namespace steps {
// Creates the file (it must not exist), writes `bytes`, syncs and closes it; removes it on failure.
Status createSynced(const std::string& native, std::string_view bytes, std::string_view path);
// Renames over `to` and makes the rename durable before returning.
Status renameDurably(const std::string& from, const std::string& to, std::string_view path);
// Overwrites the existing file (through a link) from its start with `bytes`, cuts it there
// and syncs it.
Status overwrite(const std::string& native, std::string_view bytes, std::string_view path);
void removeFile(const std::string& native);
// After a removal: durable now, or at the end of the running ReplaceBatch.
void syncLater(const std::string& nativeDir);
// The names in a directory; empty when it cannot be listed.
std::vector<std::string> entryNames(const std::string& nativeDir);
// The native directory of a path text, ending with the separator.
std::string nativeDirectory(std::string_view path);
}  // namespace steps

}  // namespace quorvane::platform
