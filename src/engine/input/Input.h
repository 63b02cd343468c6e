#pragma once
// Pointer and key input, read by behaviours during a frame. Touches are in screen pixels (origin
// lower-left, y up); the mouse is touch 0 while a button is held. Events come from the window
// back end or from tests (Inject...) and take effect at the start of the next frame, at most
// one phase change per touch per frame, so a tap injected at once still shows Began, then
// Ended.
//
// A touch that begins on a UI element that takes pointer input (a raycast target) is marked
// overUI: the UI gets it, and game code such as the swipe controller should leave it alone.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Control is either Ctrl key; the letters are those of the keyboard's layout.
enum class Key { Escape, Space, Return, Left, Right, Up, Down, Backspace, Tab, Delete, Control, Shift, C, R, S, V, Y, Z, Count };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the last frame
    Vec2 startPosition;
    TouchPhase phase = TouchPhase::Began;
    bool overUI = false;
};

class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static std::vector<Touch> Touches();
    // The touch with that finger id, or null.
    static const Touch* FindTouch(int fingerId);
    // Whether the touch (by finger id) began over a UI raycast target.
    static bool IsPointerOverUI(int fingerId = 0);

    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec2 MousePosition();

    static bool GetKeyDown(Key key);
    // Pressed this frame while `held` was held (Ctrl+Z), also when both came and went within
    // the frame.
    static bool GetKeyDown(Key key, Key held);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // The platform's back key: the phone's back button, Escape on the desktop (which counts as a
    // platform with a back key). Both arrive as Key::Escape.
    static bool PlatformHasBackKey();
    // The back key goes to whatever is on top: while something holds it (an overlay over the
    // game), only the last holder sees it pressed, and once that holder has seen it nobody else
    // does for the rest of the frame (also when the holder lets go then); without holders
    // everyone does.
    static bool GetBackKeyDown(const void* holder = nullptr);
    static void HoldBackKey(const void* holder);
    static void ReleaseBackKey(const void* holder);

    static void InjectTouchBegan(int fingerId, Vec2 screen);
    static void InjectTouchMoved(int fingerId, Vec2 screen);
    static void InjectTouchEnded(int fingerId, Vec2 screen);
    static void InjectTouchCanceled(int fingerId);
    // Began and Ended at the same point.
    static void InjectTap(Vec2 screen, int fingerId = 0);
    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    // Text typed this frame (UTF-8, composed by the system's text input: Japanese and the like);
    // empty on most frames.
    static const std::string& InputString();
    static void InjectText(std::string utf8);
    // Drops every touch, key and queued event.
    static void Reset();

    // The UI's test of whether a screen point lies on one of its raycast targets.
    using HitTest = bool (*)(Vec2 screen);
    static void SetUIHitTest(HitTest test);

    // Applies the queued events for the current frame (once per frame; queries do it too).
    static void BeginFrame();
    static void EndFrame();
};

// Starts each frame's input before the frame ticks; cameras and canvases add it to their scene.
class InputSystem final : public SceneSystem {
public:
    explicit InputSystem(Scene&) {}
    ~InputSystem() override;
    void BeforeUpdate(float dt) override;
    void EndOfFrame() override;
};

}  // namespace engine
