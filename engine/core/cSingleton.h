#pragma once
// The one singleton of the engine: built on first use by Instance(), destroyed explicitly at
// shut-down by DestroyInstance(), which clears the instance.
//
// Two kinds:
//  - SINGLETON_REBUILDABLE: after DestroyInstance a later Instance() builds a fresh object
//    (resource manager, graphics, sound engine).
//  - SINGLETON_FINAL: DestroyInstance marks the class destroyed before the destructor runs; from
//    then on Instance() returns null and never builds again (unless DestroyForRestart lifts the
//    mark), and IsDestroyed() tells global objects destroyed later (event queue, animators) to leave
//    it alone (framework, GUI manager).
//
// Use:   class cGUIManager : public cSingleton<cGUIManager, SINGLETON_FINAL> {
//            friend class cSingleton<cGUIManager, SINGLETON_FINAL>;
//            cGUIManager();            // private: only Instance() builds it
//            ~cGUIManager();
//        ...
enum eSingletonKind { SINGLETON_REBUILDABLE, SINGLETON_FINAL };

template <typename T, eSingletonKind Kind = SINGLETON_REBUILDABLE>
class cSingleton {
public:
    // The instance, built on first use; null once a final singleton has been destroyed.
    static T* Instance() {
        if (s_destroyed) return nullptr;
        if (!s_instance) {
            // Guard against a constructor that asks for its own instance.
            if (s_building) return nullptr;
            s_building = true;
            s_instance = new T();
            s_building = false;
        }
        return s_instance;
    }

    // The instance if one exists; never builds.
    static T* InstanceIfExists() { return s_destroyed ? nullptr : s_instance; }
    static bool HasInstance() { return s_instance != nullptr; }

    // When the instance exists: deletes it and clears it. A final singleton is marked destroyed
    // first, so that code running inside its destructor already sees Instance() == null. A
    // rebuildable one keeps answering with the dying object until its destructor has finished, so
    // its members can still unregister from it.
    static void DestroyInstance() {
        T* instance = s_instance;
        if (!instance) return;
        if constexpr (Kind == SINGLETON_FINAL) {
            s_destroyed = true;
            s_instance = nullptr;
        }
        delete instance;
        s_instance = nullptr;
    }

    static bool IsDestroyed() { return s_destroyed; }

    // DestroyInstance, after which a later Instance() builds afresh, also for a final singleton: for a
    // process that shuts the engine down and starts it again (the test programs between tests).
    static void DestroyForRestart() {
        DestroyInstance();
        s_destroyed = false;
    }

protected:
    cSingleton() = default;
    ~cSingleton() = default;
    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

private:
    static inline T* s_instance = nullptr;
    static inline bool s_destroyed = false;
    static inline bool s_building = false;
};
