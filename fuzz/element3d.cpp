// The 3D reader fed by a host whose answers come from the fuzzer: body ranges, counts, vertex indices of
// edges, edge references, normal indices and reference ranges of polygons, and failures (APIERR_DELETED
// and others) at any request. The model that comes out is then queried as the wall side code queries it:
// polygons and contours on a plane, the contour union and difference, a copy that reads again, and the
// transforms.
//
// Input: the answers in the order the reader asks for them (see AnswerComponent); the input running out
// answers APIERR_GENERAL, which ends the reading, so every run is bounded by the input's length.

#include "FuzzKit.hpp"

#include "ContourBoolean.hpp"
#include "LU_Element3D.hpp"

#include "api/APIErrors.hpp"
#include "gs/DBPrint.hpp"

#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <cstdlib>

namespace {

fuzzkit::ByteReader gAnswers;

// A control byte from 0xF0 on fails the request with a host error, anything below answers it.
constexpr std::uint8_t FailFrom = 0xF0;

GSErrCode AnswerInfo(API_Token, const API_Elem_Head* head, API_ElemInfo3D* info) {
    if (head == nullptr || info == nullptr)
        std::abort(); // the reader must always pass both
    const std::uint8_t control = gAnswers.Byte();
    if (control >= FailFrom)
        return fuzzkit::HostError(gAnswers.Byte());
    info->fbody = gAnswers.Index();
    info->lbody = gAnswers.Index();
    return NoError;
}

GSErrCode AnswerComponent(API_Token, API_Component3D* c) {
    if (c == nullptr)
        std::abort();
    if (gAnswers.Done())
        return APIERR_GENERAL;
    const std::uint8_t control = gAnswers.Byte();
    if (control >= FailFrom)
        return fuzzkit::HostError(gAnswers.Byte());
    switch (c->header.typeID) {
    case API_BodyID:
        c->body.nPgon = gAnswers.Index();
        c->body.nPedg = gAnswers.Index();
        c->body.nEdge = gAnswers.Index();
        c->body.nVert = gAnswers.Index();
        c->body.nVect = gAnswers.Index();
        for (int i = 0; i < 12; ++i)
            c->body.tranmat[i] = (control & 1) != 0 ? gAnswers.Real() : (i % 5 == 0 ? 1.0 : 0.0);
        return NoError;
    case API_VertID:
        c->vert.x = gAnswers.Real();
        c->vert.y = gAnswers.Real();
        c->vert.z = gAnswers.Real();
        return NoError;
    case API_VectID:
        c->vect.x = gAnswers.Real();
        c->vect.y = gAnswers.Real();
        c->vect.z = gAnswers.Real();
        return NoError;
    case API_EdgeID:
        c->edge.vert1 = gAnswers.Index();
        c->edge.vert2 = gAnswers.Index();
        return NoError;
    case API_PedgID:
        c->pedg.pedg = gAnswers.Index();
        return NoError;
    case API_PgonID:
        c->pgon.iVect = gAnswers.Index();
        c->pgon.fpedg = gAnswers.Index();
        c->pgon.lpedg = gAnswers.Index();
        return NoError;
    default:
        return APIERR_BADPARS;
    }
}

void InstallAnswers(sim::SimHost& host) {
    host.SetSlot(HostSlot::Get3DInfo, reinterpret_cast<void*>(&AnswerInfo));
    host.SetSlot(HostSlot::Get3DComponent, reinterpret_cast<void*>(&AnswerComponent));
}

// The side computation's use of the model: the contours on a plane, united and subtracted. The clipping
// library's own range exception for coordinates beyond its grid is a refusal the caller handles.
void UseContours(const std::vector<ContourSet>& contours) {
    if (contours.empty())
        return;
    try {
        ContourBooleanInput united(contours);
        (void)united.UniteContours();
        std::vector<ContourSet> first(contours.begin(), contours.begin() + 1);
        ContourBooleanInput subtracted(first);
        subtracted.SetClip(std::vector<ContourSet>(contours.begin() + 1, contours.end()));
        (void)subtracted.SubtractContours();
    } catch (const ClipperLib::clipperException&) {
    }
}

void Query(const LU_Element3D& model) {
    const LU_Vertex yNormal(0.0, 1.0, 0.0);
    const LU_Vertex origin(0.0, 0.0, 0.0);
    UseContours(model.GetContoursOnPlane(OrientedPlane(yNormal, origin)));
    for (const LU_BodyPtr& body : model.GetBodies()) {
        for (const LU_EdgePtr& edge : body->GetEdges()) {
            (void)edge->GetDirection();
            (void)edge->GetOtherPolygon(nullptr);
        }
        for (const LU_PolygonPtr& polygon : body->GetPolygons()) {
            (void)polygon->GetPlane();
            (void)polygon->GetContours();
            (void)polygon->IsPointInContour(origin);
            if (polygon->GetVertices().empty() || polygon->GetNormalObject() == nullptr)
                continue;
            // A plane every polygon of this facing lies on: the road of a wall side.
            const lumra::Vector facing = polygon->GetNormal();
            UseContours(model.GetContoursOnPlane(OrientedPlane(facing, *polygon->GetVertices().front())));
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzkit::StartedHost(InstallAnswers);
    gAnswers = fuzzkit::ByteReader(data, size);
    const GS::Guid guid("{6A1B3C5D-0000-4000-8000-000000000001}");
    {
        LU_Element3D model(guid);
        Query(model);
        // A copy reads the element again: the host answers it the same way.
        gAnswers.Rewind();
        LU_Element3D copy(model);
        copy.Translate(1.0, -2.0, 0.5);
        copy.RotateZ(0.3);
        Query(copy);
        LU_Element3D shared;
        shared = model;
        shared.RotateX(-1.2);
    }
    GS::DebugOutput::Clear();
    return 0;
}
