#ifndef LUMRA_OPERATION_HPP
#define LUMRA_OPERATION_HPP

// The "Tile selected items" command up to the moment the tiles are made: the selection sorted into walls
// and slabs, each group's tile part, its settings dialog and, for walls, the side the user clicks.

#include "api/APITypes.hpp"

// The unique IDs of the two tile library parts: main GUID, a hyphen and a revision of zeros.
inline constexpr char wallTileLibPartId[] =
    "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
inline constexpr char slabTileLibPartId[] =
    "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";

// The two long sides of the wall being picked (side 1, side 2), found in its outline (CandidateSides.hpp),
// both running from the end of the wall that holds the outline's first corner. They keep their values
// from one wall, and one command, to the next: a wall whose outline does not qualify is offered the sides
// of the wall before it.
extern API_Sector candidateWallSides[2];

// Messages of the tiling commands (the add-on's message list).
enum TilingMessage : Int32 {
    NoElementSelectedMessage = 10,
    UnsupportedSelectionMessage = 13,
    TileLibraryMissingMessage = 14,
    NotATileObjectMessage = 16,
    UnsupportedElementMessage = 17,
    SlantedWallMessage = 19,
    CurvedWallMessage = 20,
};

// Shows one message of the add-on's message list in the host's report dialog.
void ShowTilingMessage(TilingMessage item);

// A picked wall side: the part of the clicked candidate side that faces the other one, turned so that
// the wall's reference line lies on its left, and whether the click chose candidate side 1.
struct PickedSide {
    API_Sector side;
    bool firstSide;
};
// The candidate side nearer to the click; an equal distance chooses side 2.
PickedSide ChooseNearerSide(const API_Coord& click, const API_Coord& wallBeg, const API_Coord& wallEnd);

// The wall's or slab's GUID for a selected item of element type 1 or 8 whose record can be read;
// the null GUID otherwise.
API_Guid GetWallOrSlabGuid(const API_Neig& neig, API_ElemTypeID type);

// Tiles one group (all walls or all slabs; its kind is its first element's type).
void TileElementsOfType(const GS::Array<API_Guid>& guids);

// The point-input feedback of the side pick: draws the candidate side nearer to the cursor.
void DrawNearerSideFeedback(const API_Coord3D* cursorPos);

// Makes the library part the host's default object, with its own sizes and default parameters.
void SetTileDefaults(Int32 libInd);

#endif
