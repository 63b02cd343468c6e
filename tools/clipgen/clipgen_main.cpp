// cheesepot-clipgen: renders the game's video clips with its own flat vector art and encodes
// them as VP8 WebM files. Every motion is periodic over the clip, so each clip loops without a
// seam; the drawing is deterministic, so running it again gives the same pictures.
//
//   cheesepot-clipgen [output folder]      (default: <assets>/Videos)
//
//   result_pot     480 × 270, 3 s: a pot bubbling on the stove, sparkles around it
//   result_cheese  480 × 270, 3 s: a wedge of cheese melting and pouring into the pot
//   title_pot      540 × 304, 4 s: a pot of melted cheese with a wedge bobbing in it
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/core/AppIdentity.h"
#include "engine/platform/Paths.h"
#include "engine/render/Painter.h"
#include "engine/video/VideoEncoder.h"
#include "scenes/templates/Art.h"
#include "scenes/templates/PotTemplates.h"
#include "stagedata/Consts.h"

namespace fs = std::filesystem;
using engine::Affine2D;
using engine::Color;
using engine::Image;
using engine::Vec2;
namespace art = cheesepot::art;

namespace {

constexpr float TAU = 2 * std::numbers::pi_v<float>;
constexpr int FRAME_RATE = 30;
const Color STEAM = Color::Lerp(art::TILE, art::WHITE, 0.45f);
// Every clip's picture is this many scene units high; x = 0 is the middle, y = 0 the bottom.
constexpr float UNITS_HIGH = 3.0f;
constexpr float OUTLINE = 0.035f;

float Wave(float t) { return std::sin(TAU * t); }
float Fract(float t) { return t - std::floor(t); }
// 0 at the ends of [0, 1], 1 in the middle: fades things in and out over their life.
float Bell(float t) { return std::sin(std::numbers::pi_v<float> * std::clamp(t, 0.0f, 1.0f)); }

// Draws in scene units through a placement (local units -> scene units).
class Sketch {
public:
    explicit Sketch(Image& picture)
        : m_painter(picture), m_scale(static_cast<float>(picture.Height()) / UNITS_HIGH),
          m_middle(static_cast<float>(picture.Width()) / 2) {}

    float HalfWidth() const { return m_middle / m_scale; }
    Affine2D place;

    void Fill(const std::vector<Vec2>& points, Color fill, float outline = OUTLINE,
              std::optional<Color> outlineColor = {}) {
        std::vector<Vec2> screen = ToScreen(points);
        m_painter.FillPolygon(screen, fill);
        if (outline > 0)
            m_painter.StrokePolygon(screen, outline * m_scale, outlineColor.value_or(art::Darker(fill)));
    }
    void Disc(Vec2 centre, float radius, Color fill, float outline = OUTLINE, std::optional<Color> outlineColor = {}) {
        Fill(art::Ellipse({radius, radius}, 28, centre), fill, outline, outlineColor);
    }
    void Oval(Vec2 centre, Vec2 radii, Color fill, float outline = OUTLINE, std::optional<Color> outlineColor = {}) {
        Fill(art::Ellipse(radii, 40, centre), fill, outline, outlineColor);
    }
    void Line(Vec2 a, Vec2 b, float width, Color color) {
        m_painter.StrokeLine(ToScreen(a), ToScreen(b), width * m_scale, color);
    }
    void Clear(Color color) { m_painter.Clear(color); }

private:
    Vec2 ToScreen(Vec2 p) const {
        Vec2 s = place.Apply(p);
        return {m_middle + s.x * m_scale, s.y * m_scale};
    }
    std::vector<Vec2> ToScreen(const std::vector<Vec2>& points) const {
        std::vector<Vec2> out;
        out.reserve(points.size());
        for (Vec2 p : points) out.push_back(ToScreen(p));
        return out;
    }

