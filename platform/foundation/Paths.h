#pragma once
// The user's folders, after the XDG base-directory rules.
//
//   home()       $HOME, else the password database's entry
//   documents()  $XDG_DATA_HOME/zitong   or ~/.local/share/zitong   (the user's data)
//   caches()     $XDG_CACHE_HOME/zitong  or ~/.cache/zitong
//   config()     $XDG_CONFIG_HOME/zitong or ~/.config/zitong
//   temp()       $TMPDIR or /tmp
//
// A relative XDG_* value is ignored, as the XDG rules require. The program's own folders are
// created on demand with mode 0700 (they hold the keychain file and the user defaults).
//
// Tests point everything at a folder of their own with setRootForTesting(): home() is then the
// root, the XDG variables and TMPDIR are not read, and temp() is <root>/tmp.

#include <filesystem>
#include <optional>

namespace fnd {

class Paths {
public:
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path caches();
    static std::filesystem::path config();
    static std::filesystem::path temp();

    // std::nullopt goes back to the real environment.
    static void setRootForTesting(std::optional<std::filesystem::path> root);
};

}  // namespace fnd
