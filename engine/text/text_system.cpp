/*
 * Turns UTF-8 strings into positioned glyph quads, keeping the rasterised glyphs in a shared
 * atlas. Layout decodes the text, picks a face for each character, breaks the lines and then
 * places the quads, fetching glyph images on the way. A face is numbered by its index in faces_,
 * with 0 for the default font, and these numbers key the caches of open fonts, failed opens and
 * glyphs. Changing what a number means therefore requires dropping the entries made under it, as
 * SetDefaultFont does.
 */
#include "engine/text/text_system.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/utf8.h"

namespace engine {
namespace {

constexpr int kBoxFace = 255;  // face id of the drawn replacement box

// Packs face into bits 48 to 55, pixel size into 38 to 47, outline into 32 to 37 and the codepoint
// below them. Layout clamps size to 512 and outline to 32, so both fit their fields. 'A' in face 1
// at 16 pixels without outline gives 0x0001040000000041. SetDefaultFont relies on the face being
// the topmost field.
uint64_t GlyphKey(int face, int px, int outline, uint32_t cp) {
    return (uint64_t(face & 0xFF) << 48) | (uint64_t(px & 0x3FF) << 38) |
           (uint64_t(outline & 0x3F) << 32) | uint64_t(cp);
}

// Characters after which a line may break without a space.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Line breaking tests this before IsCjk, because the ideographic space 0x3000 lies in both sets.
bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
}

// The error_code overload turns a file system error into false instead of an exception.
// Directories are refused too.
bool Exists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// The list is in order of preference, so a copy in the Fonts folder beside the resource root wins
// over the system's. Empty when none exists.
std::string TextSystem::FindDefaultFont() {
    std::vector<std::string> candidates = {
        (std::filesystem::path(Resources::RootParent()) / "Fonts" / "DejaVuSans.ttf").string(),
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/system/fonts/DroidSans.ttf",
        "/system/fonts/Roboto-Regular.ttf",
    };
    for (auto& c : candidates)
        if (Exists(c)) return c;
    return {};
}

std::string TextSystem::FindCjkFont() {
    const char* candidates[] = {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJKsc-Regular.otf",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts/truetype/arphic/uming.ttc",
        "/system/fonts/NotoSansCJK-Regular.ttc",
        "/system/fonts/DroidSansFallback.ttf",
    };
    for (const char* c : candidates)
        if (Exists(c)) return c;
    return {};
}

// Neither failure stops construction: without SDL2_ttf FontAt returns null for every face, and
// without a default font face 0 holds an empty path, which FontAt refuses. Face 0 is pushed either
// way, because FaceIndex and Layout take index 0 for the default font.
TextSystem::TextSystem(Engine&) {
    if (TTF_Init() != 0) {
        Log::Error("text: SDL2_ttf does not start ({}); text draws nothing", TTF_GetError());
    } else {
        ttfInit_ = true;
    }
    defaultFont_ = FindDefaultFont();
    if (defaultFont_.empty()) Log::Error("text: no default font (DejaVu Sans) found");
    std::string cjk = FindCjkFont();
    if (!cjk.empty()) fallbacks_.push_back(cjk);
    faces_.push_back(defaultFont_);
}

TextSystem::~TextSystem() {
    // Open fonts have to be closed before TTF_Quit shuts their library down.
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

TextSystem& TextSystem::Get() {
    return Engine::Get().Service<TextSystem>();
}

// Built on first use and then shared, so a change made to it shows in everything that draws with
// it.
const MaterialPtr& TextSystem::defaultMaterial() {
    if (!material_) {
        material_ = std::make_shared<Material>();
        material_->name = "Default-Text";
        material_->shader = "Unlit/Texture";
        material_->SetInt("_SrcBlend", 5);
        material_->SetInt("_DstBlend", 10);
        material_->SetInt("_ZWrite", 0);
        material_->EnableKeyword("_ALPHABLEND_ON");
        material_->renderQueue = 3000;
    }
    return material_;
}

// A path that is not a file changes nothing. Glyphs dropped here keep their place in the atlas, so
// texture coordinates in layouts made earlier stay valid, but Font pointers got from FontAt for
// face 0 do not.
void TextSystem::SetDefaultFont(std::string path) {
    if (!Exists(path)) {
        Log::Warn("text: font file '{}' not found; default font unchanged", path);
        return;
    }
    defaultFont_ = std::move(path);
    faces_[0] = defaultFont_;
    // Face 0 changed meaning: forget what was made with it.
    for (auto it = fonts_.begin(); it != fonts_.end();)
        it = it->first.first == 0 ? fonts_.erase(it) : std::next(it);
    failed_.clear();
    for (auto it = glyphs_.begin(); it != glyphs_.end();)
        it = (it->first >> 48) == 0 ? glyphs_.erase(it) : std::next(it);
}

void TextSystem::AddFallbackFont(std::string path) {
    if (!Exists(path)) {
        Log::Warn("text: fallback font '{}' not found", path);
        return;
    }
    if (std::find(fallbacks_.begin(), fallbacks_.end(), path) == fallbacks_.end())
        fallbacks_.push_back(std::move(path));
}

// Finds or registers a path. The table stops at 255 entries, so real faces use 0 to 254 and never
// collide with kBoxFace; once it is full, new paths get the default face.
int TextSystem::FaceIndex(const std::string& path) {
    if (path.empty()) return 0;
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i] == path) return int(i);
    if (faces_.size() >= kBoxFace) return 0;
    faces_.push_back(path);
    return int(faces_.size()) - 1;
}

