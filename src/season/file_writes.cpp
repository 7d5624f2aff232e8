#include "season/file_writes.h"

#include <map>
#include <memory>

#include "platform/file_removal.h"
#include "platform/replace_stage.h"

namespace quorvane {

std::vector<std::optional<Status>> writeTogether(const std::vector<FileWrite>& writes, OnFailure onFailure) {
  std::vector<std::optional<Status>> outcomes(writes.size());
  const bool stopping = onFailure == OnFailure::stop;
  const platform::ReplaceBatch batch;  // a file rewritten in place syncs its folder once, at the end
  auto stage = std::make_unique<platform::ReplaceStage>(stopping ? platform::RenameFailure::stops
                                                                 : platform::RenameFailure::skipsItsFile);
  std::map<std::string, std::size_t> staged;  // path text -> its write, until the commit says how it went
  // A replacement's outcome is known at the commit; false when the run stops there.
  const auto commit = [&]() -> bool {
    if (staged.empty()) return true;
    const Status committed = stage->commit();
    for (const auto& [path, i] : staged) outcomes[i].emplace(Done{});
    for (const platform::ReplaceStage::NotMade& n : stage->notMade())
      if (auto it = staged.find(n.pathText); it != staged.end()) outcomes[it->second].emplace(n.why);
    staged.clear();
    return committed || !stopping;
  };
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const FileWrite& w = writes[i];
    // A deletion waits for the files before it, as one by one they would have changed first.
    if (!w.bytes && !commit()) return outcomes;
    Status done = w.bytes ? platform::replaceFile(*w.path, *w.bytes, w.kind) : platform::removeFile(*w.path);
    if (done && w.bytes) {
      staged.emplace(*w.path, i);  // rewritten in place, it is made already; the commit does not name it
      continue;
    }
    const bool failed = !done;
    outcomes[i].emplace(std::move(done));
    if (failed && stopping) {
      commit();  // what was written before the failure is made, as it would have been
      return outcomes;
    }
  }
  commit();
  return outcomes;
}

}  // namespace quorvane
