#ifndef LUMRA_TESTS_TILINGTESTSUPPORT_HPP
#define LUMRA_TESTS_TILINGTESTSUPPORT_HPP

// Helpers of the tiling tests: host handles made by hand, parameter lists, and what a tiled project holds.

#include "TestHost.hpp"

#include "sim/project/Parameters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilingtest {

using Row = std::vector<double>;
using Rows = std::vector<Row>;

template <typename T> T** MakeHandle(const std::vector<T>& items) {
    auto** handle =
        reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), ALLCLEAR, 0));
    for (std::size_t i = 0; i < items.size(); ++i)
        (*handle)[i] = items[i];
    return handle;
}

// A slab memo's polygon: contours listed once; each is closed in the memo by repeating its first vertex.
inline API_ElementMemo PolygonMemo(const std::vector<std::vector<API_Coord>>& contours,
                                   const std::vector<API_PolyArc>& arcs = {}) {
    std::vector<API_Coord> coords{{0, 0}};
    std::vector<Int32> ends{0};
    for (const auto& c : contours) {
        coords.insert(coords.end(), c.begin(), c.end());
        coords.push_back(c.front());
        ends.push_back(static_cast<Int32>(coords.size() - 1));
    }
    API_ElementMemo memo{};
    memo.coords = MakeHandle(coords);
    memo.pends = MakeHandle(ends);
    memo.parcs = MakeHandle(arcs);
    return memo;
}

inline void FreeMemoHandles(API_ElementMemo* memo) {
    BMKillHandle(&memo->coords);
    BMKillHandle(&memo->pends);
    BMKillHandle(&memo->parcs);
    sim::DisposeParamHandle(&memo->params);
}

// The rows of an array parameter.
inline Rows ParamRows(const sim::Param& p) {
    Rows rows;
    for (Int32 r = 0; r < p.dim1; ++r)
        rows.emplace_back(p.values.begin() + r * p.dim2, p.values.begin() + (r + 1) * p.dim2);
    return rows;
}

inline const sim::Param& ParamOf(const sim::ParamList& params, const std::string& name) {
    const sim::Param* p = sim::FindParam(params, name);
    if (p == nullptr)
        throw std::runtime_error("no parameter " + name);
    return *p;
}

// The elements the add-on created ("tile-N"), in creation order.
inline std::vector<sim::Element*> Tiles(sim::Project& project) {
    std::vector<sim::Element*> tiles;
    for (sim::Element* e : project.All())
        if (e->id.rfind("tile-", 0) == 0)
            tiles.push_back(e);
    return tiles;
}

// The texts of the messages shown (reports), in order.
inline std::vector<std::string> Reports(sim::Journal& journal) {
    std::vector<std::string> texts;
    for (const auto& e : journal.Entries())
        if (e.kind == "report")
            texts.push_back(e.fields.at("text").get<std::string>());
    return texts;
}

// A started project whose host answers some operations its own way. The host hands its operations to the
// add-on when it loads it, so they are replaced before that.
class CustomHost {
public:
    explicit CustomHost(const std::vector<std::pair<HostSlot, void*>>& slots, bool withTilingLibrary = true) {
        for (const auto& [slot, fn] : slots)
            host.SetSlot(slot, fn);
        std::string error;
        if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, testkit::LinkedAddOnPath(),
                                  &error))
            ADD_FAILURE() << error;
        if (withTilingLibrary &&
            host.GetProject().LoadLibraryFolder(testkit::AddOnDir() + "/lumra_Tiling", nullptr) <= 0)
            ADD_FAILURE() << "no tiling library in " << testkit::AddOnDir();
        host.Start();
    }

    API_Guid Add(const std::string& json) {
        picojson::value v;
        picojson::parse(v, json);
        sim::Element e;
        std::string error;
        if (!v.is<picojson::object>() ||
            !sim::MakeElement(v.get<picojson::object>(), host.GetProject(), "element", &e, &error))
            ADD_FAILURE() << json << ": " << error;
        return host.GetProject().Add(std::move(e)).record.header.guid;
    }

    // Plays script steps (JSON text of an array of steps).
    void Play(const std::string& scriptJson) {
        sim::Scene scene;
        std::string error;
        if (!sim::ParseScene("{\"script\": " + scriptJson + "}", "script", &scene, &error))
            ADD_FAILURE() << error;
        for (const auto& step : scene.script)
            if (!sim::PlayStep(host, step, &error))
                ADD_FAILURE() << error;
    }

    sim::Element& Get(const std::string& id) {
        sim::Element* e = host.GetProject().FindById(id);
        if (e == nullptr)
            throw std::runtime_error("no element " + id);
        return *e;
    }

    sim::SimHost host;
};

} // namespace tilingtest

#endif
