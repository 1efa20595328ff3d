/*
 * Builds a small showcase scene and the three scripts that keep it moving. BuildDemoScene creates
 * the camera, the light, the shapes, the labels and the particle systems, and wires up the
 * controller last, because it needs the burst, the click source and the counter made before it.
 * From then on the work is done in the scripts' Update methods: two move their own object, and the
 * third answers presses. The controller reaches the other objects through handles and checks each
 * one before use.
 */
#include "app/demo/demo_scene.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/text/text.h"

using namespace engine;

namespace {

// Turns its object at a steady rate (degrees per second, per axis).
class Spinner final : public Script {
  public:
    ENGINE_COMPONENT(Spinner)
    Vec3 degreesPerSecond{0, 45, 0};
    // Scaling by the frame time keeps the turn rate independent of the frame rate: 45 degrees per
    // second over a 0.01 s frame is 0.45 degrees.
    void Update() override { transform()->Rotate(degreesPerSecond * Time::deltaTime()); }
};

// Bobs its object up and down around where it started.
class Bobber final : public Script {
  public:
    ENGINE_COMPONENT(Bobber)
    float height = 0.25f, speed = 1.5f;
    // The rest position is read once. Update offsets from it and not from the current position, so
    // the bobbing cannot drift, but a position set on the object later is overwritten.
    void Start() override { base_ = transform()->localPosition(); }
    void Update() override {
        // `speed` is in radians per second, so 1.5 gives a full cycle in about 4.2 s, and `height`
        // is the swing to either side of the rest position.
        float y = std::sin(Time::time() * speed) * height;
        transform()->SetLocalPosition(base_ + Vec3(0, y, 0));
    }

  private:
    Vec3 base_{0.0f};
};

// A press anywhere: burst at the pointer (on the plane z = 0) and a click.
class DemoController final : public Script {
  public:
    ENGINE_COMPONENT(DemoController)
    Handle<ParticleSystem> burst;
    Handle<AudioSource> click;
    Handle<WorldText> counter;
    int presses = 0;

    void Update() override {
        Input* input = Input::Find();
        if (!input || !input->GetMouseButtonDown(0)) return;
        ++presses;
        if (Camera* cam = Camera::main()) {
            // Solves origin.z + t * direction.z = 0 for t. With the camera at z = -10 and pitched
            // by 10 degrees, the centre ray has direction.z near 0.98, so t is about 10.2. The
            // 1e-4 threshold avoids dividing by almost zero.
            Ray r = cam->ScreenPointToRay(input->mousePosition());
            // Where the ray crosses z = 0, or 10 units ahead when it runs parallel.
            float t = std::abs(r.direction.z) > 1e-4f ? -r.origin.z / r.direction.z : 10.0f;
            if (ParticleSystem* p = burst.Get()) {
                // A ray that points away from the plane gives a negative t, which is held at 0.5
                // so the burst stays in front of the camera. A very shallow ray is held at 50.
                p->transform()->SetPosition(r.GetPoint(std::clamp(t, 0.5f, 50.0f)));
                // `presses` has already been raised, so the first press takes the blue at index 1,
                // the fourth takes the orange at index 0, and then the cycle repeats.
                p->startColor = kColors[presses % 4];
                // Stopped first, because the burst lasts a second and may still be running when
                // the next press comes.
                p->Stop();
                p->Play();
            }
        }
        // A source whose clip is missing is passed over, and the burst and the counter still work.
        if (AudioSource* a = click.Get(); a && a->clip) a->Play();
        if (WorldText* c = counter.Get()) c->SetText("presses: " + std::to_string(presses));
    }

  private:
    static constexpr Color kColors[4] = {{1.0f, 0.55f, 0.2f, 1},
                                         {0.3f, 0.8f, 1.0f, 1},
                                         {1.0f, 0.9f, 0.3f, 1},
                                         {0.6f, 1.0f, 0.4f, 1}};
};

// Makes a new material on each call, so changing the colour of one shape leaves the others alone.
MaterialPtr Lit(const char* name, Color c) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->shader = "Standard";
    m->SetColor(c);
    return m;
}

// The position is set before the object is returned, so a Bobber added by the caller takes the
// right rest position. A zero `spin` adds no Spinner at all.
GameObject* Shape(const char* name, MeshPtr mesh, MaterialPtr mat, Vec3 pos, Vec3 spin) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    g->AddComponent<MeshRenderer>()->SetMaterial(std::move(mat));
    if (spin != Vec3(0)) g->AddComponent<Spinner>()->degreesPerSecond = spin;
    return g;
}

// The font size is the same for every label; `size` goes into the character size, which is what
// makes the title larger than the hint.
WorldText* Label(const char* name, const std::string& text, Vec3 pos, float size, Color c) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    auto* t = g->AddComponent<WorldText>();
    t->SetText(text);
    t->fontSize = 10;
    t->characterSize = size;
    t->color = c;
    return t;
}

}  // namespace

