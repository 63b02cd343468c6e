/*
 * Starts the engine for the UI tests and gives each test a canvas. Element and Panel put
 * rectangles on that canvas, and Screen turns a canvas point into the pixel to sample: canvas
 * (100, -200) gives (320, 380).
 */
#pragma once
// A headless 540 × 960 screen with a canvas of reference 1080 × 1920 (scale 0.5).
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "support/HeadlessTest.h"

namespace ui_test {

class UITest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        StartEngine(540, 960);
        m_canvas = engine::UI::CreateCanvas(scene(), "Canvas");
    }
    engine::RectTransform* Element(const char* name, engine::Transform* parent = nullptr) {
        // A null parent falls back to the canvas, so SetUp must have run before this is called.
        auto* o = engine::UI::CreateElement(scene(), name, parent ? parent : &m_canvas->transform());
        return o->GetComponent<engine::RectTransform>();
    }
    engine::RectTransform* Panel(const char* name, engine::Vec2 size, engine::Vec2 at, engine::Transform* parent = nullptr) {
        auto* rt = Element(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        // The image makes the rectangle visible; a plain Element draws nothing of its own.
        rt->gameObject()->AddComponent<engine::UIImage>();
        return rt;
    }
    // Screen point of a canvas point given from the canvas centre.
    static engine::Vec2 Screen(engine::Vec2 canvas) { return {270 + canvas.x * 0.5f, 480 + canvas.y * 0.5f}; }

    engine::Canvas* m_canvas = nullptr;
};

}  // namespace ui_test
