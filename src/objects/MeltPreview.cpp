/*
 * Turns the swipe in progress into coloured shapes, without cutting anything. On each late update
 * of a drag, the swipe's segment goes through Plan, which sorts the planned cuts into melting
 * pieces and cut lines, and Show then lays these out on a growing list of reusable mesh objects.
 * The result last shown is kept, so that the shapes are cleared once when the drag ends and idle
 * frames cost nothing.
 */
#include "objects/MeltPreview.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "engine/slicing/SwipeController.h"
#include "objects/CheeseController.h"

namespace cheesepot {

namespace {
// Shapes made up front, so that a preview never adds objects to the scene while a stage is played.
constexpr size_t INITIAL_SHAPES = 8;

// Four corners of a thin rectangle around the segment, half the width to each side. From (0,0) to
// (2,0) with width 0.045, n is (0, 0.0225), so the corners run from (0,-0.0225) round to
// (0,0.0225). A segment of no length gives no polygon, which also avoids dividing by zero.
std::vector<engine::Vec2> Band(engine::Vec2 from, engine::Vec2 to, float width) {
    const engine::Vec2 d = to - from;
    const float length = d.Length();
    if (length <= 0) return {};
    const engine::Vec2 n = engine::Vec2{-d.y, d.x} * (width * 0.5f / length);
    return {from - n, to - n, to + n, from + n};
}
}  // namespace

MeltPreview::Shown MeltPreview::Plan(engine::Vec2 from, engine::Vec2 to) const {
    Shown shown;
    auto* controller = swipe.Get();
    if (!controller || (to - from).Length() < controller->minSwipeLength) return shown;
    for (auto& planned : engine::Slicer::PlanCutsAlongSegment(from, to, controller->layerMask)) {
        const auto& record = planned.record;
        // Cuts that do not go through (fewer than two crossings) change nothing.
        if (record.crossingPoints.size() < 2) continue;
        if (planned.sliceable->gameObject()->GetComponentInParent<CheeseController>()) {
            // The chosen piece is an index into piecePolygons and is read only once Melts() holds.
            auto choice = CheeseController::ChooseMeltPiece(record.crossingPoints, record.piecePolygons);
            if (choice.Melts()) shown.melting.push_back(record.piecePolygons[choice.piece]);
        } else {
            shown.cutLines.emplace_back(record.crossingPoints.front(), record.crossingPoints.back());
        }
    }
    return shown;
}

void MeltPreview::Start() {
    for (size_t i = 0; i < INITIAL_SHAPES; ++i) Shape(i);
}

engine::MeshRenderer* MeltPreview::Shape(size_t index) {
    // The list only grows, so an index keeps its object from frame to frame. A new shape stays
    // disabled until Show has given it a polygon.
    while (m_shapes.size() <= index) {
        engine::GameObject* object =
            gameObject()->scene()->CreateGameObject("PreviewShape" + std::to_string(m_shapes.size()));
        object->SetLayer(layer);
        auto* mesh = object->AddComponent<engine::MeshRenderer>();
        mesh->sortingOrder = sortingOrder;
        mesh->SetEnabled(false);
        m_shapes.push_back(mesh);
    }
    return m_shapes[index];
}

void MeltPreview::LateUpdate(float) {
    auto* controller = swipe.Get();
    if (controller && controller->IsDragging()) {
        Show(Plan(controller->SegmentStart(), controller->SegmentEnd()));
    } else if (!m_shown.melting.empty() || !m_shown.cutLines.empty()) {
        Show({});
    }
}

// No late update follows while disabled, so the shapes have to be hidden here.
void MeltPreview::OnDisable() { Show({}); }

void MeltPreview::Show(const Shown& shown) {
    size_t used = 0;
    for (const auto& polygon : shown.melting) {
        engine::MeshRenderer* mesh = Shape(used++);
        mesh->SetPolygon(polygon);
        mesh->SetMaterialColor(meltFill);
        mesh->outlineWidth = meltOutlineWidth;
        mesh->outlineColor = meltOutline;
        mesh->SetEnabled(true);
    }
    for (const auto& [from, to] : shown.cutLines) {
        engine::MeshRenderer* mesh = Shape(used++);
        mesh->SetPolygon(Band(from, to, cutLineWidth));
        mesh->SetMaterialColor(cutLine);
        // This shape may have been an outlined melting piece in the previous frame, so the outline
        // is reset.
        mesh->outlineWidth = 0;
        mesh->SetEnabled(true);
    }
    // Hides what an earlier, larger preview left over: after three shapes, a preview of one
    // disables the second and third.
    for (size_t i = used; i < m_shapes.size(); ++i)
        if (m_shapes[i]->Enabled()) m_shapes[i]->SetEnabled(false);
    m_shown = shown;
}

}  // namespace cheesepot
