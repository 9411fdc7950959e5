// "Tile selected items": reads the selection, sorts it into walls and slabs and handles the two groups
// one after the other. Nothing is created before a group has passed all its checks and every wall of it
// has its side, so a group that stops on a message or a cancel leaves the project as it was.

#include "operation.hpp"

#include "CandidateSides.hpp"
#include "ObjectData.hpp"

#include "LumraTiling.hpp"
#include "ShellUtilities.hpp"
#include "TilePlacement.hpp"
#include "TilingCommands.hpp"
#include "VectorHelpers.hpp"

#include "api/HostFunctions.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

API_Sector candidateWallSides[2] = {};

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi / 2;
// Arc angles up to this count as a straight wall.
constexpr double kStraightArcEps = 0.00001;
// How far the view reaches beyond the wall's reference line when it is zoomed to.
constexpr double kZoomMargin = 3.0;
// The cursor form of every input state during the side pick.
constexpr Int32 kSidePickCursor = 36;
// Drawing mode of the feedback line.
constexpr Int32 kFeedbackDrawMode = 2;
// The same in every language build.
constexpr char kSidePickPrompt[] =
    "Click onto a side of the highlighted wall, where you want to place tiles.";

// The chosen tile objects of one group with their parameter lists. The lists belong to the group and
// are released when it ends, however it ends.
struct TileTemplate {
    TileTemplate() = default;
    TileTemplate(const TileTemplate&) = delete;
    TileTemplate& operator=(const TileTemplate&) = delete;
    ~TileTemplate() {
        for (auto& handle : cserepAddParHandles)
            if (handle != nullptr)
                HostDisposeAddParHandle(&handle);
    }
    GS::Array<API_ObjectType> cserepObjects;
    GS::Array<API_AddParType**> cserepAddParHandles;
};

// The library indices of the two tile parts as one group call found them; only its own kind is searched.
struct TilePartIndices {
    Int32 wallPart = 0;
    Int32 slabPart = 0;
};

// A slab, or an element that gets no side, has an empty side.
constexpr PickedSide kEmptySide = {{{0.0, 0.0}, {0.0, 0.0}}, true};

bool ReadElement(const API_Guid& guid, API_Element* element) {
    *element = API_Element{};
    element->header.guid = guid;
    return HostGetElement(element, 0) == NoError;
}

bool FindTilePart(API_ElemTypeID groupType, TilePartIndices* indices) {
    API_LibPart libPart{};
    const char* uniqueId = groupType == API_WallID ? wallTileLibPartId : slabTileLibPartId;
    std::strncpy(libPart.ownUnID, uniqueId, sizeof libPart.ownUnID - 1);
    GSErrCode err = HostSearchLibPart(&libPart, false, false);
    (groupType == API_WallID ? indices->wallPart : indices->slabPart) = libPart.index;
    delete libPart.location;
    if (err != NoError) {
        ShowTilingMessage(TileLibraryMissingMessage);
        return false;
    }
    SetTileDefaults(libPart.index);
    return true;
}

// The settings dialog, and the tile check of what the user left in it. A group accepts only its own
// tile part: the other kind's index stays 0.
bool ChooseTileObject(const TilePartIndices& indices, TileTemplate* tiles) {
    API_ToolBoxItem tbi{};
    tbi.typeID = API_ObjectID;
    tbi.variationID = APIVarId_Symb;
    if (HostInterfaceCall(APIIo_SettingsDialog, &tbi, nullptr, nullptr, nullptr, nullptr) != NoError)
        return false;
    API_Element defaults{};
    defaults.header.typeID = API_ObjectID;
    defaults.header.variationID = APIVarId_Symb;
    API_ElementMemo memo{};
    ACAPI_Element_GetDefaults(&defaults, &memo);
    tiles->cserepAddParHandles.Push(memo.params);
    const Int32 libInd = defaults.object.libInd;
    if (libInd != indices.wallPart && libInd != indices.slabPart) {
        ShowTilingMessage(NotATileObjectMessage);
        return false;
    }
    tiles->cserepObjects.Push(defaults.object);
    return true;
}

// Phase 1: the group's tile part, made the default object, adjusted by the user and checked.
bool PrepareTileTemplate(const GS::Array<API_Guid>& guids, TileTemplate* tiles) {
    API_Element firstElemenet;
    ReadElement(guids[0], &firstElemenet);
    const API_ElemTypeID groupType = firstElemenet.header.typeID;
    if (groupType != API_WallID && groupType != API_SlabID)
        return false;
    TilePartIndices indices;
    return FindTilePart(groupType, &indices) && ChooseTileObject(indices, tiles);
}

