/*
 * Plane geometry on lines kept as slope and intercept, and scaling of an object about a point.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "stagedata/Utils.h"

namespace cheesepot {

engine::Vec2 Utils::LineEquation(engine::Vec2 firstPoint, engine::Vec2 secondPoint) {
    const float dx = secondPoint.x - firstPoint.x;
    if (dx == 0.0f) return {firstPoint.x, 0.0f};
    const float m = (secondPoint.y - firstPoint.y) / dx;
    // (1, 3) and (3, 7) give m = 2 and b = 3 - 1 * 2 = 1.
    const float b = firstPoint.y - firstPoint.x * m;
    return {m, b};
}

bool Utils::AboveLine(engine::Vec2 pointToCheck, engine::Vec2 lineEquation) {
    const float lineY = lineEquation.y + lineEquation.x * pointToCheck.x;
    // Tested before the line, so two NaN heights give false.
    if (std::isnan(pointToCheck.y)) return false;
    if (std::isnan(lineY)) return true;
    return pointToCheck.y > lineY;
}

void Utils::ScaleAround(engine::GameObject& target, engine::Vec3 pivot, engine::Vec3 newScale) {
    engine::Transform& t = target.transform();
    const float currentX = t.LocalScale().x;
    t.SetLocalScale(newScale);
    if (currentX == 0.0f) return;
    const float r = newScale.x / currentX;
    // With pivot 2, position 5 and scale 1 to 2, the new position is 2 + 3 * 2 = 8.
    t.SetLocalPosition(pivot + (t.LocalPosition() - pivot) * r);
}

}  // namespace cheesepot
