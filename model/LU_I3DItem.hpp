#ifndef LUMRA_LU_I3DITEM_HPP
#define LUMRA_LU_I3DITEM_HPP

#include "gs/GSTypes.hpp"

struct Matrix4x4;

// The base of every item of the 3D body model. The order of the virtual operations is part of the
// model's layout; add no other virtual operation. Items are held by shared pointers made for their own
// class, so they are never destroyed through this base, and its destructor is not virtual.
class LU_I3DItem {
public:
    virtual void Transform(const Matrix4x4& m) = 0;
    virtual void Translate(double dx, double dy, double dz);
    virtual void RotateX(double angle);
    virtual void RotateY(double angle);
    virtual void RotateZ(double angle);

protected:
    LU_I3DItem() = default;
    LU_I3DItem(const LU_I3DItem&) = default;
    LU_I3DItem& operator=(const LU_I3DItem&) = default;
    ~LU_I3DItem() = default;
};

// The index that every model item carries: the host's index for items read from the host, 0 for items
// that the model makes itself.
class LU_Indexable {
public:
    Int32 index = 0;

protected:
    LU_Indexable() = default;
    explicit LU_Indexable(Int32 itemIndex) : index(itemIndex) {}
};

// A lone item does not move by these; only the classes that hold vertices pass them on.
inline void LU_I3DItem::Translate(double, double, double) {}
inline void LU_I3DItem::RotateX(double) {}
inline void LU_I3DItem::RotateY(double) {}
inline void LU_I3DItem::RotateZ(double) {}

#endif
