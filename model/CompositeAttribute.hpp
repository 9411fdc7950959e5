#ifndef LUMRA_COMPOSITEATTRIBUTE_HPP
#define LUMRA_COMPOSITEATTRIBUTE_HPP

// A wall's composite attribute: its index, and once loaded, the attribute and its skin list as the host
// gave them. The skin list is the host's to release, which the destructor does when it was loaded.

#include "SkinGroup.hpp"

#include "api/APITypes.hpp"

#include <vector>

class CompositeAttribute {
public:
    CompositeAttribute();
    explicit CompositeAttribute(Int32 index);
    // A copy takes the index only: the loaded data stays with the object that loaded it.
    CompositeAttribute(const CompositeAttribute& other);
    CompositeAttribute& operator=(const CompositeAttribute& other);
    ~CompositeAttribute();

    // Reads the composite attribute and its skin list from the host; a repeated load releases the list of
    // the load before. Answers the host's answer, which is also kept.
    GSErrCode LoadCompositeAttribute();
    // Loads, then groups neighbouring skins of one kind (core or not), in the composite's order.
    std::vector<SkinGroup> GetCompositeSkins();

    Int32 compositeIndex = 0;
    GSErrCode loadResult = 0;          // the host's answer to the last load
    API_AttributeDefExt definitions{}; // the skin list
    API_Attribute attribute{};         // attribute type, index, skin count
    bool loaded = false;               // set by every load, whatever the host answered
};

#endif
