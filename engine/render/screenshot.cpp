/*
 * Reads the default framebuffer back from GL and encodes RGBA pixels as PNG files. The two
 * functions share no state: the reader returns its rows bottom first, so its result goes to the
 * writer with bottomUp set. Both report failure by return value, the reader with an empty vector
 * and the writer with false and a log line.
 */
#include "engine/render/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              bool bottomUp) {
    // Widened to size_t before multiplying, so a large picture does not overflow int. The exact
    // match keeps the row copy below inside both buffers.
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * h * 4) {
        Log::Error("screenshot: {} bytes do not make a {}x{} image", rgba.size(), w, h);
        return false;
    }
    std::vector<uint8_t> rows(rgba.size());
    for (int y = 0; y < h; ++y) {
        // PNG stores the top row first. With h = 3 and bottomUp, output row 0 comes from source
        // row 2.
        int src = bottomUp ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = &rgba[(size_t(src) * w + x) * 4];
            uint8_t* d = &rows[(size_t(y) * w + x) * 4];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A failure here is not checked on its own, since fopen then fails and logs the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Through our own file: stb's file writer does not check its writes, and a full disk would
    // pass for a written picture.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("screenshot: cannot write '{}': {}", path, std::strerror(errno));
        return false;
    }
    struct Out {
        std::FILE* file;
        int error = 0;  // errno of the first write that failed
    } out{file};
    auto write = [](void* context, void* data, int size) {
        auto* o = static_cast<Out*>(context);
        // After the first failure later chunks are skipped, so the error reported is the one that
        // began it. EIO stands in when errno is 0, which would otherwise read as success.
        if (!o->error && std::fwrite(data, 1, size_t(size), o->file) != size_t(size))
            o->error = errno ? errno : EIO;
    };
    bool encoded = stbi_write_png_to_func(write, &out, w, h, 4, rows.data(), w * 4) != 0;
    // Buffered bytes may reach the disk only now, so flush and close can fail after every fwrite
    // succeeded. The close runs even if the flush failed.
    if (std::fflush(file) != 0 && !out.error) out.error = errno;
    if (std::fclose(file) != 0 && !out.error) out.error = errno;
    if (!encoded || out.error) {
        Log::Error("screenshot: cannot write '{}': {}", path,
                   out.error ? std::strerror(out.error) : "the picture could not be encoded");
        return false;
    }
    Log::Info("screenshot: wrote {}x{} to '{}'", w, h, path);
    return true;
}

// Needs a current GL context. On return framebuffer 0 is bound for both drawing and reading, and
// the pack alignment stays 1, so callers using another target must bind it again.
std::vector<uint8_t> ReadScreenPixels(glm::ivec2 size, bool resolve) {
    if (size.x <= 0 || size.y <= 0) return {};
    std::vector<uint8_t> out(size_t(size.x) * size.y * 4);
    GLuint fbo = 0, color = 0;
    if (resolve) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // Source and target rectangles are equal, as GL demands when the source is multisampled.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // An error from the texture or blit steps above counts too; cleanup still runs before the
    // empty result is returned.
    bool failed = glGetError() != GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (failed) return {};
    return out;
}

}  // namespace engine
