// The host's 3D model: every element's bodies under a body index of their own, handed out component by
// component as the 3D engine does. An element's bodies come from the model cache when its 3D info is asked
// for; while they stay the same they keep their indices, and when the element changes or is deleted its
// old bodies are gone: asking for them answers APIERR_DELETED. Whether a body is still current is told by
// the generation of its element's body set, without building anything.

#include "sim/cache/ModelCache.hpp"
#include "sim/host/Refusals.hpp"
#include "sim/host/SimHost.hpp"
#include "sim/host/SimWalls.hpp"

#include "api/APIErrors.hpp"

#include <map>
#include <memory>
#include <set>

namespace sim {

namespace {

struct StoredBody {
    API_Guid owner{};
    std::uint64_t generation = 0; // of the owner's body set it came from
    std::size_t position = 0;     // within that set
    bool gone = false;
};

class Model3D {
public:
    GSErrCode Info(const Project& project, ModelCache& cache, const API_Guid& guid, API_ElemInfo3D* info);
    GSErrCode Component(const Project& project, ModelCache& cache, API_Component3D* component);
    // The element a body index was given to; the null GUID for an index never given.
    API_Guid OwnerOf(Int32 index) const {
        return index >= 1 && index <= static_cast<Int32>(bodies.size())
                   ? bodies[static_cast<std::size_t>(index - 1)].owner
                   : APINULLGuid;
    }

private:
    struct Range {
        Int32 first;
        Int32 last;
        std::uint64_t generation;
    };
    StoredBody& Body(Int32 index) { return bodies[static_cast<std::size_t>(index - 1)]; }
    void Retire(const API_Guid& guid);
    GSErrCode SelectBody(const Project& project, ModelCache& cache, API_Component3D* component);

    std::vector<StoredBody> bodies; // body index = position + 1
    std::map<API_Guid, Range> current;
    std::set<API_Guid> seen;                                // elements whose 3D model was ever asked for
    Int32 selected = 0;                                     // the body requested last; 0 for none
    std::shared_ptr<const std::vector<Mesh3D>> selectedSet; // the set the selected body belongs to
};

void Model3D::Retire(const API_Guid& guid) {
    auto it = current.find(guid);
    if (it == current.end())
        return;
    for (Int32 i = it->second.first; i <= it->second.last; ++i)
        Body(i).gone = true;
    current.erase(it);
}

GSErrCode Model3D::Info(const Project& project, ModelCache& cache, const API_Guid& guid,
                        API_ElemInfo3D* info) {
    if (project.Find(guid) == nullptr || cache.IsLeaving(guid)) {
        Retire(guid);
        return seen.count(guid) != 0 || project.Find(guid) != nullptr ? APIERR_DELETED : APIERR_BADID;
    }
    seen.insert(guid);
    const ModelCache::BodySet set = cache.Bodies(guid);
    if (set.status != NoError) {
        Retire(guid);
        return set.status;
    }
    auto it = current.find(guid);
    if (it == current.end() || it->second.generation != set.generation) {
        Retire(guid);
        const Int32 first = static_cast<Int32>(bodies.size()) + 1;
        for (std::size_t i = 0; i < set.meshes->size(); ++i)
            bodies.push_back(StoredBody{guid, set.generation, i, false});
        it = current.emplace(guid, Range{first, static_cast<Int32>(bodies.size()), set.generation}).first;
    }
    info->fbody = it->second.first;
    info->lbody = it->second.last;
    return NoError;
}

// A body is gone when its element is deleted or has been changed since its bodies were built.
GSErrCode Model3D::SelectBody(const Project& project, ModelCache& cache, API_Component3D* c) {
    selected = 0;
    selectedSet.reset();
    const Int32 index = c->header.index;
    if (index < 1 || index > static_cast<Int32>(bodies.size()))
        return APIERR_BADINDEX;
    StoredBody& body = Body(index);
    if (body.gone)
        return APIERR_DELETED;
    const API_Guid owner = body.owner;
    ModelCache::BodySet set;
    if (project.Find(owner) != nullptr && !cache.IsLeaving(owner))
        set = cache.Bodies(owner);
    if (project.Find(owner) == nullptr || cache.IsLeaving(owner) || set.status != NoError ||
        set.generation != body.generation) {
        Retire(owner);
        return APIERR_DELETED;
    }
    selected = index;
    selectedSet = set.meshes;
    const Mesh3D& mesh = (*selectedSet)[body.position];
    c->body.nPgon = mesh.PolygonCount();
    c->body.nPedg = mesh.EdgeRefCount();
    c->body.nEdge = mesh.EdgeCount();
    c->body.nVert = mesh.VertexCount();
    c->body.nVect = mesh.NormalCount();
    // Vertices are given in model coordinates, so every body stands where it is.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::copy(identity, identity + 12, c->body.tranmat);
    return NoError;
}

GSErrCode Model3D::Component(const Project& project, ModelCache& cache, API_Component3D* c) {
    if (c->header.typeID == API_BodyID)
        return SelectBody(project, cache, c);
    if (selected == 0)
        return APIERR_GENERAL; // no body to take the component from
    if (Body(selected).gone)
        return APIERR_DELETED;
    return (*selectedSet)[Body(selected).position].Fill(c);
}

std::unique_ptr<Model3D> gModel;

GSErrCode Get3DInfo(API_Token token, const API_Elem_Head* head, API_ElemInfo3D* info) {
    SIM_HOST_OR_FAIL(Get3DInfo);
    const API_Guid guid = head != nullptr ? head->guid : APINULLGuid;
    GSErrCode err = NoError;
    if (!host->CheckToken(token))
        err = APIERR_NOTINIT;
    else if (head == nullptr || info == nullptr)
        err = APIERR_BADPARS;
    else
        err = gModel->Info(host->GetProject(), host->GetModel(), guid, info);
    return JournalRefusal(*host, guid, "Get3DInfo", err);
}

// Only the choice of a body is journalled when refused: a component of a body that could not be chosen
// has already been said.
GSErrCode Get3DComponent(API_Token token, API_Component3D* component) {
    SIM_HOST_OR_FAIL(Get3DComponent);
    if (!host->CheckToken(token))
        return APIERR_NOTINIT;
    if (component == nullptr)
        return APIERR_BADPARS;
    const bool choosesBody = component->header.typeID == API_BodyID;
    const Int32 index = component->header.index;
    const GSErrCode err = gModel->Component(host->GetProject(), host->GetModel(), component);
    if (choosesBody && err != NoError)
        JournalRefusal(*host, gModel->OwnerOf(index), "Get3DComponent", err, index);
    return err;
}

} // namespace

void Install3DOperations(SimHost& host) {
    gModel = std::make_unique<Model3D>();
    ForgetRefusals();
    host.SetSlot(HostSlot::Get3DInfo, reinterpret_cast<void*>(&Get3DInfo));
    host.SetSlot(HostSlot::Get3DComponent, reinterpret_cast<void*>(&Get3DComponent));
}

} // namespace sim
