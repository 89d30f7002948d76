/*
 * Finds, strips and assigns the Alt-key letters that '&' marks in captions. WithMnemonics asks
 * MarkAt which captions already have a mark and gives the others one, comparing letters
 * upper-cased. The set of taken letters lives for one call, so captions sharing a window must be
 * passed together.
 */
#include "common/Mnemonics.h"

#include <cctype>
#include <set>

namespace quarzel {

namespace {

constexpr std::size_t kNone = std::string::npos;

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Where the mark of a caption stands (the position of its '&'), kNone when it has none.
std::size_t MarkAt(const std::string& caption) {
  // Stops one short of the end, so a trailing '&' is no mark and callers can read caption[at + 1].
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return i;
  }
  return kNone;
}

}  // namespace

char MnemonicOf(const std::string& caption) {
  const std::size_t at = MarkAt(caption);
  return at == kNone ? 0 : Upper(caption[at + 1]);
}

std::string WithoutMnemonic(const std::string& caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

std::vector<std::string> WithMnemonics(const std::vector<std::string>& captions) {
  std::set<char> taken;
  // Marks of the whole group are reserved before any is given out: with {"File", "&Find"} F is
  // taken, so "File" becomes "F&ile".
  for (const std::string& caption : captions)
    if (const char mark = MnemonicOf(caption)) taken.insert(mark);
  std::vector<std::string> marked;
  for (const std::string& caption : captions) {
    if (caption.empty() || MarkAt(caption) != kNone) {
      marked.push_back(caption);
      continue;
    }
    std::size_t at = kNone;
    std::size_t first = kNone;
    std::size_t visible = kNone;
    for (std::size_t i = 0; i < caption.size(); ++i) {
      const char c = caption[i];
      if (c == '&') {  // "&&", a plain "&"
        ++i;
        continue;
      }
      if (visible == kNone && c != ' ') visible = i;
      if (!IsAsciiLetterOrDigit(c)) continue;
      if (first == kNone) first = i;
      if (!taken.contains(Upper(c))) {
        at = i;
        break;
      }
    }
    // With every letter taken the first is used again, so two captions can share one; a caption
    // without ASCII letters or digits falls back to its first non-space character.
    if (at == kNone) at = first != kNone ? first : visible;
    if (at == kNone) {
      marked.push_back(caption);
      continue;
    }
    taken.insert(Upper(caption[at]));
    marked.push_back(caption.substr(0, at) + "&" + caption.substr(at));
  }
  return marked;
}

}  // namespace quarzel
