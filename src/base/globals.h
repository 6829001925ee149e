#pragma once
// Process-wide access points to the long-lived managers. The entry function sets each one once and owns
// the objects; nothing is ever owned through these pointers. Tests install their own objects for one scope
// with VXScopedGlobal, which restores the previous value when it ends.

#include <cstdint>

class VXGame;
class VXScreen2D;
class VXSoundManager;
class VXSettingsManager;
class VXResourceCache;
class VXEntityTypeRegistry;
class VXEventQueue;
class VXEntity2DScene;

template <typename T> class VXGlobal {
public:
    static T* Get() { return instance; }
    static void Set(T* value) { instance = value; }

private:
    static inline T* instance = nullptr; // null until the entry function (or a test) installs one
};

template <typename T> class VXScopedGlobal {
public:
    explicit VXScopedGlobal(T* value) : previous(VXGlobal<T>::Get()) { VXGlobal<T>::Set(value); }
    ~VXScopedGlobal() { VXGlobal<T>::Set(previous); }
    VXScopedGlobal(const VXScopedGlobal&) = delete;
    VXScopedGlobal& operator=(const VXScopedGlobal&) = delete;

private:
    T* previous;
};

inline VXGame* VXGetGame() {
    return VXGlobal<VXGame>::Get();
}
inline VXScreen2D* VXGetScreen() {
    return VXGlobal<VXScreen2D>::Get();
}
inline VXSoundManager* VXGetSoundManager() {
    return VXGlobal<VXSoundManager>::Get();
}
inline VXSettingsManager* VXGetSettings() {
    return VXGlobal<VXSettingsManager>::Get();
}
inline VXResourceCache* VXGetResourceCache() {
    return VXGlobal<VXResourceCache>::Get();
}
inline VXEntityTypeRegistry* VXGetTypeRegistry() {
    return VXGlobal<VXEntityTypeRegistry>::Get();
}
// The frame's event queue, for the few places that queue an event of their own.
inline VXEventQueue* VXGetEventQueue() {
    return VXGlobal<VXEventQueue>::Get();
}

// The scene on screen, for widgets that show something in it (tooltips); null while there is none. The game
// publishes it whenever its current scene changes.
inline VXEntity2DScene* VXGetCurrentScene() {
    return VXGlobal<VXEntity2DScene>::Get();
}

// Mouse position and button state, written by event processing on the main thread only.
struct VXMouseState {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t leftButton = 0;  // 1 while held
    uint8_t rightButton = 0; // 1 while held
};
inline VXMouseState& VXMouse() {
    static VXMouseState state;
    return state;
}
