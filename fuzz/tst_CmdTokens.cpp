#include "CmdTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarzel::fuzz {
namespace {

using Args = std::vector<std::string>;

struct Row {
  const char* line;
  Args arguments;  // when the line is clean
  bool fault;
};

// The model must catch what would change a line and pass on what would not; if it did not, the
// command-line fuzz target could miss a fault or report a false one.
TEST(CmdTokensTest, SplitsScriptLinesAsCmdAndTheCrtWould) {
  const Row rows[] = {
      {R"("C:\T\Q3map.exe" -v -gamedir C:\G C:\M\a.map)",
       {R"(C:\T\Q3map.exe)", "-v", "-gamedir", R"(C:\G)", R"(C:\M\a.map)"},
       false},
      {R"("C:\T\Q3map.exe" -gamedir "C:\my games" "C:\M\a b.map")",
       {R"(C:\T\Q3map.exe)", "-gamedir", "C:\\my games", R"(C:\M\a b.map)"},
       false},
      {R"("C:\100%%\Q3map.exe" "C:\M\50%%&more.map")",
       {R"(C:\100%\Q3map.exe)", R"(C:\M\50%&more.map)"},
       false},
      // A quoted argument ending in a backslash needs it doubled to stay closed.
      {R"("t" "C:\a b\\" x)", {"t", "C:\\a b\\", "x"}, false},
      {R"("t" "C:\a b\" x)", {"t", "C:\\a b\" x"}, false},
      {R"("t" a\\b a\"b)", {"t", R"(a\\b)", "a\"b"}, false},
      {R"(Copy "C:\M\a b.bsp" C:\G\main\maps\dm)",
       {"Copy", R"(C:\M\a b.bsp)", R"(C:\G\main\maps\dm)"},
       false},
      {R"(Copy "C:\M\a.bsp" C:\G,x)", {"Copy", R"(C:\M\a.bsp)", R"(C:\G)", "x"}, false},
      {R"(Copy "C:\M\a.bsp" "C:\G+x")", {"Copy", R"(C:\M\a.bsp)", R"(C:\G+x)"}, false},
      {R"(cd /d "C:\my games")", {"cd", "/d", "C:\\my games"}, false},
      {"Pause", {"Pause"}, false},
      {R"("t" a & del x)", {}, true},
      {R"("t" a|b)", {}, true},
      {R"("t" a>b)", {}, true},
      {R"("t" a^b)", {}, true},
      {R"("t" "a & b" "x^y")", {"t", "a & b", "x^y"}, false},
      {R"("t" %PATH%)", {}, true},
      {R"("t" "%1")", {}, true},
      {R"(Copy "a" C:\G+x)", {}, true},
  };
  for (const Row& row : rows) {
    const SplitLine split = ScriptLineArguments(row.line);
    EXPECT_EQ(!split.fault.empty(), row.fault) << row.line << ": " << split.fault;
    if (!row.fault) EXPECT_EQ(split.arguments, row.arguments) << row.line;
  }
}

}  // namespace
}  // namespace quarzel::fuzz
