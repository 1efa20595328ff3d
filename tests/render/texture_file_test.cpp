// Texture files: PNG only (what the game ships), the size read from the header and bounded
// before any pixel is decoded, and each refusal one log line with no texture.
#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/render_assets.h"
#include "render_fixture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

const fs::path kTextures = fs::path(LINESWORD_FIXTURE_DIR) / "render/Resources/Textures";

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 4 x 4 picture in another format stb can write.
std::vector<uint8_t> Encoded(int (*write)(stbi_write_func*, void*, int, int, int, const void*)) {
    std::vector<uint8_t> out, px(4 * 4 * 4, 200);
    write(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, 4, 4, 4, px.data());
    return out;
}

// The checker PNG with its header's size rewritten (stb reads the header without its CRC).
std::vector<uint8_t> Claiming(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = ReadBytes(kTextures / "checker.png");
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = uint8_t(w >> (24 - 8 * i));
        png[20 + i] = uint8_t(h >> (24 - 8 * i));
    }
    return png;
}

class TextureFiles : public rtest::Headless {};

TEST_F(TextureFiles, OnlyPngsWithinTheirBoundsBecomeTextures) {
    std::vector<uint8_t> checker = ReadBytes(kTextures / "checker.png");
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
    } rows[] = {
        {"the checker PNG", checker, true},
        // 65 KB of PNG that decodes to 8193 x 8193 (268 MB): past the pixel budget, from the
        // header.
        {"a small file claiming a huge picture", ReadBytes(kTextures / "zeros_8193.png"), false},
        {"a header claiming 32512 x 16384", Claiming(32512, 16384), false},
        {"a header claiming 65535 x 4226", Claiming(65535, 4226), false},
        {"a header claiming 0 x 4", Claiming(0, 4), false},
        {"a header claiming more than its data", Claiming(64, 64), false},
        {"a PNG cut short",
         std::vector<uint8_t>(checker.begin(), checker.begin() + checker.size() / 2), false},
        {"a TGA", Encoded(stbi_write_tga_to_func), false},
        {"a BMP", Encoded(stbi_write_bmp_to_func), false},
        {"a JPEG", Encoded([](stbi_write_func* f, void* c, int w, int h, int comp, const void* d) {
             return stbi_write_jpg_to_func(f, c, w, h, comp, d, 90);
         }),
         false},
    };
    for (const Row& r : rows) {
        const int before = Log::ProblemCount();
        TexturePtr t = TextureFromBytes(r.what, r.bytes.data(), r.bytes.size());
        EXPECT_EQ(t != nullptr, r.loads) << r.what;
        EXPECT_EQ(Log::ProblemCount() - before, r.loads ? 0 : 1) << r.what;
    }
}

// A resource is looked for as a PNG only: a JPEG of the same name is not picked up.
TEST_F(TextureFiles, AJpegResourceIsNotLoaded) {
    const fs::path root = fs::temp_directory_path() / ("ls-textures-" + std::to_string(::getpid()));
    fs::create_directories(root / "Textures");
    std::vector<uint8_t> jpg =
        Encoded([](stbi_write_func* f, void* c, int w, int h, int comp, const void* d) {
            return stbi_write_jpg_to_func(f, c, w, h, comp, d, 90);
        });
    std::ofstream(root / "Textures" / "photo.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpg.data()), std::streamsize(jpg.size()));
    Resources::SetRoot(root);
    const int before = Log::ProblemCount();
    EXPECT_FALSE(Resources::Load<Texture>("Textures/photo"));
    EXPECT_EQ(Log::ProblemCount() - before, 1);
    Resources::SetRoot(fs::path(LINESWORD_ASSET_DIR) / "Resources");
    fs::remove_all(root);
}

}  // namespace
