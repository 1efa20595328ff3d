#pragma once
// PNG output of pixels read back from GL (stb_image_write).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels as an opaque PNG (alpha forced to 255, since a framebuffer's alpha is
// not meant to be seen). `bottomUp`: rows are bottom row first, as GL reads them. False with
// a log line when the file cannot be written.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              bool bottomUp);

// The whole default framebuffer of the current context, bottom row first; `resolve` goes
// through a single-sampled copy (needed for multisampled or GLES framebuffers).
std::vector<uint8_t> ReadScreenPixels(glm::ivec2 size, bool resolve);

}  // namespace engine