bool IsVertical(const API_WallType& wall) {
    const double upright = TruncateTo4Decimals(kHalfPi);
    return TruncateTo4Decimals(wall.slantAlpha) == upright && TruncateTo4Decimals(wall.slantBeta) == upright;
}

void ZoomToWall(const API_WallType& wall) {
    API_Box zoomBox{
        std::min(wall.begC.x, wall.endC.x) - kZoomMargin, std::min(wall.begC.y, wall.endC.y) - kZoomMargin,
        std::max(wall.begC.x, wall.endC.x) + kZoomMargin, std::max(wall.begC.y, wall.endC.y) + kZoomMargin};
    HostAutomateCall(APIDo_Zoom, &zoomBox, nullptr, nullptr);
}

void UpdateCandidateSides(const API_Element& wall) {
    API_WallRelation relData{};
    HostGetRelationData(wall.header.guid, API_WallID, &relData, 0);
    CandidateSidesByCornersOrParallelEdges(relData, wall.wall.begC, wall.wall.endC, candidateWallSides);
    HostDisposeRelationData(&relData);
}

bool AskForSidePoint(API_Coord* click) {
    API_GetPointType pointInfo{};
    pointInfo.changeFilter = true;
    for (Int32& cursor : pointInfo.cursorSet)
        cursor = kSidePickCursor;
    std::strncpy(pointInfo.prompt, kSidePickPrompt, sizeof pointInfo.prompt - 1);
    if (HostInterfaceCall(APIIo_GetPoint, &pointInfo, reinterpret_cast<void*>(&DrawNearerSideFeedback),
                          nullptr, nullptr, nullptr) != NoError)
        return false;
    *click = API_Coord{pointInfo.pos.x, pointInfo.pos.y};
    return true;
}

enum class PickResult { Picked, Stop };

// Checks one wall, zooms to it and lets the user click its side.
PickResult PickWallSide(const API_Element& wall, PickedSide* picked) {
    if (!IsVertical(wall.wall)) {
        ShowTilingMessage(SlantedWallMessage);
        return PickResult::Stop;
    }
    if (std::fabs(wall.wall.angle) > kStraightArcEps) {
        ShowTilingMessage(CurvedWallMessage);
        return PickResult::Stop;
    }
    ZoomToWall(wall.wall);
    UpdateCandidateSides(wall);
    API_Coord click{};
    if (!AskForSidePoint(&click))
        return PickResult::Stop;
    *picked = ChooseNearerSide(click, wall.wall.begC, wall.wall.endC);
    return PickResult::Picked;
}

// Phase 2: every element of the group gets its side, or the group stops.
bool PickSides(const GS::Array<API_Guid>& guids, GS::Array<PickedSide>* sides) {
    for (const API_Guid& guid : guids) {
        API_Element element;
        PickedSide picked = kEmptySide;
        if (ReadElement(guid, &element) && element.header.typeID == API_WallID &&
            PickWallSide(element, &picked) == PickResult::Stop)
            return false;
        sides->Push(picked);
    }
    return true;
}

} // namespace

void ShowTilingMessage(TilingMessage item) {
    GS::UniString text;
    GetResourceUniString(&text, kMessagesStrResID, item);
    HostReport(text, true);
}

namespace {

double DistanceFromSide(const API_Sector& side, const API_Coord& point) {
    return DistanceFromLine(side.c1.x, side.c1.y, side.c2.x, side.c2.y, point.x, point.y);
}

// Turns the picked side so that it runs the way the tiles are laid out on it: a side on the reference
// line takes its turn from the other side.
API_Sector OrientPickedSide(API_Sector side, double oPicked, double oOther) {
    constexpr double kOnLineEps = 0.0001;
    const bool reverse = std::fabs(oPicked) < kOnLineEps ? oOther > 0 : oPicked < 0;
    return reverse ? ReverseSegment(side) : side;
}

} // namespace

PickedSide ChooseNearerSide(const API_Coord& click, const API_Coord& wallBeg, const API_Coord& wallEnd) {
    const API_Sector& side1 = candidateWallSides[0];
    const API_Sector& side2 = candidateWallSides[1];
    const double d1 = DistanceFromSide(side1, click);
    const double d2 = DistanceFromSide(side2, click);
    const double o1 = Orientation2D(wallBeg, wallEnd, side1.c1);
    const double o2 = Orientation2D(wallBeg, wallEnd, side2.c1);
    if (d2 > d1)
        return PickedSide{OrientPickedSide(ProjectSegmentOnSegment(side1, side2), o1, o2), true};
    return PickedSide{OrientPickedSide(ProjectSegmentOnSegment(side2, side1), o2, o1), false};
}

