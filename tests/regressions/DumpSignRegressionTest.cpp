// The 3D reader's dump writes a "-" before negative numbers only: a zero with its sign bit set, as a
// normal pointing straight down often carries, is written as zero.

#include "LU_Element3D.hpp"

#include "TestHost.hpp"

#include "gs/DBPrint.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kMinus0 = -0.0;

// One triangle whose normal is (-0, -0, -1), placed by a matrix whose every translation is -0, with its
// first vertex at (-0, -0, -0): "%f" would write each of these zeros as "-0.000000".
GSErrCode OneBodyInfo(API_Token, const API_Elem_Head*, API_ElemInfo3D* info) {
    info->fbody = 1;
    info->lbody = 1;
    return NoError;
}

GSErrCode OneBodyComponent(API_Token, API_Component3D* c) {
    const Int32 i = c->header.index;
    switch (c->header.typeID) {
    case API_BodyID: {
        c->body.nVert = 3, c->body.nEdge = 3, c->body.nVect = 1, c->body.nPedg = 3, c->body.nPgon = 1;
        const double matrix[12] = {1, 0, 0, kMinus0, 0, 1, 0, kMinus0, 0, 0, 1, kMinus0};
        std::copy(matrix, matrix + 12, c->body.tranmat);
        return NoError;
    }
    case API_VertID: {
        const API_Coord3D v[3] = {{kMinus0, kMinus0, kMinus0}, {1, 0, 0}, {0, -1, 0}};
        c->vert.x = v[i - 1].x, c->vert.y = v[i - 1].y, c->vert.z = v[i - 1].z;
        return NoError;
    }
    case API_EdgeID:
        c->edge.vert1 = i, c->edge.vert2 = i % 3 + 1;
        return NoError;
    case API_VectID:
        c->vect.x = kMinus0, c->vect.y = kMinus0, c->vect.z = -1;
        return NoError;
    case API_PedgID:
        c->pedg.pedg = i;
        return NoError;
    case API_PgonID:
        c->pgon.iVect = 1, c->pgon.fpedg = 1, c->pgon.lpedg = 3;
        return NoError;
    default:
        return APIERR_BADPARS;
    }
}

TEST(DumpSigns, ZerosAreWrittenWithoutASign) {
    sim::SimHost host;
    host.SetSlot(HostSlot::Get3DInfo, reinterpret_cast<void*>(&OneBodyInfo));
    host.SetSlot(HostSlot::Get3DComponent, reinterpret_cast<void*>(&OneBodyComponent));
    std::string error;
    ASSERT_TRUE(host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, testkit::LinkedAddOnPath(),
                                     &error))
        << error;
    host.Start();
    GS::DebugOutput::Clear();
    const LU_Element3D model(GS::Guid("{6D1E5F0A-2B3C-4D5E-8F90-A1B2C3D4E5F6}"));
    ASSERT_EQ(model.GetBodies().size(), 1u);
    const std::vector<std::string> lines = GS::DebugOutput::Lines();
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[1], "1: { 0.000000, 0.000000, 0.000000},");
    EXPECT_EQ(lines[3], "3: { 0.000000, -1.000000, 0.000000},") << "a negative number keeps its sign";
    EXPECT_EQ(lines[9], " Normal V Indexes:");
    EXPECT_EQ(lines[10], "1: { 0.000000, 0.000000, -1.000000},");
}

} // namespace
