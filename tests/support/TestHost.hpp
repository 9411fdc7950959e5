#ifndef TESTS_TESTHOST_HPP
#define TESTS_TESTHOST_HPP

// A fresh simulated project with the add-on (linked into the test program as the AC25 international build)
// loaded and started, as the desktop application would have it. One per test.

#include "sim/host/SimHost.hpp"
#include "sim/scene/Scene.hpp"
#include "sim/scene/ScenePlayer.hpp"

#include "api/HostFunctions.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace testkit {

// Where the built add-ons, their resources and the tiling library lie.
std::string AddOnDir();
// The path the linked add-on stands for (its resources and folder are those of the AC25 INT build).
std::string LinkedAddOnPath();

class TestHost {
public:
    // Loads and starts the linked add-on. With `loadTilingLibrary` the tiling library folder is among the
    // project's libraries from the start, as in a saved project.
    explicit TestHost(bool loadTilingLibrary = true);
    ~TestHost();

    sim::SimHost& Host() { return host; }
    sim::Project& Project() { return host.GetProject(); }
    sim::ModelCache& Model() { return host.GetModel(); }
    sim::Journal& Journal() { return host.GetJournal(); }

    // Adds an element from its scene description (JSON text of one element); fails the test when it is
    // refused. Answers the new element's GUID.
    API_Guid Add(const std::string& elementJson);
    // Adds an element that no scene can describe (a wall of no length, say): made from a description the
    // scene reader takes, then changed directly before it joins the project.
    API_Guid Add(const std::string& elementJson, const std::function<void(sim::Element&)>& change);
    API_Guid GuidOf(const std::string& id);
    sim::Element& Get(const std::string& id);

    // Plays script steps (JSON text of an array of steps, as in a scene's "script").
    void Play(const std::string& scriptJson);

    // Sets the stories (replacing the default single story 0 at level 0).
    void SetStories(const std::vector<sim::Story>& stories) { Project().stories = stories; }

private:
    sim::SimHost host;
};

} // namespace testkit

#endif