API_Guid GetWallOrSlabGuid(const API_Neig& neig, API_ElemTypeID type) {
    if (type != API_WallID && type != API_SlabID)
        return APINULLGuid;
    API_Element element;
    return ReadElement(neig.guid, &element) ? neig.guid : APINULLGuid;
}

void DrawNearerSideFeedback(const API_Coord3D* cursorPos) {
    if (cursorPos == nullptr)
        return;
    const API_Coord cursor{cursorPos->x, cursorPos->y};
    const double d1 = DistanceFromSide(candidateWallSides[0], cursor);
    const double d2 = DistanceFromSide(candidateWallSides[1], cursor);
    const API_Sector& nearer = d2 > d1 ? candidateWallSides[0] : candidateWallSides[1];
    API_RubberLineType line{};
    line.drawMode = kFeedbackDrawMode;
    line.c1 = API_Coord3D{nearer.c1.x, nearer.c1.y, cursorPos->z};
    line.c2 = API_Coord3D{nearer.c2.x, nearer.c2.y, cursorPos->z};
    HostInterfaceCall(APIIo_DrawRubberLine, &line, nullptr, nullptr, nullptr, nullptr);
}

void SetTileDefaults(Int32 libInd) {
    // Nothing is reported: the settings dialog shows whatever the defaults became.
    MakeLibPartDefault(libInd);
}

void TileElementsOfType(const GS::Array<API_Guid>& guids) {
    if (guids.IsEmpty())
        return;
    TileTemplate tiles;
    if (!PrepareTileTemplate(guids, &tiles))
        return;
    // One list of picked sides per tile object; the command always chooses one object per group.
    GS::Array<GS::Array<PickedSide>> allSelectedWallSides;
    allSelectedWallSides.Push(GS::Array<PickedSide>());
    if (!PickSides(guids, &allSelectedWallSides[0]))
        return;
    for (UIndex t = 0; t < tiles.cserepObjects.GetSize(); ++t) {
        const GS::Array<PickedSide>& sides = allSelectedWallSides[0];
        for (UIndex i = 0; i < guids.GetSize(); ++i)
            TileElement(guids[i], tiles.cserepObjects[t], tiles.cserepAddParHandles[t], sides[i].side,
                        sides[i].firstSide);
    }
}

namespace {

struct SortedSelection {
    GS::Array<API_Guid> wallGuids;
    GS::Array<API_Guid> slabGuids;
    bool nothingFound = true;
    bool objectLast = false;
};

// A failed conversion stops the scan; the item at hand is still sorted by the type value the
// conversion left behind.
void SortSelection(const GS::Array<API_Neig>& selNeigs, SortedSelection* sorted) {
    API_ElemTypeID type = API_ZombieElemID;
    for (const API_Neig& neig : selNeigs) {
        API_NeigID neigID = neig.neigID;
        GSErrCode err = HostUtilityCall(APIUtil_NeigToElemType, &neigID, &type, nullptr, nullptr);
        const API_Guid guid = GetWallOrSlabGuid(neig, type);
        if (type == API_ObjectID)
            sorted->objectLast = true;
        if (guid != APINULLGuid) {
            (type == API_WallID ? sorted->wallGuids : sorted->slabGuids).Push(guid);
            sorted->nothingFound = false;
            sorted->objectLast = false;
        }
        if (err != NoError)
            break;
    }
}

} // namespace

void TileSelectedItems() {
    API_SelectionInfo selectionInfo{};
    GS::Array<API_Neig> selNeigs;
    if (HostGetSelection(&selectionInfo, &selNeigs, true, true, 0) != NoError) {
        BMKillHandle(&selectionInfo.marquee.coords);
        ShowTilingMessage(NoElementSelectedMessage);
        return;
    }
    BMKillHandle(&selectionInfo.marquee.coords);
    SortedSelection sorted;
    SortSelection(selNeigs, &sorted);
    if (sorted.nothingFound || sorted.objectLast) {
        ShowTilingMessage(UnsupportedSelectionMessage);
    } else {
        if (!sorted.wallGuids.IsEmpty())
            TileElementsOfType(sorted.wallGuids);
        if (!sorted.slabGuids.IsEmpty())
            TileElementsOfType(sorted.slabGuids);
    }
    HostDeselectAll();
}
