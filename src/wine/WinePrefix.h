#pragma once

// Which Wine prefix a build runs in (POSIX only): the game's own prefix wins over the
// environment, so its registry and drive letters are the ones the tools and the game see.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "common/Message.h"

namespace quarzel::wine {

// Where the prefix of a build came from, in the order they are tried.
enum class PrefixSource {
  Setting,        // Quarzel's own setting "wineprefix"
  GameDirectory,  // the prefix that holds the game directory
  Environment,    // $WINEPREFIX
  Home,           // ~/.wine
};

struct PrefixChoice {
  std::filesystem::path dir;
  PrefixSource source = PrefixSource::Home;
};

// A folder Wine has set up as a prefix: it holds the folder drive_c and the file system.reg.
bool IsPrefix(const std::filesystem::path& dir);

// The first folder, from dir itself upwards, that is a prefix (symbolic links resolved first);
// nullopt when none is.
std::optional<std::filesystem::path> PrefixHolding(const std::filesystem::path& dir);

// The prefix of a build: the setting when it is not empty, else the prefix holding the game
// directory, else $WINEPREFIX (winePrefixEnv) when not empty, else home/.wine.
PrefixChoice ChoosePrefix(std::string_view setting, std::string_view gameDir,
                          std::string_view winePrefixEnv, std::string_view home);

// The same with $WINEPREFIX and $HOME of this process.
PrefixChoice ChoosePrefix(std::string_view setting, std::string_view gameDir);

// Which prefix a build will use and why, for the main window: one message per line, the second
// when the prefix is not set up yet.
std::vector<Message> DescribePrefix(const PrefixChoice& choice);

}  // namespace quarzel::wine
