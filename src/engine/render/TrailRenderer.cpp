/*
 * Keeps a list of timed positions behind a moving object and draws it as a tapering,
 * colour-shifting line. Record drops expired points and adds new ones at the end, so with
 * advancing time the list runs from oldest to newest. Draw and DrawLiquid measure age against the
 * time of the last Record call, not a clock of their own.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/Painter.h"

namespace engine {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Graphics::Register(this);
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    Graphics::Unregister(this);
}

void TrailRenderer::Clear() { m_points.clear(); }

void TrailRenderer::Record(double now) {
    m_now = now;
    if (!gameObject()) return;
    // Expiry comes before the emitting check, so a trail that has stopped emitting still shrinks
    // away.
    std::erase_if(m_points, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vec2 here = transform().Position().xy();
    // The distance is taken from the newest stored point, so slow movement adds up until it
    // reaches the minimum.
    if (m_points.empty() || Vec2::Distance(m_points.back().position, here) >= minVertexDistance)
        m_points.push_back({here, now});
}

void TrailRenderer::Draw(RenderContext& ctx) {
    // Rejecting a time of 0 or less also protects the division by it below.
    if (!gameObject() || m_points.empty() || time <= 0) return;
    Vec2 head = transform().Position().xy();
    auto widthAt = [&](double t) {
        // The fraction of life used up: age 0.5 with time 2 gives 0.25, a quarter of the way from
        // start to end values.
        float f = std::clamp(static_cast<float>((m_now - t) / time), 0.0f, 1.0f);
        return std::pair{startWidth + (endWidth - startWidth) * f, Color::Lerp(startColor, endColor, f)};
    };
    Vec2 prev = head;
    double prevTime = m_now;
    // Walks from newest to oldest, joining the object's current position to the last point first;
    // testing before decrementing stops the unsigned index at 0.
    for (size_t i = m_points.size(); i-- > 0;) {
        const Point& p = m_points[i];
        if (Vec2::Distance(prev, p.position) > 1e-5f) {
            // Each segment has one width and colour, taken at the midpoint of its ends' times.
            auto [w, c] = widthAt((prevTime + p.time) * 0.5);
            ctx.painter.StrokeLine(ctx.worldToScreen.Apply(prev), ctx.worldToScreen.Apply(p.position),
                                   std::max(w * ctx.pixelsPerUnit, 0.0f), c);
        }
        prev = p.position;
        prevTime = p.time;
    }
}

void TrailRenderer::DrawLiquid(LiquidCanvas& canvas) const {
    if (!gameObject() || m_points.empty() || time <= 0) return;
    for (const Point& p : m_points) {
        float f = std::clamp(static_cast<float>((m_now - p.time) / time), 0.0f, 1.0f);
        float w = startWidth + (endWidth - startWidth) * f;
        if (w > 0) canvas.Splat(p.position, w * 0.5f, 1.0f - f);
    }
}

Bounds TrailRenderer::WorldBounds() const {
    Vec2 head = gameObject() ? transform().Position().xy() : Vec2{};
    Bounds b{head, head};
    for (const Point& p : m_points) {
        b.min = {std::min(b.min.x, p.position.x), std::min(b.min.y, p.position.y)};
        b.max = {std::max(b.max.x, p.position.x), std::max(b.max.y, p.position.y)};
    }
    return b;
}

}  // namespace engine
