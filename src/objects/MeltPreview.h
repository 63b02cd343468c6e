#pragma once
// While the player drags a cut that is long enough to be made, shows what releasing it will do:
// on every cheese block the line crosses, the piece that will melt is tinted and outlined, and
// every other sliceable object the line crosses (an ingredient) shows the line it will be cut
// along. The split and the melt choice are those of the cut itself (Slicer::PlanCutsAlongSegment,
// CheeseController::ChooseMeltPiece); nothing of the world changes, the shapes are drawn on
// objects of their own that take no part in physics or slicing.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Math.h"

namespace engine {
class MeshRenderer;
class SwipeController;
}  // namespace engine

namespace cheesepot {

struct MeltPreviewSettings {
    engine::Color meltFill{1.0f, 0.42f, 0.16f, 0.45f};
    engine::Color meltOutline{0.86f, 0.22f, 0.05f, 0.95f};
    float meltOutlineWidth = 0.06f;  // world units
    engine::Color cutLine{0.36f, 0.2f, 0.08f, 0.85f};
    float cutLineWidth = 0.045f;
    int sortingOrder = 55;  // over the stage, under the blade
    int layer = 0;          // of the shapes' objects
};

class MeltPreview : public engine::BehaviourOf<MeltPreview, MeltPreviewSettings> {
public:
    engine::ComponentRef<engine::SwipeController> swipe;

    // What is shown, world coordinates: the pieces that would melt and the ingredients' cut lines.
    struct Shown {
        std::vector<std::vector<engine::Vec2>> melting;
        std::vector<std::pair<engine::Vec2, engine::Vec2>> cutLines;
    };
    // What releasing the segment now would melt and cut (empty when it is shorter than the swipe's
    // minimum length).
    Shown Plan(engine::Vec2 from, engine::Vec2 to) const;
    const Shown& Showing() const { return m_shown; }

protected:
    void Start() override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    engine::MeshRenderer* Shape(size_t index);
    void Show(const Shown& shown);

    std::vector<engine::MeshRenderer*> m_shapes;
    Shown m_shown;
};

}  // namespace cheesepot