// The returned font stays owned by fonts_. A failed open is remembered per face and size, so a bad
// file is not opened and logged again for every character.
Font* TextSystem::FontAt(int face, int px) {
    if (!ttfInit_ || face < 0 || face >= int(faces_.size()) || faces_[size_t(face)].empty())
        return nullptr;
    auto key = std::make_pair(face, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    if (failed_.count(key)) return nullptr;
    auto f = Font::Open(faces_[size_t(face)], px);
    if (!f) {
        failed_[key] = true;
        return nullptr;
    }
    return (fonts_[key] = std::move(f)).get();
}

// Glyphs that are empty, cannot be rendered or do not fit the atlas are cached as well, with
// drawable false, so they are not tried again on each layout.
const TextSystem::Glyph& TextSystem::GlyphFor(int face, int px, int outline, uint32_t cp) {
    uint64_t key = GlyphKey(face, px, outline, cp);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (Font* f = FontAt(face, px)) {
        GlyphBitmap bmp;
        if (f->Render(cp, outline, bmp) && bmp.w > 0) {
            g.slot = atlas_.Add(bmp.w, bmp.h, bmp.rgba.data());
            g.left = bmp.left;
            g.top = bmp.top;
            g.drawable = g.slot.valid();
        }
    }
    return glyphs_[key] = g;
}

// Cached like a glyph, under kBoxFace and codepoint 0. At 32 pixels without outline the box is 17
// x 22 with a stroke of 2, starts 2 right of the pen and stands on the baseline. An outline widens
// it on all four sides.
const TextSystem::Glyph& TextSystem::ReplacementBox(int px, int outline) {
    uint64_t key = GlyphKey(kBoxFace, px, outline, 0);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // A hollow box, as tall as a capital letter.
    int w = std::max(3, int(px * 0.55f)) + 2 * outline,
        h = std::max(4, int(px * 0.7f)) + 2 * outline;
    int stroke = std::max(1, px / 14) + outline;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < stroke || y < stroke || x >= w - stroke || y >= h - stroke;
            // Only alpha is cleared inside the box; the colour stays white, as in the font's own
            // bitmaps.
            rgba[(size_t(y) * w + x) * 4 + 3] = edge ? 255 : 0;
        }
    Glyph g;
    g.slot = atlas_.Add(w, h, rgba.data());
    g.left = std::max(1, px / 16) - outline;
    g.top = -h + outline;
    g.drawable = g.slot.valid();
    return glyphs_[key] = g;
}

// Follows the order in which Layout looks for a face: the asked font, the default, then the
// fallbacks. The size only serves to open a font.
bool TextSystem::CanDraw(uint32_t cp, const std::string& font) {
    int px = 16;
    if (Font* f = FontAt(FaceIndex(font), px); f && f->HasGlyph(cp)) return true;
    if (Font* f = FontAt(0, px); f && f->HasGlyph(cp)) return true;
    for (auto& fb : fallbacks_)
        if (Font* f = FontAt(FaceIndex(fb), px); f && f->HasGlyph(cp)) return true;
    return false;
}

