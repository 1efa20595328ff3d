#pragma once
// GLSL programs for GL 3.3 core and GLES 3.0 from one source: only the version line and the
// precision statement differ. Only engine/render includes GL headers.
#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

// Compiles and links; 0 plus a log line with the driver's message on failure.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, bool gles);

// Shader bodies (without the version line).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthNormalsFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBlitFragment;
extern const char* const kEdgeFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyFragment;

}  // namespace engine::gl
