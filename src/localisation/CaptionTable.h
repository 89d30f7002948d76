#pragma once

#include <span>
#include <string_view>

namespace quarzel::localisation {

// One caption that setlang sets: the window and control it belongs to, and where its text comes
// from in a language file.
struct CaptionRow {
  std::string_view form;         // "Form1", "Form2" or "Form3"
  std::string_view control;      // object name within the form; "" = the window's own title
  std::string_view section;      // INI section
  std::string_view key;          // INI key
  std::string_view defaultText;  // English text used when the file lacks the key
};

// The captions in the order setlang applies them.
extern const std::span<const CaptionRow> kCaptionTable;

}  // namespace quarzel::localisation
