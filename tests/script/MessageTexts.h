#pragma once

// The [Messages] section of a shipped language file, to hold the texts in the code and in the
// files together.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "common/Message.h"

namespace quarzel::test {

inline std::map<std::string, std::string> ShippedMessages(const std::string& language) {
  std::map<std::string, std::string> texts;
  std::ifstream in(std::string(QUARZEL_TEST_LANG_DIR) + "/" + language + ".lang", std::ios::binary);
  bool inMessages = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[')) inMessages = line == "[Messages]";
    const std::size_t equals = line.find('=');
    if (inMessages && equals != std::string::npos)
      texts[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return texts;
}

// The English file says what the code says; the German one has the key too.
inline void ExpectShipped(const Message& message) {
  EXPECT_EQ(ShippedMessages("English")[message.key], message.english) << message.key;
  EXPECT_TRUE(ShippedMessages("Deutsch").contains(message.key)) << message.key;
}

}  // namespace quarzel::test
