// The Windows-1252 table against the C library's own converter, byte by byte.
#include "localisation/LanguageText.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace quarzel::localisation {
namespace {

// The byte through iconv, or "" when iconv has no mapping for it.
std::string IconvCp1252(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return "";
  return std::string(out, sizeof out - outLeft);
}

TEST(DecodeWindows1252, AgreesWithIconvForAll256Bytes) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const std::string expected = IconvCp1252(byte);
    ASSERT_NE(expected, "<no iconv>");
    const std::string got = DecodeWindows1252(std::string(1, static_cast<char>(byte)));
    if (expected.empty()) {
      // One of the five bytes the code page leaves undefined: the C1 control of that value.
      const std::string c1 = {static_cast<char>(0xC2), static_cast<char>(byte)};
      EXPECT_EQ(got, c1) << "byte " << b;
    } else {
      EXPECT_EQ(got, expected) << "byte " << b;
    }
  }
}

}  // namespace
}  // namespace quarzel::localisation
