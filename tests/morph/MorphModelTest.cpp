// The 3D model of a morph, as the host's 3D reader reads it back.

#include "MorphTestSupport.hpp"

#include "MorphCreation.hpp"

#include "api/APIErrors.hpp"

namespace {

using morphtest::ModelOf;

class MorphModel : public ::testing::Test {
protected:
    // Clears the global undo flag so that CreateMorphs opens its own undo steps.
    void SetUp() override { InsideUndoableCommand() = 0; }
    testkit::TestHost t{false};
};

// The signed edge references of every polygon, and the vertex positions, of a model read from the host.
struct Shape {
    std::vector<std::vector<Int32>> refs;
    std::vector<std::array<double, 3>> vertices;
};

// Collects every body's vertex positions and each polygon's edge references, negated where
// reversed, so that two models compare as plain vectors.
Shape ShapeOf(const LU_Element3D& model) {
    Shape shape;
    for (const LU_BodyPtr& body : model.GetBodies()) {
        for (const LU_VertexPtr& v : body->GetVertices())
            shape.vertices.push_back({v->GetX(), v->GetY(), v->GetZ()});
        for (const LU_PolygonPtr& p : body->GetPolygons()) {
            shape.refs.emplace_back();
            for (const EdgeRef& r : p->GetEdgeRefs())
                shape.refs.back().push_back(r.reversed ? -r.edge->index : r.edge->index);
        }
    }
    return shape;
}

TEST_F(MorphModel, ReadsAWallsMorphBackAsTheWallWasRead) {
    const API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    // The window gives the wall body holes, and the comparison below covers them.
    t.Add(R"({"id": "win", "type": "window", "wall": "w", "at": 1, "width": 1, "height": 1, "sill": 1})");
    const LU_Element3D wallModel(APIGuid2GSGuid(wall));
    ASSERT_EQ(wallModel.GetBodies().size(), 1u);
    const std::vector<API_Guid> morphs = CreateMorphs(wallModel);
    ASSERT_EQ(morphs.size(), 1u);
    // Reading the morph back through the host's 3D reader must give the same numbering and order
    // as reading the wall.
    const LU_Element3D morphModel(APIGuid2GSGuid(morphs[0]));
    const Shape wallShape = ShapeOf(wallModel);
    const Shape morphShape = ShapeOf(morphModel);
    EXPECT_EQ(morphShape.vertices, wallShape.vertices);
    EXPECT_EQ(morphShape.refs, wallShape.refs) << "the same polygons over the same edges, holes included";
}

TEST_F(MorphModel, ReadsTheBoxBackPlacedInTheModel) {
    const API_Guid box = CreateBoxMorph(API_Coord3D{2, 1, 4}, API_Coord3D{0.5, 0, 2});
    const LU_Element3D model(APIGuid2GSGuid(box));
    ASSERT_EQ(model.GetBodies().size(), 1u);
    const LU_Body& body = *model.GetBodies()[0];
    ASSERT_EQ(body.GetVertices().size(), 8u);
    EXPECT_EQ(body.GetVertices()[0]->GetX(), 1.5) << "V0 = (1, 0.5, -2) moved by (0.5, 0, 2)";
    EXPECT_EQ(body.GetVertices()[0]->GetY(), 0.5);
    EXPECT_EQ(body.GetVertices()[0]->GetZ(), 0.0);
    EXPECT_EQ(body.GetPolygons().size(), 6u);
    // Each quad's corners in the order they were built: Q0 runs V3, V0, V1, V2.
    const LU_VertexList& q0 = body.GetPolygons()[0]->GetVertices();
    ASSERT_EQ(q0.size(), 4u);
    // The reader numbers vertices from 1, so V3, V0, V1, V2 read as 4, 1, 2, 3.
    EXPECT_EQ(q0[0]->index, 4);
    EXPECT_EQ(q0[1]->index, 1);
    EXPECT_EQ(q0[2]->index, 2);
    EXPECT_EQ(q0[3]->index, 3);
    const lumra::Vector n = body.GetPolygons()[0]->GetNormal();
    EXPECT_EQ(n.GetZ(), -1.0);
    // The placement is already applied to the vertices that were read, so the transformation read
    // back is the identity.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(body.GetTransformation()[static_cast<std::size_t>(i)],
                  (i == 0 || i == 5 || i == 10) ? 1.0 : 0.0);
}

} // namespace
