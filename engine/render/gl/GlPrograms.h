#pragma once
// The GLSL twins of the shaders the engine registers by name, and the programs the GL
// backend compiles from them. Needs a current GL 3.3 core context.
#include <string>

namespace engine::gl {

// Progressive: unlit, left of the material's "_PixelIndex" share of the width only.
enum class ProgramKind { Unlit, Diffuse, Colored, Blit, Ui, Progressive, Count };

// The twin of a registered shader name; false for names without one.
bool TwinOf(const std::string& shaderName, ProgramKind& kind);

struct Program {
    unsigned id = 0;
    int mvp = -1;
    int color = -1;
    int tex = -1;
    int clipRect = -1;      // UI: x, y, xMax, yMax in target pixels
    int clipSoftness = -1;  // UI: fade widths (0: hard)
    int opaque = -1;        // UI: alpha written as 1
    int targetSize = -1;    // UI: target pixels
    int model = -1;         // lit: model and normal matrices, lights (Lighting.h)
    int normalMatrix = -1;
    int lightCount = -1;
    int lightPosition = -1;
    int lightColor = -1;
    int lightRange = -1;
    int ambient = -1;
    int pixelIndex = -1;    // progressive: the share of the width drawn
};

// Compiles and links one program; 0 (the compiler's log logged) when it fails.
unsigned LinkProgram(const char* vertex, const char* fragment);

// Compiles every program; false (the compiler's log logged) when one fails.
bool CompilePrograms(Program (&out)[static_cast<int>(ProgramKind::Count)]);
void DeletePrograms(Program (&programs)[static_cast<int>(ProgramKind::Count)]);

} // namespace engine::gl
