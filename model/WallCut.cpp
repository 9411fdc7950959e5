// Cutting a wall back to a plane: the wall's bodies become morphs, a box morph
// covers the side from the cut plane outward, the host's solid operation takes
// the box away from the first morph, and the faces of the result that lie on
// the cut plane are the answer. The cut plane is a face of the wall or a face
// of its composite's core, found from the composite's skins.

#include "WallCut.hpp"

#include "ErrorNames.hpp"
#include "MorphCreation.hpp"
#include "WallData.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr Int32 kCoreSkinFlag = 2;
constexpr double kSamePosition = 0.001;

// The skins that can be read: as many as the attribute counts, but no more than
// the skin list holds (none when the host gave the attribute but no list).
Int32 ReadableSkinCount(const CompositeAttribute& composite) {
    if (composite.definitions.cwall_compItems == nullptr)
        return 0;
    const Int32 held = BMGetHandleSize(composite.definitions.cwall_compItems) /
                       static_cast<Int32>(sizeof(API_CWallComponent));
    return std::max<Int32>(0, std::min<Int32>(composite.attribute.compWall.nComps, held));
}

// Where the cut lies across the wall, measured like the reference-line offset:
// from the side 1 face of a flipped wall towards its side 0 face. False when
// the composite has too few skin groups to place a core face.
bool CutPosition(int cut, const std::vector<SkinGroup>& groups, double thickness, double offset, double* g) {
    switch (cut) {
    case 4:
        *g = -offset;
        return true;
    case 5:
        if (groups.empty())
            return false;
        *g = groups[0].nonCore == 1 ? groups[0].thickness - offset : -offset;
        return true;
    case 6:
        if (groups.empty() || (groups[0].nonCore == 1 && groups.size() < 2))
            return false;
        *g = groups[0].nonCore == 1 ? groups[0].thickness + groups[1].thickness - offset
                                    : groups[0].thickness - offset;
        return true;
    case 7:
        *g = thickness - offset;
        return true;
    default:
        return false;
    }
}

struct CutGeometry {
    double boxCentreY;
    double planeY;
    double normalY;
};

// Cuts 4 and 5 take the side 1 part away, cuts 6 and 7 the side 0 part. In
// frame mode 1 the frame of side 1 is turned by π, so y runs the other way
// there.
CutGeometry CutAt(int cut, int frameMode, double depth, double g) {
    if (cut == 4 || cut == 5) {
        const double h = frameMode == 0 ? 1.0 : -1.0;
        return CutGeometry{(depth + g - 0.5) * h, (depth + g) * h, frameMode == 0 ? -1.0 : 1.0};
    }
    return CutGeometry{g - depth + 0.5, g - depth, 1.0};
}

} // namespace

// ---- the composite's skins

GSErrCode CompositeAttribute::LoadCompositeAttribute() {
    // Every cut loads again: the definitions of the load before are released
    // first.
    if (loaded)
        HostDisposeBasicAttributeDefs(&definitions);
    attribute = API_Attribute{};
    definitions = API_AttributeDefExt{};
    attribute.header.typeID = API_CompWallID;
    attribute.header.index = compositeIndex;
    loadResult = HostGetAttribute(&attribute);
    if (loadResult == NoError)
        loadResult = HostGetBasicAttributeDefs(API_CompWallID, compositeIndex, &definitions);
    loaded = true;
    return loadResult;
}

std::vector<SkinGroup> CompositeAttribute::GetCompositeSkins() {
    LoadCompositeAttribute();
    std::vector<SkinGroup> groups;
    const Int32 count = ReadableSkinCount(*this);
    for (Int32 i = 0; i < count; ++i) {
        const API_CWallComponent& skin = (*definitions.cwall_compItems)[i];
        const Int32 nonCore = skin.flags != kCoreSkinFlag ? 1 : 0;
        if (i > 0 && groups.back().nonCore == nonCore)
            groups.back().thickness += skin.fillThick;
        else
            groups.push_back(SkinGroup{skin.fillThick, nonCore});
    }
    return groups;
}

// ---- the cut

GSErrCode SolidOperationCommand::operator()() const {
    const GSErrCode err = HostSolidOperation(target, operatorElem, APISolid_Substract, &results);
    if (err != NoError)
        ReportWithDialog(GS::UniString(ApiErrorName(err)));
    return err;
}

std::vector<BodyFace> WallData::SubtractBoxMorphs(int cut, double depth, int frameMode, bool withAngles) {
    if (cut < 4 || cut > 7 || (frameMode != 0 && frameMode != 1))
        return {};
    const int side = (cut == 4 || cut == 5) ? 1 : 0;
    BuildSidePolygons(frameMode, side != 0, withAngles, depth);

    double maxX = 0.0, maxZ = 0.0;
    for (const ContourSet& set : sidePolygons)
        for (const Contour& contour : set)
            for (const LU_VertexPtr& v : contour) {
                maxX = std::max(maxX, std::abs(v->GetX()));
                maxZ = std::max(maxZ, std::abs(v->GetZ()));
            }
    const std::vector<SkinGroup> groups = composite.GetCompositeSkins();
    double g = 0.0;
    // Without a body there is nothing to cut, and without the skins no core face
    // to cut to: the project is left as it was.
    if (model.GetBodies().empty() ||
        !CutPosition(cut, groups, wallElement.wall.thickness, wallElement.wall.offset, &g))
        return {};
    const CutGeometry at = CutAt(cut, frameMode, depth, g);

    // A host that does not run the creating command bodies (an undo step refused because one is open
    // already, or a host without the operation) makes neither the box nor the morphs: there is nothing to
    // cut with, or nothing to cut.
    const API_Guid box = CreateBoxMorph(API_Coord3D{2.0 * maxX, 1.0, 2.0 * maxZ},
                                        API_Coord3D{maxX / 2.0, at.boxCentreY, maxZ / 2.0});
    if (box == APINULLGuid)
        return {};
    const std::vector<API_Guid> morphs = CreateMorphs(model);
    if (morphs.empty())
        return {};
    GS::Array<API_Guid> results;
    RunUndoableCommand(GS::UniString("solid operation"), SolidOperationCommand{morphs.front(), box, results});

    sidePolygons.clear();
    const OrientedPlane cutPlane(LU_Vertex(0.0, at.normalY, 0.0, 0), LU_Vertex(0.0, at.planeY, 0.0, 0));
    for (const API_Guid& result : results) {
        model = LU_Element3D(APIGuid2GSGuid(result));
        const std::vector<ContourSet> onPlane = model.GetContoursOnPlane(cutPlane);
        sidePolygons.insert(sidePolygons.end(), onPlane.begin(), onPlane.end());
    }
    return MakeFaces(side, frameMode, withAngles, depth);
}

std::vector<LU_VertexPtr> WallData::MarkVerticesAtPoints(const std::vector<LU_VertexPtr>& points,
                                                         const std::vector<ContourSet>& polygons) {
    for (const ContourSet& set : polygons)
        for (const Contour& contour : set)
            for (const LU_VertexPtr& v : contour)
                for (const LU_VertexPtr& p : points)
                    if (std::abs(v->GetX() - p->GetX()) < kSamePosition &&
                        std::abs(v->GetY() - p->GetY()) < kSamePosition &&
                        std::abs(v->GetZ() - p->GetZ()) < kSamePosition)
                        v->SetFlag(1);
    return {};
}
