#pragma once
// Service singletons: the first instance claims the slot and survives scene loads; a later
// duplicate destroys its own object at once.
#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Call from Awake. Returns false when self is a duplicate (its object is already destroyed).
template <class T>
bool ClaimSingleton(T*& instance, T* self) {
    ENGINE_ASSERT(self && self->gameObject());
    if (instance && instance != self && !instance->IsDestroyed()) {
        Engine::Current().DestroyImmediate(*self->gameObject());
        return false;
    }
    instance = self;
    Engine::Current().DontDestroyOnLoad(*self->gameObject());
    return true;
}

// Call from OnDestroy.
template <class T>
void ReleaseSingleton(T*& instance, T* self) {
    if (instance == self) instance = nullptr;
}

}  // namespace engine
