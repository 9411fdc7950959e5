// The host's 3D model: every element's bodies under a body index of their own, handed out component by
// component as the 3D engine does. An element's bodies are built when its 3D info is asked for; while
// they stay the same they keep their indices, and when the element changes or is deleted its old
// bodies are gone: asking for them answers APIERR_DELETED.

#include "Bodies.hpp"
#include "SimHost.hpp"
#include "SimWalls.hpp"
#include "WallGeometry.hpp"

#include "api/APIErrors.hpp"

#include <map>
#include <memory>
#include <set>

namespace sim {

namespace {

// The wall's windows and doors, in creation order.
std::vector<const Element*> OpeningsOf(const Project& project, const API_Guid& wall) {
    std::vector<const Element*> openings;
    for (const API_Guid& guid : project.Order()) {
        const Element* e = project.Find(guid);
        const API_ElemTypeID type = e->record.header.typeID;
        if ((type == API_WindowID || type == API_DoorID) && e->record.window.owner == wall)
            openings.push_back(e);
    }
    return openings;
}

GSErrCode BuildElementBodies(const Project& project, const Element& element, std::vector<Mesh3D>* bodies) {
    const WallListLookup walls(CollectWalls(project));
    return BuildBodies(project, walls, element, OpeningsOf(project, element.record.header.guid), bodies);
}

struct StoredBody {
    API_Guid owner{};
    bool gone = false;
    Mesh3D mesh;
};

class Model3D {
public:
    GSErrCode Info(const Project& project, const API_Guid& guid, API_ElemInfo3D* info);
    GSErrCode Component(const Project& project, API_Component3D* component);

private:
    struct Range {
        Int32 first;
        Int32 last;
    };
    StoredBody& Body(Int32 index) { return bodies[static_cast<std::size_t>(index - 1)]; }
    bool Matches(const Range& range, const std::vector<Mesh3D>& built);
    void Retire(const API_Guid& guid);
    GSErrCode SelectBody(const Project& project, API_Component3D* component);

    std::vector<StoredBody> bodies; // body index = position + 1
    std::map<API_Guid, Range> current;
    std::set<API_Guid> seen; // elements whose 3D model was ever asked for
    Int32 selected = 0;      // the body requested last; 0 for none
};

bool Model3D::Matches(const Range& range, const std::vector<Mesh3D>& built) {
    if (static_cast<std::size_t>(range.last - range.first + 1) != built.size())
        return false;
    for (Int32 i = range.first; i <= range.last; ++i)
        if (Body(i).mesh != built[static_cast<std::size_t>(i - range.first)])
            return false;
    return true;
}

void Model3D::Retire(const API_Guid& guid) {
    auto it = current.find(guid);
    if (it == current.end())
        return;
    for (Int32 i = it->second.first; i <= it->second.last; ++i) {
        Body(i).gone = true;
        Body(i).mesh = Mesh3D();
    }
    current.erase(it);
}

GSErrCode Model3D::Info(const Project& project, const API_Guid& guid, API_ElemInfo3D* info) {
    const Element* element = project.Find(guid);
    if (element == nullptr) {
        Retire(guid);
        return seen.count(guid) != 0 ? APIERR_DELETED : APIERR_BADID;
    }
    seen.insert(guid);
    std::vector<Mesh3D> built;
    if (GSErrCode err = BuildElementBodies(project, *element, &built); err != NoError) {
        Retire(guid);
        return err;
    }
    auto it = current.find(guid);
    if (it == current.end() || !Matches(it->second, built)) {
        Retire(guid);
        const Int32 first = static_cast<Int32>(bodies.size()) + 1;
        for (Mesh3D& mesh : built)
            bodies.push_back(StoredBody{guid, false, std::move(mesh)});
        it = current.emplace(guid, Range{first, static_cast<Int32>(bodies.size())}).first;
    }
    info->fbody = it->second.first;
    info->lbody = it->second.last;
    return NoError;
}

// A body is gone when its element is deleted or has been changed since its bodies were built.
GSErrCode Model3D::SelectBody(const Project& project, API_Component3D* c) {
    selected = 0;
    const Int32 index = c->header.index;
    if (index < 1 || index > static_cast<Int32>(bodies.size()))
        return APIERR_BADINDEX;
    StoredBody& body = Body(index);
    if (body.gone)
        return APIERR_DELETED;
    const Element* element = project.Find(body.owner);
    std::vector<Mesh3D> built;
    if (element == nullptr || BuildElementBodies(project, *element, &built) != NoError ||
        !Matches(current.at(body.owner), built)) {
        Retire(body.owner);
        return APIERR_DELETED;
    }
    selected = index;
    c->body.nPgon = body.mesh.PolygonCount();
    c->body.nPedg = body.mesh.EdgeRefCount();
    c->body.nEdge = body.mesh.EdgeCount();
    c->body.nVert = body.mesh.VertexCount();
    c->body.nVect = body.mesh.NormalCount();
    // Vertices are given in model coordinates, so every body stands where it is.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::copy(identity, identity + 12, c->body.tranmat);
    return NoError;
}

GSErrCode Model3D::Component(const Project& project, API_Component3D* c) {
    if (c->header.typeID == API_BodyID)
        return SelectBody(project, c);
    if (selected == 0)
        return APIERR_GENERAL; // no body to take the component from
    if (Body(selected).gone)
        return APIERR_DELETED;
    return Body(selected).mesh.Fill(c);
}

std::unique_ptr<Model3D> gModel;

GSErrCode Get3DInfo(API_Token token, const API_Elem_Head* head, API_ElemInfo3D* info) {
    SIM_TOKEN_OR_FAIL(Get3DInfo, token);
    if (head == nullptr || info == nullptr)
        return APIERR_BADPARS;
    return gModel->Info(host->GetProject(), head->guid, info);
}

GSErrCode Get3DComponent(API_Token token, API_Component3D* component) {
    SIM_TOKEN_OR_FAIL(Get3DComponent, token);
    if (component == nullptr)
        return APIERR_BADPARS;
    return gModel->Component(host->GetProject(), component);
}

} // namespace

void Install3DOperations(SimHost& host) {
    gModel = std::make_unique<Model3D>();
    host.SetSlot(HostSlot::Get3DInfo, reinterpret_cast<void*>(&Get3DInfo));
    host.SetSlot(HostSlot::Get3DComponent, reinterpret_cast<void*>(&Get3DComponent));
}

} // namespace sim
