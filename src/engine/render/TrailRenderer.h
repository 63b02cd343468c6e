#pragma once
// A fading line behind a moving object: the object's position is recorded once per frame
// (after the late ticks) when it has moved at least minVertexDistance; points older than time
// seconds of game time fall away. Width and colour run from start (newest) to end (oldest).
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct TrailRendererSettings {
    float time = 0.4f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;
};

class TrailRenderer : public RendererOf<TrailRenderer, TrailRendererSettings> {
public:
    struct Point {
        Vec2 position;
        double time;
    };

    // Drops every recorded point.
    void Clear();
    size_t PositionCount() const { return m_points.size(); }
    Vec2 GetPosition(size_t index) const { return m_points[index].position; }
    // Records the current position and drops old points (called once per frame).
    void Record(double now);

    void Draw(RenderContext& context) override;
    void DrawLiquid(LiquidCanvas& canvas) const override;
    Bounds WorldBounds() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> m_points;  // oldest first
    double m_now = 0;
};

}  // namespace engine
