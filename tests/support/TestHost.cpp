/*
 * Builds a simulated host with the linked add-on loaded and started, and gives tests helpers to
 * add elements, find them by id and play script steps. The constructor loads the add-on, can add
 * the tiling library, then starts the host, so the library is there before the add-on starts. Most
 * failures are reported with ADD_FAILURE and the test goes on with a null GUID or a skipped step;
 * only Get throws.
 */
#include "TestHost.hpp"

#include "picojson.h"

namespace testkit {

std::string AddOnDir() { return std::string(LUMRA_BUILD_DIR) + "/addons"; }

std::string LinkedAddOnPath() { return AddOnDir() + "/LumraTiling_Release_AC25_INT.apx"; }

TestHost::TestHost(bool loadTilingLibrary) {
    std::string error;
    if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, LinkedAddOnPath(), &error))
        ADD_FAILURE() << error;
    // A result of zero or less from LoadLibraryFolder counts as no library loaded.
    if (loadTilingLibrary && host.GetProject().LoadLibraryFolder(AddOnDir() + "/lumra_Tiling", nullptr) <= 0)
        ADD_FAILURE() << "no tiling library in " << AddOnDir();
    host.Start();
}

TestHost::~TestHost() = default;

API_Guid TestHost::Add(const std::string& elementJson) { return Add(elementJson, [](sim::Element&) {}); }

API_Guid TestHost::Add(const std::string& elementJson, const std::function<void(sim::Element&)>& change) {
    picojson::value v;
    std::string err = picojson::parse(v, elementJson);
    if (!err.empty() || !v.is<picojson::object>()) {
        ADD_FAILURE() << "bad element JSON: " << elementJson << " " << err;
        return APINULLGuid;
    }
    sim::Element e;
    if (!sim::MakeElement(v.get<picojson::object>(), Project(), "element", &e, &err)) {
        ADD_FAILURE() << err;
        return APINULLGuid;
    }
    change(e);
    // The GUID is read before the element is moved into the project.
    API_Guid guid = e.record.header.guid;
    Project().Add(std::move(e));
    return guid;
}

API_Guid TestHost::GuidOf(const std::string& id) {
    sim::Element* e = Project().FindById(id);
    if (e == nullptr) {
        ADD_FAILURE() << "no element " << id;
        return APINULLGuid;
    }
    return e->record.header.guid;
}

// Get throws because it returns a reference and has nothing to answer with when no element has
// that id.
sim::Element& TestHost::Get(const std::string& id) {
    sim::Element* e = Project().FindById(id);
    if (e == nullptr)
        throw std::runtime_error("no element " + id);
    return *e;
}

void TestHost::Play(const std::string& scriptJson) {
    sim::Scene scene;
    std::string err;
    // Wrapping the array as the "script" of an object lets the scene reader parse it.
    if (!sim::ParseScene("{\"script\": " + scriptJson + "}", "script", &scene, &err)) {
        ADD_FAILURE() << err;
        return;
    }
    // A step that fails is reported, and the steps after it still play.
    for (const auto& step : scene.script)
        if (!sim::PlayStep(host, step, &err))
            ADD_FAILURE() << err;
}

} // namespace testkit
