#include "localisation/CaptionTable.h"

namespace quarzel::localisation {

namespace {

// Several rows share a key: "chg" names all six change buttons, "lbl2" the three labels of the
// options dialog, and "caption" is the title of Form2 and of Form3.
constexpr CaptionRow kRows[] = {
    {"Form1", "file", "Form1", "file", "File"},
    {"Form1", "langee", "Form1", "lan", "Language"},
    {"Form1", "chlang", "Form1", "chlang", "change language"},
    {"Form1", "closee", "Form1", "cls", "Close"},
    {"Form1", "Frame1", "Form1", "opt", "compiler options"},
    {"Form1", "Command1", "Form1", "chg", "change"},
    {"Form1", "Command2", "Form1", "chg", "change"},
    {"Form1", "Command3", "Form1", "chg", "change"},
    {"Form1", "Command7", "Form1", "chg", "change"},
    {"Form1", "Command5", "Form1", "chg", "change"},
    {"Form1", "Command4", "Form1", "chg", "change"},
    {"Form1", "Frame7", "Form1", "moreopt", "more Options"},
    {"Form1", "Check1", "Form1", "pausbsp", "pause after BSP"},
    {"Form1", "Check2", "Form1", "pausvis", "pause after Vis"},
    {"Form1", "Check3", "Form1", "pausli", "pause after Light"},
    {"Form1", "Check4", "Form1", "pauscom", "pause after compile"},
    {"Form1", "Check5", "Form1", "copy", "Copy BSP to map directory (set by gametype)"},
    {"Form1", "Check6", "Form1", "startm", "Launch MOH after compile"},
    {"Form1", "Frame8", "Form1", "type", "Gametype"},
    {"Form1", "Option2", "Form1", "spl", "Single Player"},
    {"Form1", "Option3", "Form1", "f4a", "Free4 All/Team DM/Round Based"},
    {"Form1", "Option4", "Form1", "obj", "Objective"},
    {"Form1", "Frame5", "Form1", "source", "directory"},
    {"Form1", "Label6", "Form1", "MOHAATOOL", "MOHAA-Tools:"},
    {"Form1", "Label12", "Form1", "MOHASource", "MOHAA Game Directory:"},
    {"Form1", "Label13", "Form1", "AASHBT", "Extension: AA/SH/BT"},
    {"Form1", "Label14", "Form1", "mapsource", "Map Source Directory:"},
    {"Form1", "Option1(0)", "Form1", "AA", "Allied Assault"},
    {"Form1", "Option1(1)", "Form1", "SH", "Spearhead"},
    {"Form1", "Option1(2)", "Form1", "BT", "Breakthrough"},
    {"Form1", "Frame6", "Form1", "mapfrm", "Maps"},
    {"Form1", "Command6", "Form1", "akt", "Refresh Maps"},
    {"Form1", "Command8", "Form1", "makemap", "Build Map"},
    {"Form2", "", "Form2", "caption", "Compile Options"},
    {"Form2", "Label2", "Form2", "lbl2", "Set own commandline"},
    {"Form2", "Label3", "Form2", "lbl2", "Set own commandline"},
    {"Form2", "Label4", "Form2", "lbl2", "Set own commandline"},
    {"Form2", "Command4", "Form2", "cmd4", "Clear"},
    {"Form2", "Command2", "Form2", "cmd2", "Cancel"},
    {"Form3", "", "Form3", "caption", "choose language"},
};

}  // namespace

const std::span<const CaptionRow> kCaptionTable = kRows;

}  // namespace quarzel::localisation
