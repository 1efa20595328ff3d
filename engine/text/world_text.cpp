/*
 * Turns a text component's fields into a mesh and draw items. Rebuild compares the fields with
 * those the cache was made from and, on a difference, lays the text out again and refills the mesh
 * with one submesh per atlas page. The layout, local bounds and draw paths call it first, so
 * setters need not mark anything as changed.
 */
#include "engine/text/world_text.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_service.h"
#include "engine/text/text_system.h"

namespace engine {
namespace {

// Glyphs are rasterised at one size and scaled, so text stays sharp at any world size.
constexpr float kRasterSize = 48.0f;

}  // namespace

// A new field that affects the layout or mesh must be added to the comparison, the copies and
// Cache, or changing it leaves the old text on screen.
void WorldText::Rebuild() {
    Cache& c = cache_.value;
    if (c.valid && c.text == text_ && c.font == font && c.fontSize == fontSize &&
        c.characterSize == characterSize && c.lineSpacing == lineSpacing && c.color == color &&
        c.anchor == anchor && c.alignment == alignment)
        return;
    c.text = text_;
    c.font = font;
    c.fontSize = fontSize;
    c.characterSize = characterSize;
    c.lineSpacing = lineSpacing;
    c.color = color;
    c.anchor = anchor;
    c.alignment = alignment;
    c.valid = true;
    TextStyle style;
    style.font = font;
    style.align = alignment;
    style.lineSpacing = lineSpacing;
    c.layout = TextSystem::Get().Layout(text_, kRasterSize, style);

    const TextLayout& l = c.layout;
    float em = characterSize * fontSize / 10.0f;
    // With the defaults, em is 0.5 * 10 / 10 = 0.5 units for 48 pixels. A non-finite em collapses
    // the text to a point instead of spreading NaN into the mesh.
    float scale = std::isfinite(em) ? em / kRasterSize : 0.0f;
    // The enum runs row by row, so a % 3 is the column and a / 3 the row: LowerLeft is 6, giving
    // column 0 and row 2, thus ax 0 and ay the full height.
    int a = int(anchor);
    float ax = (a % 3) * 0.5f * l.size.x, ay = (a / 3) * 0.5f * l.size.y;
    // Layout pixels (y down) to local units (y up), anchored.
    auto local = [&](glm::vec2 p) { return glm::vec3((p.x - ax) * scale, (ay - p.y) * scale, 0); };
    if (!c.mesh) {
        c.mesh = std::make_shared<Mesh>();
        c.mesh->name = "world text";
    }
    // At least one submesh, even for text without quads.
    int pages = std::max<int>(1, int(l.pages.size()));
    std::vector<std::vector<uint32_t>> tris;
    tris.resize(size_t(pages));
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    Bounds b;
    for (const GlyphQuad& q : l.quads) {
        uint32_t base = uint32_t(v.size());
        glm::vec3 p0 = local(q.min), p1 = local(q.max);
        v.insert(v.end(), {{p0.x, p1.y, 0}, {p1.x, p1.y, 0}, {p1.x, p0.y, 0}, {p0.x, p0.y, 0}});
        uv.insert(uv.end(), {{q.uvMin.x, q.uvMax.y},
                             {q.uvMax.x, q.uvMax.y},
                             {q.uvMax.x, q.uvMin.y},
                             {q.uvMin.x, q.uvMin.y}});
        n.insert(n.end(), 4, glm::vec3(0, 0, -1));
        col.insert(col.end(), 4, color);
        auto& t = tris[size_t(q.page)];
        t.insert(t.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
        b.Encapsulate(p0);
        b.Encapsulate(p1);
    }
    Mesh& m = *c.mesh;
    m.SetVertices(std::move(v));
    m.SetNormals(std::move(n));
    m.SetUV(std::move(uv));
    m.SetColors(std::move(col));
    m.SetSubMeshCount(pages);
    for (int p = 0; p < pages; ++p) m.SetTriangles(std::move(tris[size_t(p)]), p);
    c.bounds = b;
}

const TextLayout& WorldText::layout() {
    Rebuild();
    return cache_.value.layout;
}

Bounds WorldText::localBounds() {
    Rebuild();
    return cache_.value.bounds;
}

// Does not rebuild, so it reflects the fields as of the last Rebuild. A billboard has no fixed
// extent, as its rotation depends on the camera, and gives empty bounds.
Bounds WorldText::worldBounds() const {
    const Cache& c = cache_.value;
    if (billboard || !c.valid || c.bounds.empty()) return {};
    return c.bounds.Transformed(transform()->localToWorldMatrix());
}

void WorldText::CollectDraws(const DrawContext& ctx, std::vector<DrawItem>& out) {
    Rebuild();
    Cache& c = cache_.value;
    if (c.layout.quads.empty()) return;
    Transform* t = transform();
    glm::mat4 model = t->localToWorldMatrix();
    if (billboard) {
        // Keeps position and scale but replaces the object's own rotation with the camera's.
        model = glm::translate(glm::mat4(1.0f), t->position()) *
                glm::mat4_cast(ctx.cameraRotation) * glm::scale(glm::mat4(1.0f), t->lossyScale());
    }
    MaterialPtr mat = materialCount() > 0 ? GetMaterial(0) : nullptr;
    if (!mat) mat = TextSystem::Get().defaultMaterial();
    // Page p and submesh p belong together, and each page is a texture of its own, hence one item
    // per page.
    for (int p = 0; p < int(c.layout.pages.size()); ++p) {
        if (c.mesh->GetTriangles(p).empty()) continue;
        DrawItem d;
        d.mesh = c.mesh;
        d.subMesh = p;
        d.material = mat.get();
        d.model = model;
        d.sortingOrder = sortingOrder;
        d.cullBack = false;
        d.texture = c.layout.pages[size_t(p)];
        out.push_back(std::move(d));
    }
}

}  // namespace engine
