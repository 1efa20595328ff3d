#pragma once
// A window class with a single instance, made with its parameterless constructor on first use
// and the same object afterwards. No game window uses it yet (they go through WindowManager);
// it serves windows that want no manager. The instance belongs to the running engine's UI, so
// a new engine (a test, a restart) makes a fresh one.
#include "engine/core/object.h"
#include "uikit/ui_system.h"
#include "uikit/window.h"

namespace game {

template <class T>
class SingletonWindow : public uikit::Window {
  public:
    static T& Instance() {
        static engine::Handle<T> instance;
        T* window = instance.Get();
        if (!window) {
            window = uikit::New<T>();
            instance = window;
        }
        return *window;
    }
};

}  // namespace game
