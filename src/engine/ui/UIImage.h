#pragma once
// A UI image: a sprite (picture or vector shape) stretched over the rectangle and tinted by
// color; without a sprite a plain rectangle of color. Filled images show fillAmount of the
// rectangle from one side.
#include "engine/render/Sprite.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

enum class UIImageType { Simple, Filled };
enum class UIFillMethod { Horizontal, Vertical };

struct UIImageSettings {
    SpritePtr sprite;
    bool preserveAspect = false;
    UIImageType type = UIImageType::Simple;
    UIFillMethod fillMethod = UIFillMethod::Horizontal;
    float fillAmount = 1;
    // An outline around vector shapes (canvas units; 0: none).
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
};

class UIImage : public GraphicOf<UIImage, UIImageSettings> {
public:
    void DrawUI(UIDrawContext& context) override;
};

// A picture shown as it is (no sprite), e.g. a video player's output. Without a picture a plain
// rectangle of color; a picture without pixels draws nothing.
struct RawImageSettings {
    std::shared_ptr<const Image> texture;
    Rect uvRect{0, 0, 1, 1};
};

class RawImage : public GraphicOf<RawImage, RawImageSettings> {
public:
    void DrawUI(UIDrawContext& context) override;
};

}  // namespace engine
