#pragma once
// A layer of the engine that takes part in every frame (input, physics, audio, rendering,
// downloads, ads...). Layers register a factory at load time; the loop creates them in
// order and calls them at their points of the frame. The core knows none of them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sky {

class Scene;

struct LoopOptions {
    bool headless = true;
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* name() const = 0;
    virtual void beginFrame() {}               // before anything else: input, finished downloads
    virtual void physicsStep(float dt) {}      // one fixed step: simulate, then deliver contacts
    virtual void afterUpdate() {}              // after update() and routines, before lateUpdate()
    virtual void render() {}                   // after lateUpdate()
    virtual void endFrame() {}                 // after destroys and the scene switch
    virtual void sceneLoaded(Scene&) {}

    using Factory = std::function<std::unique_ptr<EngineSystem>(const LoopOptions&)>;
    // Lower order runs first within each point of the frame.
    static void registerFactory(int order, std::string name, Factory factory);
    struct Registration {
        int order;
        std::string name;
        Factory factory;
    };
    static const std::vector<Registration>& registrations();
};

}  // namespace sky
