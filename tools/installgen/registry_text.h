#pragma once
// Wine's text form of HKEY_LOCAL_MACHINE (a prefix's system.reg), holding the simulator's
// key among unrelated ones, so a reader has to find it and skip the rest.
#include <optional>
#include <string>

namespace quorvane::installgen {

// win64: the key lands under Software\Wow6432Node, where a 32-bit installer's key goes.
enum class Arch { win64, win32 };

// How InstallDir is stored: "..." (REG_SZ), str(2):"..." (REG_EXPAND_SZ), or
// hex(1): with the UTF-16LE bytes, continued over several lines as Wine wraps them.
enum class ValueForm { string, expandString, utf16Hex };

struct RegistryContent {
  Arch arch = Arch::win64;
  bool gtrKey = true;                                      // false: the key is missing
  std::optional<std::string> installDir = "C:\\Games\\GTR";  // absent: the key has no InstallDir
  ValueForm form = ValueForm::string;
};

// The whole file, LF line ends. The install dir is UTF-8; it is escaped as Wine escapes
// it (\\, \", \x for what is not ASCII). Throws std::invalid_argument for bytes that are
// not UTF-8.
std::string systemRegText(const RegistryContent& content);

}  // namespace quorvane::installgen
