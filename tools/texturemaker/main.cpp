// texturemaker cubemap --scene NAME --at X,Y,Z --size N --out DIR: the registered scene, headless
// on the CPU rasteriser as the editor, captured from the point into px.png nx.png py.png ny.png
// pz.png nz.png. texturemaker atlas --out FILE.png [--padding P] [--max M] IN.png...: the
// pictures packed into FILE.png, their places in FILE.json. Exit 2 with one line on an error.
#include <iostream>
#include <string>
#include <vector>

#include "tools/texturemaker/TextureMaker.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return texturemaker::Run(args, std::cout, std::cerr);
}