    engine::Painter m_painter;
    float m_scale, m_middle;
};

// ----- pieces shared by the clips -----

void Kitchen(Sketch& s, Color wall) {
    s.place = {};
    s.Clear(wall);
    const float w = s.HalfWidth();
    // Tiles behind the stove, a counter in front.
    for (float x = -w + 0.1f; x < w; x += 0.62f)
        for (float y = 0.95f; y < UNITS_HIGH; y += 0.62f)
            s.Fill(art::RoundedBox({0.54f, 0.54f}, 0.08f, 3, {x, y}), Color::Lerp(wall, art::WHITE, 0.35f), 0);
    s.Fill(art::Box({2 * w + 0.2f, 0.5f}, {0, 0.2f}), art::WOOD, OUTLINE, art::WOOD_DARK);
    s.Fill(art::Box({2 * w + 0.2f, 0.07f}, {0, 0.46f}), art::WOOD_DARK, 0);
}

void Burner(Sketch& s, Vec2 at, float t, int flickers, float size = 1) {
    s.place = {};
    s.Fill(art::RoundedBox({2.3f * size, 0.22f}, 0.08f, 3, at), art::PLATE, OUTLINE, art::PLATE_DARK);
    for (int i = 0; i < 5; ++i) {
        const float x = at.x + (static_cast<float>(i) - 2) * 0.36f * size;
        const float h = 0.2f + 0.06f * Wave(static_cast<float>(flickers) * t + static_cast<float>(i) * 0.37f);
        const float base = at.y + 0.1f;
        s.Fill({{x - 0.1f, base}, {x + 0.1f, base}, {x + 0.05f, base + h * 0.6f}, {x, base + h}, {x - 0.05f, base + h * 0.6f}},
               art::FLAME, 0);
        s.Fill({{x - 0.05f, base}, {x + 0.05f, base}, {x, base + h * 0.55f}}, art::FLAME_CORE, 0);
    }
}

struct PotLook {
    Vec2 at{0, 1.3f};    // centre of the body
    float size = 1;
    float squash = 0;    // > 0 wider and lower
    Color surface = art::BROTH;
};

// Pot opening: the top of the body, seen a little from above.
constexpr float POT_TOP = cheesepot::POT_HEIGHT / 2;
constexpr float POT_HALF = cheesepot::POT_OPENING_WIDTH / 2;
constexpr float SURFACE_RADIUS_X = POT_HALF - 0.06f;
constexpr float SURFACE_RADIUS_Y = 0.15f;

Affine2D PotPlace(const PotLook& look) {
    return Affine2D::Translation(look.at) *
           Affine2D::Scale({look.size * (1 + look.squash), look.size * (1 - look.squash)});
}

// The body, the rim and the surface; inside(sketch) draws on the surface before the front rim.
void Pot(Sketch& s, const PotLook& look, const std::function<void()>& inside) {
    s.place = PotPlace(look);
    const float bottom = -cheesepot::POT_HEIGHT / 2;
    for (float side : {-1.0f, 1.0f})
        s.Fill(art::RoundedBox({0.34f, 0.16f}, 0.08f, 3, {side * (POT_HALF + 0.14f), POT_TOP - 0.3f}), art::POT_DARK);
    s.Fill({{-POT_HALF, POT_TOP},
            {-0.91f, bottom + 0.14f},
            {-0.75f, bottom},
            {0.75f, bottom},
            {0.91f, bottom + 0.14f},
            {POT_HALF, POT_TOP}},
           art::POT, OUTLINE, art::POT_DARK);
    s.Fill(art::RoundedBox({1.78f, 0.12f}, 0.06f, 3, {0, -0.12f}), art::POT_DARK, 0);
    s.place = PotPlace(look) * Affine2D::Translation({-0.62f, 0.1f}) * Affine2D::Rotation(-0.1f);
    s.Fill(art::RoundedBox({0.12f, 0.5f}, 0.06f, 3), art::POT_RIM, 0);
    s.place = PotPlace(look);
    s.Oval({0, POT_TOP}, {POT_HALF + 0.1f, SURFACE_RADIUS_Y + 0.08f}, art::POT_RIM, OUTLINE, art::POT_DARK);
    s.Oval({0, POT_TOP + 0.01f}, {SURFACE_RADIUS_X, SURFACE_RADIUS_Y}, look.surface, OUTLINE, art::Darker(look.surface, 0.85f));
    inside();
    s.place = PotPlace(look);
}

// A bubble that swells on the surface and pops into a ring: life in [0, 1).
void Bubble(Sketch& s, Vec2 at, float radius, float life, Color color) {
    if (life < 0.75f) {
        const float r = radius * (0.3f + 0.7f * life / 0.75f);
        s.Disc({at.x, at.y + r * 0.5f}, r, Color::Lerp(color, art::WHITE, 0.15f), 0.02f, art::Darker(color, 0.8f));
        s.Disc({at.x - r * 0.35f, at.y + r * 0.85f}, r * 0.22f, art::WHITE.WithAlpha(0.8f), 0);
    } else {
        const float pop = (life - 0.75f) / 0.25f;
        const Color ring = art::Darker(color, 0.8f).WithAlpha(1 - pop);
        for (int k = 0; k < 6; ++k) {
            const float a = TAU * static_cast<float>(k) / 6;
            const Vec2 d{std::cos(a), std::sin(a) * 0.6f + 0.4f};
            s.Disc(at + d * (radius * (0.6f + 0.9f * pop)), radius * 0.16f * (1 - pop), ring, 0);
        }
    }
}

// Bubbles all over the surface, each on its own beat; cycles is how often each bubbles per loop.
void Bubbles(Sketch& s, float t, int count, int cycles, Color color) {
    for (int i = 0; i < count; ++i) {
        const float offset = Fract(static_cast<float>(i) * 0.618f);
        const float life = Fract(static_cast<float>(cycles) * t + offset);
        const float x = (Fract(static_cast<float>(i) * 0.377f + 0.1f) * 2 - 1) * (SURFACE_RADIUS_X - 0.2f);
        const float y = POT_TOP + 0.01f + (Fract(static_cast<float>(i) * 0.71f) - 0.5f) * SURFACE_RADIUS_Y;
        Bubble(s, {x, y}, 0.07f + 0.05f * Fract(static_cast<float>(i) * 0.43f), life, color);
    }
}

// Wisps of steam rising from the pot and fading.
void Steam(Sketch& s, const PotLook& look, float t, int wisps) {
    s.place = {};
    for (int i = 0; i < wisps; ++i) {
        const float life = Fract(t + static_cast<float>(i) / static_cast<float>(wisps));
        const float x0 = look.at.x + (static_cast<float>(i % 3) - 1) * 0.55f;
        for (int k = 0; k < 3; ++k) {
            const float h = life * 1.2f + static_cast<float>(k) * 0.12f;
            const Vec2 c{x0 + 0.12f * Wave(life + static_cast<float>(k) * 0.15f),
                         look.at.y + POT_TOP * look.size + 0.25f + h};
            s.Disc(c, 0.1f + 0.08f * life, STEAM.WithAlpha(0.6f * Bell(life)), 0);
        }
    }
}

// A four-pointed sparkle.
void Sparkle(Sketch& s, Vec2 at, float size, Color color) {
    s.place = {};
    const float n = size * 0.25f;
    s.Fill({{at.x, at.y + size}, {at.x + n, at.y + n}, {at.x + size, at.y}, {at.x + n, at.y - n},
            {at.x, at.y - size}, {at.x - n, at.y - n}, {at.x - size, at.y}, {at.x - n, at.y + n}},
           color, 0.02f);
}

// A wedge of cheese seen from the front: a front face with holes and a lighter top.
void Wedge(Sketch& s, const Affine2D& place, float melt) {
    s.place = place;
    s.Fill({{-0.9f, 0.42f}, {0.85f, -0.28f}, {1.05f, -0.12f}, {-0.7f, 0.58f}}, Color::Lerp(art::CHEESE, art::WHITE, 0.3f),
           OUTLINE, art::CHEESE_STROKE);
    // The tip sags as it melts.
    const float sag = 0.12f * melt;
    s.Fill({{-0.9f, -0.3f}, {0.7f, -0.3f - sag * 0.4f}, {0.92f, -0.34f - sag}, {1.05f, -0.12f}, {0.85f, -0.28f}, {-0.9f, 0.42f}},
           art::CHEESE, OUTLINE, art::CHEESE_STROKE);
    s.Disc({-0.5f, 0.02f}, 0.13f, art::CHEESE_HOLE, 0);
    s.Disc({-0.1f, -0.14f}, 0.08f, art::CHEESE_HOLE, 0);
    s.Disc({-0.68f, 0.26f}, 0.06f, art::CHEESE_HOLE, 0);
    s.Disc({0.3f, -0.18f}, 0.06f, art::CHEESE_HOLE, 0);
}

// ----- the clips -----

void ResultPot(Sketch& s, float t) {
    Kitchen(s, art::CREAM);
    PotLook look;
    look.squash = 0.015f * Wave(3 * t);
    Burner(s, {0, 0.5f}, t, 9);
    Steam(s, look, t, 4);
    Pot(s, look, [&] { Bubbles(s, t, 7, 2, art::BROTH); });
    const Vec2 spots[] = {{-1.9f, 2.2f}, {1.85f, 2.5f}, {-1.55f, 1.3f}, {1.6f, 1.45f}, {0.1f, 2.75f}};
    for (int i = 0; i < 5; ++i) {
        const float life = Fract(t * 2 + static_cast<float>(i) * 0.23f);
        Sparkle(s, spots[i], 0.16f * Bell(life), i % 2 ? art::ACCENT : art::CHEESE);
    }
}

void ResultCheese(Sketch& s, float t) {
    Kitchen(s, art::CREAM);
    PotLook look;
    look.size = 0.65f;
    look.at = {0.75f, 0.61f + cheesepot::POT_HEIGHT / 2 * look.size};
    look.surface = art::CHEESE;
    Burner(s, {0.75f, 0.5f}, t, 9, look.size);
    Steam(s, look, t, 3);
    const Affine2D wedgePlace = Affine2D::Translation({-0.6f, 2.45f}) * Affine2D::Rotation(-0.3f) *
                                Affine2D::Scale({0.65f, 0.65f});
    const float melt = 0.75f + 0.25f * Wave(2 * t);
    const Vec2 tip = wedgePlace.Apply({0.92f, -0.34f - 0.12f * melt});
    const Vec2 landing{look.at.x - 0.5f * look.size, look.at.y + (POT_TOP + 0.02f) * look.size};
    // Leaves the tip sideways and drops.
    auto along = [&](float u) {
        return Vec2{tip.x + (landing.x - tip.x) * (1 - (1 - u) * (1 - u)), tip.y + (landing.y - tip.y) * u};
    };
    Pot(s, look, [&] {
        Bubbles(s, t, 5, 2, art::CHEESE);
        // Ripples where the stream lands.
        s.place = PotPlace(look);
        for (int k = 0; k < 2; ++k) {
            const float life = Fract(3 * t + static_cast<float>(k) * 0.5f);
            const Vec2 local = (landing - look.at) / look.size;
            s.Fill(art::Ellipse({0.12f + 0.3f * life, 0.04f + 0.08f * life}, 32, local),
                   art::CHEESE_STROKE.WithAlpha(0.8f * (1 - life)), 0);
        }
    });
    // The stream: a wavy band from the tip to the surface, with lumps running down it.
    s.place = {};
    constexpr int SEGMENTS = 16;
    std::vector<Vec2> left, right;
    for (int i = 0; i <= SEGMENTS; ++i) {
        const float u = static_cast<float>(i) / SEGMENTS;
        const Vec2 p = along(u);
        const float width = 0.06f + 0.02f * Wave(3 * t - u * 2) + 0.04f * (1 - u);
        const Vec2 ahead = along(std::min(u + 0.01f, 1.0f)) - along(std::max(u - 0.01f, 0.0f));
        const Vec2 side = Vec2{-ahead.y, ahead.x}.Normalized() * width;
        left.push_back(p + side);
        right.push_back(p - side);
    }
    std::vector<Vec2> band(left.begin(), left.end());
    band.insert(band.end(), right.rbegin(), right.rend());
    s.Fill(band, art::CHEESE, OUTLINE, art::CHEESE_STROKE);
    for (int k = 0; k < 4; ++k) {
        const float u = Fract(3 * t + static_cast<float>(k) * 0.25f);
        const Vec2 p = along(u);
        s.Disc(p, 0.08f + 0.03f * Bell(u), art::CHEESE, 0.025f, art::CHEESE_STROKE);
    }
    Wedge(s, wedgePlace, melt);
    // Drips that grow under the wedge and fall.
    s.place = {};
    for (int k = 0; k < 2; ++k) {
        const float life = Fract(2 * t + static_cast<float>(k) * 0.5f);
        const Vec2 from = wedgePlace.Apply({-0.4f + 0.5f * static_cast<float>(k), -0.3f});
        const float grow = std::min(life / 0.6f, 1.0f);
        const float fall = life > 0.6f ? (life - 0.6f) / 0.4f : 0;
        const Vec2 drop{from.x, from.y - 0.1f * grow - 0.7f * fall * fall};
        s.Disc(drop, 0.05f + 0.03f * grow, art::CHEESE.WithAlpha(1 - fall), 0.02f,
               art::CHEESE_STROKE.WithAlpha(1 - fall));
    }
}

void TitlePot(Sketch& s, float t) {
    Kitchen(s, Color::Lerp(art::CREAM, art::CHEESE, 0.25f));
    PotLook look;
    look.at = {0, 1.24f};
    look.surface = art::CHEESE;
    look.squash = 0.012f * Wave(2 * t);
    Burner(s, {0, 0.45f}, t, 12);
    Steam(s, look, t, 5);
    Pot(s, look, [&] {
        Bubbles(s, t, 6, 3, art::CHEESE);
        // A wedge half sunk in the cheese, bobbing; the front rim hides its lower part.
        const float bob = Wave(t * 2);
        const Affine2D wedge = PotPlace(look) * Affine2D::Translation({0.15f, POT_TOP + 0.22f + 0.04f * bob}) *
                               Affine2D::Rotation(0.35f + 0.06f * bob) * Affine2D::Scale({0.6f, 0.6f});
        Wedge(s, wedge, 0.5f + 0.5f * Wave(t));
        s.place = PotPlace(look);
        // The front half of the surface and the rim in front of the wedge.
        std::vector<Vec2> front;
        for (int i = 0; i <= 20; ++i) {
            const float a = std::numbers::pi_v<float> * (1 + static_cast<float>(i) / 20);
            front.push_back({SURFACE_RADIUS_X * std::cos(a), POT_TOP + 0.01f + SURFACE_RADIUS_Y * std::sin(a)});
        }
        front.push_back({SURFACE_RADIUS_X, POT_TOP - 0.02f});
        s.Fill(front, art::CHEESE, 0);
        std::vector<Vec2> rim;
        for (int i = 0; i <= 24; ++i) {
            const float a = std::numbers::pi_v<float> * (1 + static_cast<float>(i) / 24);
            rim.push_back({(POT_HALF + 0.1f) * std::cos(a), POT_TOP + (SURFACE_RADIUS_Y + 0.08f) * std::sin(a)});
        }
        for (int i = 24; i >= 0; --i) {
            const float a = std::numbers::pi_v<float> * (1 + static_cast<float>(i) / 24);
            rim.push_back({SURFACE_RADIUS_X * std::cos(a), POT_TOP + 0.01f + SURFACE_RADIUS_Y * std::sin(a)});
        }
        s.Fill(rim, art::POT_RIM, 0);
    });
}

// A clip to make: its file name, size in pixels, length in seconds, and what draws its frame at a time.
struct ClipPlan {
    const char* name;
    int width, height;
    float seconds;
    void (*draw)(Sketch&, float);
};

constexpr ClipPlan CLIPS[] = {
    {"result_pot", 480, 270, 3, ResultPot},
    {"result_cheese", 480, 270, 3, ResultCheese},
    {"title_pot", 540, 304, 4, TitlePot},
};

}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    if (argc > 2) {
        std::fprintf(stderr, "usage: cheesepot-clipgen [output folder]\n");
        return 2;
    }
    const fs::path folder = argc == 2 ? fs::path(argv[1]) : engine::Paths::AssetPath() / "Videos";
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const ClipPlan& clip : CLIPS) {
        const fs::path file = folder / (std::string(clip.name) + ".webm");
        engine::VideoEncoderOptions options;
        options.width = clip.width;
        options.height = clip.height;
        options.frameRate = FRAME_RATE;
        auto encoder = engine::VideoEncoder::Create(file, options);
        if (!encoder) {
            std::fprintf(stderr, "cheesepot-clipgen: %s\n", encoder.ErrorText().c_str());
            return 1;
        }
        const int frames = static_cast<int>(std::lround(clip.seconds * FRAME_RATE));
        Image picture(clip.width, clip.height);
        for (int i = 0; i < frames; ++i) {
            Sketch sketch(picture);
            clip.draw(sketch, static_cast<float>(i) / static_cast<float>(frames));
            if (auto written = (*encoder)->Write(picture); !written) {
                std::fprintf(stderr, "cheesepot-clipgen: %s\n", written.ErrorText().c_str());
                return 1;
            }
        }
        if (auto finished = (*encoder)->Finish(); !finished) {
            std::fprintf(stderr, "cheesepot-clipgen: %s\n", finished.ErrorText().c_str());
            return 1;
        }
        std::printf("%s: %d frames, %ju bytes\n", file.string().c_str(), frames,
                    static_cast<uintmax_t>(fs::file_size(file, ec)));
    }
    return 0;
}
