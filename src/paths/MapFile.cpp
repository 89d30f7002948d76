/*
 * Splits the path of a map file into its folder and name, or returns a message saying why it
 * cannot be opened.
 */
#include "paths/MapFile.h"

#include "common/Text.h"
#include "common/TextCase.h"
#include "paths/FolderChoice.h"

namespace quarzel::paths {

namespace {

Message NotFound(const std::string& file) {
  return {"nomapfile",
          "The map \"%1\" was not found. Check that the file exists, then open it again.",
          {file}};
}

}  // namespace

Result<MapFile> LocateMapFile(const std::string& file) {
  try {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(PathFromUtf8(file), ec);
    const std::string name = path.empty() ? std::string() : PathToUtf8(path.filename());
    // The size test comes first because substr would get a wrapped start for a shorter name. The
    // suffix is judged before the disk is asked, so a missing "x.txt" gives "notmap".
    if (ec || name.size() < 4 || ToUpper(name.substr(name.size() - 4)) != ".MAP")
      return Message{"notmap",
                     "\"%1\" is not a map source file (*.map), so Quarzel cannot open it. Choose "
                     "a .map file, or choose its folder as the map source directory.",
                     {file}};
    // A folder named "x.map" also ends here.
    if (!std::filesystem::is_regular_file(path, ec)) return NotFound(file);
    // Normal first: the folder of "a/../b/./x.map" is b, without a separator after it.
    return MapFile{ChosenFolderText(PathToUtf8(path.lexically_normal().parent_path())), name};
  } catch (...) {
    // Exceptions, such as from converting the path, become the same message.
    return NotFound(file);
  }
}

}  // namespace quarzel::paths
