#ifndef LUMRA_TILEPLACEMENT_HPP
#define LUMRA_TILEPLACEMENT_HPP

// Tiling one wall side or one slab: the tile's GDL parameters, one tile object per face polygon, and the
// links between the tiles and what they cover.

#include "TileLinks.hpp"
#include "TilePolygon.hpp"

#include "BodyFace.hpp"

#include "api/APITypes.hpp"

#include <vector>

// Tiles one element of the selection. For a wall, `side` is the picked side and `firstSide` tells whether
// it was candidate side 1; a slab uses neither. The tile object record is copied; the parameter list is
// written in place, so values not written here keep those of the previous element.
void TileElement(const API_Guid& elemGuid, const API_ObjectType& tileObject, API_AddParType** params,
                 const API_Sector& side, bool firstSide);

// The same, writing only the side's length of the wall parameters (`lt_coords` is written for every tile).
void TileElementBasic(const API_Guid& elemGuid, const API_ObjectType& tileObject, API_AddParType** params,
                      const API_Sector& side, bool firstSide);

// Creates one tile object from the prepared record with the polygon in `lt_coords`, links it to the
// covered element both ways and runs its parameter script. The parameter list stays the caller's; its
// `lt_coords` keep the polygon. A polygon without an outline vertex gets no tile.
void PlaceTileObject(const API_Guid& coveredGuid, Int16 storyIndex, const API_ObjectType& tileObject,
                     API_AddParType** params, const TilePolygon& polygon, TileLinkKind linkKind);

// One tile polygon per face, in the order of the faces: the outline up to and with its closing point,
// then the holes, each with its closing point. The minimum corners are taken with x mirrored.
GS::Array<TilePolygon> FacesToTilePolygons(std::vector<BodyFace> faces);

// Fills one polygon from all faces: the points of the faces are gathered in one growing list; after each
// face the list's first five points are appended to the outline, and the list from its last point back to
// its sixth becomes holes of five points each (a shorter rest is dropped).
void FacesToSinglePolygon(TilePolygon& polygon, const std::vector<BodyFace>& faces);

// The smallest x among the face's points; 0.0 for a face without points.
double FaceMinX(const BodyFace& face);

// The point moved by `distance` along the direction (a direction too short to have one counts as +x).
API_Coord OffsetPointAlong(const API_Coord& point, const API_Coord& direction, double distance);

// The thickness of a composite wall's core skin (0.0 when the composite cannot be read or has none), of
// any other wall its thickness, and -7003.0 for an element that is not a wall.
double GetWallCoreThickness(const API_Element& element);

#endif
