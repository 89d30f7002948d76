/*
 * Fills the window captions from a language file, driven by one table. Each row pairs an INI
 * section and key with an English default and a function that returns the string to fill, so a
 * single loop serves all three windows. ReadCaptions finds and reads the file, hands its text to
 * CaptionsOf and turns any exception into a Message, so its caller has just a result to test.
 */
#include "localisation/CaptionTable.h"

#include "localisation/IniFile.h"
#include "localisation/LanguageFile.h"
#include "localisation/MessageText.h"

namespace quarzel::localisation {

namespace {

// The field is a template argument, so each instantiation is a plain function with the signature
// CaptionRow::place expects: Main<&F1::close> returns captions.form1.close by reference. Options
// and Chooser do the same for the other two windows, which lets one row type reach fields of three
// different structs.
template <std::string Form1Captions::*Field>
std::string& Main(Captions& captions) {
  return captions.form1.*Field;
}

template <std::string Form2Captions::*Field>
std::string& Options(Captions& captions) {
  return captions.form2.*Field;
}

template <std::string Form3Captions::*Field>
std::string& Chooser(Captions& captions) {
  return captions.form3.*Field;
}

using F1 = Form1Captions;
using F2 = Form2Captions;
using F3 = Form3Captions;

// Several rows share a key: "chg" names all six change buttons, "lbl2" the three labels of the
// options dialog, and "caption" is the title of Form2 and of Form3.
constexpr CaptionRow kRows[] = {
    {"Form1", "file", "File", Main<&F1::fileMenu>},
    {"Form1", "lan", "Language", Main<&F1::languageMenu>},
    {"Form1", "chlang", "change language", Main<&F1::changeLanguage>},
    {"Form1", "cls", "Close", Main<&F1::close>},
    {"Form1", "opt", "compiler options", Main<&F1::compileFrame>},
    {"Form1", "chg", "change", Main<&F1::changeBsp>},
    {"Form1", "chg", "change", Main<&F1::changeVis>},
    {"Form1", "chg", "change", Main<&F1::changeLight>},
    {"Form1", "chg", "change", Main<&F1::changeTools>},
    {"Form1", "chg", "change", Main<&F1::changeGame>},
    {"Form1", "chg", "change", Main<&F1::changeMapSource>},
    {"Form1", "moreopt", "more Options", Main<&F1::moreSettingsFrame>},
    {"Form1", "pausbsp", "pause after BSP", Main<&F1::pauseAfterBsp>},
    {"Form1", "pausvis", "pause after Vis", Main<&F1::pauseAfterVis>},
    {"Form1", "pausli", "pause after Light", Main<&F1::pauseAfterLight>},
    {"Form1", "pauscom", "pause after compile", Main<&F1::pauseAfterCompile>},
    {"Form1", "copy", "Copy BSP to map directory (set by gametype)", Main<&F1::copyBsp>},
    {"Form1", "startm", "Launch MOH after compile", Main<&F1::launchGame>},
    {"Form1", "type", "Gametype", Main<&F1::gameTypeFrame>},
    {"Form1", "spl", "Single Player", Main<&F1::singlePlayer>},
    {"Form1", "f4a", "Free4 All/Team DM/Round Based", Main<&F1::freeForAll>},
    {"Form1", "obj", "Objective", Main<&F1::objective>},
    {"Form1", "source", "directory", Main<&F1::directoryFrame>},
    {"Form1", "MOHAATOOL", "MOHAA-Tools:", Main<&F1::toolsLabel>},
    {"Form1", "MOHASource", "MOHAA Game Directory:", Main<&F1::gameLabel>},
    {"Form1", "AASHBT", "Extension: AA/SH/BT", Main<&F1::expansionLabel>},
    {"Form1", "mapsource", "Map Source Directory:", Main<&F1::mapSourceLabel>},
    {"Form1", "AA", "Allied Assault", Main<&F1::alliedAssault>},
    {"Form1", "SH", "Spearhead", Main<&F1::spearhead>},
    {"Form1", "BT", "Breakthrough", Main<&F1::breakthrough>},
    {"Form1", "mapfrm", "Maps", Main<&F1::mapFrame>},
    {"Form1", "akt", "Refresh Maps", Main<&F1::refreshMaps>},
    {"Form1", "makemap", "Build Map", Main<&F1::buildMap>},
    {"Form2", "caption", "Compile Options", Options<&F2::title>},
    {"Form2", "lbl2", "Set own commandline", Options<&F2::ownBspText>},
    {"Form2", "lbl2", "Set own commandline", Options<&F2::ownVisText>},
    {"Form2", "lbl2", "Set own commandline", Options<&F2::ownLightText>},
    {"Form2", "cmd4", "Clear", Options<&F2::clear>},
    {"Form2", "cmd2", "Cancel", Options<&F2::cancel>},
    {"Form3", "caption", "choose language", Chooser<&F3::title>},
};

}  // namespace

// The header's extern declaration gives this const object external linkage. The span owns nothing;
// it points at kRows, which lives for the whole program.
const std::span<const CaptionRow> kCaptionTable = kRows;

// Each row is looked up by itself, so a file with only some of the keys gives a mix of its own
// texts and English defaults. Rows that share a key all receive the same value from the file. A
// caption field without a row stays as Captions constructs it, so a new caption needs a row here
// as well as a field.
Captions CaptionsOf(const std::optional<std::string>& fileText) {
  Captions captions;
  for (const CaptionRow& row : kCaptionTable)
    row.place(captions) = fileText
                              ? LookupIniValue(*fileText, row.section, row.key, row.defaultText)
                              : std::string(row.defaultText);
  return captions;
}

Result<Captions> ReadCaptions(const std::optional<std::string>& language,
                              const std::filesystem::path& programFolder,
                              std::optional<std::string>* textRead) {
  try {
    // With no language there is no file, and every caption takes its default.
    const std::filesystem::path file =
        language ? LanguageFilePath(programFolder, *language) : std::filesystem::path();
    // The error_code overload keeps a missing file, or the empty path used for no language, from
    // throwing. On error file_size returns the largest possible value, so sizeError has to be
    // tested before the comparison; otherwise a missing file would be reported as too large
    // instead of going on to the defaults.
    std::error_code sizeError;
    if (const auto size = std::filesystem::file_size(file, sizeError);
        !sizeError && size > kMaxLanguageFileSize) {
      return Message{"languageFileTooLarge",
                     "The language file \"%1\" is too large to be one.",
                     {file.string()}};
    }
    // Read once for all captions and the messages: a read per caption was a quarter of the
    // start-up's instructions.
    std::optional<std::string> fileText = ReadMessageTexts(file);
    Captions captions = CaptionsOf(fileText);
    // The text is moved out only after CaptionsOf has read it. On the failure returns *textRead is
    // left untouched, so a caller must not take its content as belonging to this language.
    if (textRead != nullptr) *textRead = std::move(fileText);
    return captions;
  } catch (const std::exception& e) {
    // The exception's text is passed as the argument for %1. The second handler covers thrown
    // values that do not derive from std::exception and have no text to give.
    return Message{"captionsNotApplied", "The captions could not be set: %1", {e.what()}};
  } catch (...) {
    return Message{"captionsNotApplied", "The captions could not be set: %1", {"unknown failure"}};
  }
}

}  // namespace quarzel::localisation
