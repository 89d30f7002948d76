// The ANSI path on Windows goes through the system code page (1252 under Wine's default).
#include "localisation/LanguageText.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace quarzel::localisation {
namespace {

TEST(DecodeAnsiWindows, ReadsTheSystemCodePage) {
  ASSERT_EQ(GetACP(), 1252u) << "these cases are written for a Western code page";
  EXPECT_EQ(DecodeAnsi("\xC4\xD6\xDC"), "\u00c4\u00d6\u00dc");
  EXPECT_EQ(DecodeAnsi("\x80"), "\u20ac");
  EXPECT_EQ(DecodeAnsi(""), "");
  EXPECT_EQ(DecodeLanguageText("\xC4\xD6\xDC"), "\u00c4\u00d6\u00dc");
  EXPECT_EQ(DecodeLanguageText("\xC3\x84\xC3\x96\xC3\x9C"), "\u00c4\u00d6\u00dc");
}

}  // namespace
}  // namespace quarzel::localisation
