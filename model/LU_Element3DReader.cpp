#include "LU_Element3D.hpp"

// The two constructors that read an element's model from the host.

// Filled in by the host 3D reader: until then the model keeps the element's GUID and has no bodies.
LU_Element3D::LU_Element3D(const GS::Guid& guid) : elementGuid(guid) {}

// Filled in by the host 3D reader: a copy reads the source's element again; until then it keeps the
// GUID and has no bodies.
LU_Element3D::LU_Element3D(const LU_Element3D& other) : LU_I3DItem(), elementGuid(other.elementGuid) {}
