// A second Quarzel as far as the settings file is concerned: saves all 33 values as the main
// window's close does, `count` times (0: until killed), every text "<tag> <n>" and every other
// value its own form, so a reader can tell which save a file came from. Exits 1 when a save
// reported a failure, printing the message.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/BuildSettings.h"
#include "settings/Registry.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string tag = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  using quarzel::settings::BuildSettings;
  using quarzel::settings::TextForm;
  for (long n = 1; count == 0 || n <= count; ++n) {
    std::vector<quarzel::settings::RegValue> values;
    for (const quarzel::settings::SettingRow& row : BuildSettings()) {
      std::string text = row.textForm == TextForm::Text         ? tag + " " + std::to_string(n)
                         : row.textForm == TextForm::OptionFlag ? (n % 2 ? "True" : "False")
                                                                : std::to_string(n % 2);
      values.push_back({quarzel::settings::FullValueName(row.valueName), text, "REG_SZ"});
    }
    const quarzel::Status saved = quarzel::settings::WriteRegValues(values);
    if (!saved.ok()) {
      std::printf("%s\n", saved.error().Text().c_str());
      return 1;
    }
  }
  return 0;
}