TextLayout TextSystem::Layout(std::string_view utf8, float size, const TextStyle& style) {
    TextLayout out;
    if (!std::isfinite(size) || size <= 0) return out;
    // Glyphs are rasterised at whole pixel sizes, and `scale` makes up the rest: size 600 uses
    // 512-pixel glyphs scaled by 1.171875. Advances and line breaking below stay in font pixels
    // until the quads are placed.
    int px = std::clamp(int(std::lround(size)), 1, 512);
    float scale = size / float(px);
    int outline = std::clamp(style.outline, 0, 32);
    int primaryFace = FaceIndex(style.font);
    Font* primary = FontAt(primaryFace, px);
    if (!primary && primaryFace != 0) {
        primaryFace = 0;
        primary = FontAt(0, px);
    }
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    // The primary font supplies the line metrics, so without one nothing is laid out, whatever the
    // fallbacks hold.
    if (!primary) {
        out.missingGlyphs = int(std::count_if(cps.begin(), cps.end(),
                                              [](uint32_t c) { return c != '\n' && !IsSpace(c); }));
        return out;
    }
    std::vector<int> fallbackFaces;
    if (primaryFace != 0) fallbackFaces.push_back(0);
    for (auto& fb : fallbacks_) fallbackFaces.push_back(FaceIndex(fb));

    struct Item {
        uint32_t cp;
        int face;  // kBoxFace for the drawn box
        float advance;
        bool space, newline, cjk;
        int index;
    };
    std::vector<Item> items;
    items.reserve(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        // The index counts decoded characters, including the '\r' skipped next, so it still points
        // into the decoded text.
        Item it{cp, primaryFace, 0, IsSpace(cp), cp == '\n', IsCjk(cp), int(i)};
        if (cp == '\r') continue;
        if (it.newline) {
            items.push_back(it);
            continue;
        }
        if (cp == '\t') {
            // A tab becomes a space four spaces wide, whatever column it starts in.
            it.cp = ' ';
            it.advance = float(primary->Advance(' ') * 4);
            items.push_back(it);
            continue;
        }
        Font* f = primary;
        if (!primary->HasGlyph(cp)) {
            f = nullptr;
            for (int face : fallbackFaces) {
                Font* cand = FontAt(face, px);
                if (cand && cand->HasGlyph(cp)) {
                    f = cand;
                    it.face = face;
                    break;
                }
            }
            // A space that no face has is not counted as missing; it takes the primary font's
            // advance further down.
            if (!f && !it.space) {
                ++out.missingGlyphs;
                if (primary->HasGlyph(kReplacementChar)) {
                    it.cp = kReplacementChar;
                    f = primary;
                } else {
                    it.face = kBoxFace;
                    // The box's width plus its left gap on both sides: 17 + 2 * 2 = 21 at 32
                    // pixels.
                    it.advance = float(std::max(4, int(px * 0.55f) + 2 * std::max(1, px / 16)));
                }
            }
            if (!f && it.space) f = primary;
        }
        if (f) it.advance = float(f->Advance(it.cp));
        items.push_back(it);
    }

    // Greedy line breaking in font pixels.
    float maxW = style.maxWidth > 0 ? style.maxWidth / scale : 0;
    float spacing = style.letterSpacing / scale;
    // Each line lists indices into `items`. Starting with one line gives empty text a single line
    // of full height.
    std::vector<std::vector<int>> lines(1);
    float width = 0;
    int breakAt = -1;  // position in the current line after which it may break
    bool breakConsumes = false;
    auto recompute = [&](const std::vector<int>& line) {
        float w = 0;
        for (int k : line) w += items[size_t(k)].advance + spacing;
        return w;
    };
    for (int i = 0; i < int(items.size()); ++i) {
        const Item& it = items[size_t(i)];
        auto& cur = lines.back();
        if (it.newline) {
            lines.emplace_back();
            width = 0;
            breakAt = -1;
            continue;
        }
        float w = it.advance + spacing;
        // Spaces may run past the edge without wrapping. The check for an empty line lets a
        // character wider than maxW stand alone instead of producing empty lines before it.
        if (maxW > 0 && !cur.empty() && !it.space && width + w > maxW) {
            std::vector<int> tail;
            // With advances of 10 and maxW 45, "ab cd" overflows at 'd': breakAt is 2, "c" moves
            // to the new line, and the old one is cut to "ab" without its space. After a CJK
            // character the break keeps that character. With no break point the tail is empty and
            // the word is split right here.
            if (breakAt >= 0) {
                tail.assign(cur.begin() + breakAt + 1, cur.end());
                cur.resize(size_t(breakAt + (breakConsumes ? 0 : 1)));
            }
            lines.push_back(std::move(tail));
            width = recompute(lines.back());
            // The break used was the latest one in the line, so the tail holds no other.
            breakAt = -1;
        }
        // Fetched again because adding a line may have moved the vectors and left `cur` dangling.
        auto& line = lines.back();
        line.push_back(i);
        width += w;
        if (it.space) {
            breakAt = int(line.size()) - 1;
            breakConsumes = true;
        } else if (it.cjk) {
            breakAt = int(line.size()) - 1;
            breakConsumes = false;
        }
    }

    float lineHeight = float(primary->lineSkip()) * style.lineSpacing;
    out.lineHeight = lineHeight * scale;
    out.ascent = float(primary->ascent()) * scale;
    out.descent = float(primary->descent()) * scale;
    // Maps atlas pages to positions in out.pages, so a layout lists only the pages it uses.
    // Rasterising below can add atlas pages, hence the spare room and the resize.
    std::vector<int> pageMap(size_t(atlas_.pageCount() + 64), -1);
    float widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        TextLine line;
        line.top = float(l) * lineHeight * scale;
        line.baseline = line.top + out.ascent;
        line.firstQuad = int(out.quads.size());
        float pen = 0, lastInk = 0;
        uint32_t prev = 0;
        int prevFace = -1;
        for (int k : lines[l]) {
            const Item& it = items[size_t(k)];
            // Kerning pairs exist only within one font, so a change of face, the box and the start
            // of a line get none.
            if (prevFace == it.face && it.face != kBoxFace)
                if (Font* f = FontAt(it.face, px)) pen += float(f->Kerning(prev, it.cp));
            if (!it.space) {
                const Glyph& g = it.face == kBoxFace ? ReplacementBox(px, outline)
                                                     : GlyphFor(it.face, px, outline, it.cp);
                if (g.drawable) {
                    size_t atlasPage = size_t(g.slot.page);
                    if (atlasPage >= pageMap.size()) pageMap.resize(atlasPage + 1, -1);
                    if (pageMap[atlasPage] < 0) {
                        pageMap[atlasPage] = int(out.pages.size());
                        out.pages.push_back(atlas_.page(g.slot.page));
                    }
                    GlyphQuad q;
                    q.codepoint = it.cp;
                    q.line = int(l);
                    q.index = it.index;
                    q.page = pageMap[atlasPage];
                    // The primary font's ascent places fallback glyphs too, which keeps mixed
                    // fonts on one baseline. g.top is usually negative: ascent 15 and top -11 put
                    // the glyph 4 pixels below the line's top.
                    glm::vec2 p0(pen + float(g.left), float(primary->ascent()) + float(g.top));
                    glm::vec2 sz(g.slot.rect.z, g.slot.rect.w);
                    q.min = glm::vec2(0, line.top) + p0 * scale;
                    q.max = q.min + sz * scale;
                    float ps = float(atlas_.pageSize());
                    // Atlas rows count from the top but texture coordinates from the bottom, so v
                    // is flipped: on a 1024 page, a slot at y 256 with height 128 runs from 0.75
                    // to 0.625.
                    q.uvMin = {float(g.slot.rect.x) / ps, 1.0f - float(g.slot.rect.y) / ps};
                    q.uvMax = {float(g.slot.rect.x + g.slot.rect.z) / ps,
                               1.0f - float(g.slot.rect.y + g.slot.rect.w) / ps};
                    out.quads.push_back(q);
                }
            }
            pen += it.advance + spacing;
            if (!it.space) lastInk = pen;
            prev = it.cp;
            prevFace = it.face;
        }
        line.width = lastInk * scale;  // trailing spaces do not count
        line.quadCount = int(out.quads.size()) - line.firstQuad;
        widest = std::max(widest, line.width);
        out.lines.push_back(line);
    }
    float box = style.maxWidth > 0 ? style.maxWidth : widest;
    for (auto& line : out.lines) {
        // Quads were placed as if left-aligned, and are shifted now that the widest line is known.
        // A line of 150 in a box of 200 moves by 25 when centred and by 50 when right-aligned.
        float slack = box - line.width;
        line.left = style.align == TextAlign::Center  ? slack * 0.5f
                    : style.align == TextAlign::Right ? slack
                                                      : 0.0f;
        if (line.left != 0)
            for (int q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
                out.quads[size_t(q)].min.x += line.left;
                out.quads[size_t(q)].max.x += line.left;
            }
    }
    out.size = {box, float(out.lines.size()) * out.lineHeight};
    return out;
}

TextLayout Layout(std::string_view utf8, float size, const TextStyle& style) {
    return TextSystem::Get().Layout(utf8, size, style);
}

// Runs the full layout, so it agrees with Layout but also rasterises glyphs that are not cached
// yet.
glm::vec2 MeasureText(std::string_view utf8, float size, const TextStyle& style) {
    return TextSystem::Get().Layout(utf8, size, style).size;
}

}  // namespace engine
