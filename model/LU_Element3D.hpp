#ifndef LUMRA_LU_ELEMENT3D_HPP
#define LUMRA_LU_ELEMENT3D_HPP

#include "Contour.hpp"
#include "LU_Body.hpp"
#include "LU_I3DItem.hpp"
#include "LU_Polygon.hpp"
#include "OrientedPlane.hpp"
#include "gs/GSGuid.hpp"

#include <vector>

// An element's 3D model: its bodies in the host's order and the GUID of the element it was read from.
class LU_Element3D : public LU_I3DItem {
public:
    // No bodies, the null GUID.
    LU_Element3D();
    // Reads the element's model from the host.
    explicit LU_Element3D(const GS::Guid& elementGuid);
    // A model of bodies already built, in the given order.
    LU_Element3D(const GS::Guid& elementGuid, LU_BodyList bodies);
    // Reads the source's element again instead of sharing its bodies, so the copy shows the element as
    // the host has it, untouched by the source's transforms.
    LU_Element3D(const LU_Element3D& other);
    // Shares the source's bodies: from then on a transform of either model moves both.
    LU_Element3D& operator=(const LU_Element3D& other);
    ~LU_Element3D() = default;

    const LU_BodyList& GetBodies() const { return bodies; }
    const GS::Guid& GetElementGuid() const { return elementGuid; }

    // The bodies' results, in body order, joined into one list.
    LU_PolygonList GetPolygonsOnPlane(const OrientedPlane& plane) const;
    std::vector<ContourSet> GetContoursOnPlane(const OrientedPlane& plane) const;

    // Each passes the operation to every body in list order.
    void Transform(const Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;

private:
    LU_BodyList bodies;
    GS::Guid elementGuid;
};

#endif
