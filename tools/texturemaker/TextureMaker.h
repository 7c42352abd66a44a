#pragma once
// The texture maker's two jobs: a scene's cube map from a point, and an atlas of pictures.
#include <iosfwd>
#include <string>
#include <vector>

namespace texturemaker {

// The program's arguments (without its name); 0 when done, 2 with one line on err otherwise.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct AtlasRect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;   // pixels, y from the top of the PNG
};
// The atlas's JSON: {"width", "height", "rects": [{"name", "x", "y", "width", "height"}, ...]}.
std::string AtlasJson(int width, int height, const std::vector<AtlasRect>& rects);
// FILE.png's companion FILE.json.
std::string JsonPathFor(const std::string& pngPath);

const char* Usage();

} // namespace texturemaker