void BuildDemoScene() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 2.2f, -10});
    camObj->transform()->SetEulerAngles({10, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->clearColor = {0.11f, 0.13f, 0.19f, 1};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.0f;

    Shape("Ground", Mesh::Plane({16, 24}), Lit("Ground", {0.32f, 0.34f, 0.38f, 1}), {0, -1.2f, 6},
          Vec3(0));
    Shape("Box", Mesh::Box(Vec3(1.2f)), Lit("Red", {0.9f, 0.25f, 0.2f, 1}), {-1.7f, 0, 0},
          {20, 40, 0});
    // The zero spin leaves this shape without a Spinner, and the returned object gets a Bobber
    // instead.
    Shape("Sphere", Mesh::Sphere(0.75f, 32, 20), Lit("Orange", {1.0f, 0.6f, 0.15f, 1}), {0, 0, 0},
          Vec3(0))
        ->AddComponent<Bobber>();
    Shape("Capsule", Mesh::Capsule(0.45f, 1.8f), Lit("Green", {0.3f, 0.8f, 0.4f, 1}), {1.7f, 0, 0},
          {0, 0, 35});
    Shape("Cylinder", Mesh::Cylinder(0.5f, 1.4f), Lit("Blue", {0.25f, 0.5f, 0.95f, 1}),
          {-2.2f, 0.4f, 3}, {35, 0, 0});
    // A blade outline extruded, and a spiral tube: the shapes the game builds its swords and
    // ropes from.
    std::vector<Vec2> blade = {
        {-0.12f, -0.9f}, {0.12f, -0.9f}, {0.16f, 0.6f}, {0.0f, 1.0f}, {-0.16f, 0.6f}};
    Shape("Blade", Mesh::Extrude(blade, 0.06f), Lit("Steel", {0.8f, 0.82f, 0.88f, 1}), {0, 0.5f, 3},
          {0, 60, 0});
    std::vector<Vec3> spiral;
    // 49 points at 0.26 radians each make 12.48 radians, just under two full turns, while y climbs
    // from -1.0 to 0.92.
    for (int i = 0; i <= 48; ++i) {
        float a = float(i) * 0.26f;
        spiral.push_back({std::cos(a) * 0.6f, float(i) * 0.04f - 1.0f, std::sin(a) * 0.6f});
    }
    Shape("Spiral", Mesh::Tube(spiral, 0.08f, 10), Lit("Violet", {0.7f, 0.45f, 0.95f, 1}),
          {2.2f, 0.6f, 3}, {0, -30, 0});

    Label("Title", "Linesword engine demo", {0, 3.3f, 0}, 0.36f, {1, 1, 1, 1});
    WorldText* hint = Label("Hint", "click anywhere", {0, 2.75f, 0}, 0.24f, {0.75f, 0.8f, 0.9f, 1});
    (void)hint;
    WorldText* counter =
        Label("Counter", "presses: 0", {0, -0.95f, -1.2f}, 0.25f, {0.9f, 0.9f, 0.5f, 1});

    // A gentle looping sparkle above the shapes.
    GameObject* sparkle = GameObject::Create("Sparkle");
    sparkle->transform()->SetPosition({0, 1.4f, 1.5f});
    sparkle->transform()->SetEulerAngles({-90, 0, 0});  // the cone opens upwards
    auto* sp = sparkle->AddComponent<ParticleSystem>();
    sp->rateOverTime = 25;
    sp->startLifetime = MinMaxFloat(0.8f, 1.6f);
    sp->startSpeed = MinMaxFloat(0.5f, 1.5f);
    sp->startSize = MinMaxFloat(0.08f, 0.2f);
    sp->startColor = {0.5f, 0.8f, 1.0f, 1};
    sp->gravityModifier = 0.05f;
    sp->radius = 1.5f;
    sp->angle = 15;
    // The alpha rises from 0 to 1 over the first fifth of a particle's life and falls back to 0 by
    // its end, so particles neither pop in nor cut off.
    sp->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};

    // The burst a press sets off (configured while asleep, so it does not play on creation).
    GameObject* burstObj = GameObject::Create("Burst");
    burstObj->SetActive(false);
    auto* burst = burstObj->AddComponent<ParticleSystem>();
    burst->playOnAwake = false;
    burst->loop = false;
    burst->duration = 1.0f;
    // No steady emission: the particles come from the `bursts` entry alone.
    burst->rateOverTime = 0;
    burst->bursts = {{0, 60, 1, 0.01f}};
    burst->shape = ParticleShape::Sphere;
    burst->radius = 0.1f;
    burst->startLifetime = MinMaxFloat(0.5f, 1.1f);
    burst->startSpeed = MinMaxFloat(2.0f, 5.0f);
    burst->startSize = MinMaxFloat(0.1f, 0.25f);
    burst->gravityModifier = 0.6f;
    // In world space, particles already in the air do not follow the object when DemoController
    // moves it to the next press.
    burst->simulationSpace = SimulationSpace::World;
    burst->colorOverLifetime = {{0, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.8f}}, {1, {1, 1, 1, 0}}};
    // Woken only once every field is set; with playOnAwake off it then waits for DemoController to
    // call Play.
    burstObj->SetActive(true);

    GameObject* ctrlObj = GameObject::Create("Demo");
    auto* click = ctrlObj->AddComponent<AudioSource>();
    click->playOnAwake = false;
    click->clip = Resources::Load<AudioClip>("Audios/ui_click");
    auto* ctrl = ctrlObj->AddComponent<DemoController>();
    // Update tests each of these handles, so one left unset costs only its own effect.
    ctrl->burst = burst;
    ctrl->click = click;
    ctrl->counter = counter;
}
