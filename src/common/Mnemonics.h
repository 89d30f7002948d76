#pragma once

#include <string>
#include <vector>

namespace quarzel {

// Alt+letter marks for a group of captions that share one window (its menus and frames): a
// caption that has a mark ("&x"; "&&" is a plain "&") keeps it and its letter is taken first;
// each other caption gets one before its first ASCII letter or digit that no caption of the
// group has taken (letter case aside), else before its first letter or digit at all, else
// before its first visible character. An empty caption stays empty.
std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions);

// The caption's mark letter, upper-cased; 0 when it has none.
char MnemonicOf(const std::string& caption);

// The caption without its mark ("&&" back to "&").
std::string WithoutMnemonic(const std::string& caption);

}  // namespace quarzel
