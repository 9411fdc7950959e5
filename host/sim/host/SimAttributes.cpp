// Composite attributes and their skins.

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"

#include <cstring>

namespace sim {

namespace {

// Only the composite wall attribute type is looked up here; any other type answers null, and each
// caller turns null into APIERR_BADINDEX. The index is the key of the project's composites map, so
// an index with no entry answers null as well.
const Composite* FindComposite(SimHost& host, API_AttrTypeID typeID, Int32 index) {
    if (typeID != API_CompWallID)
        return nullptr;
    const auto& composites = host.GetProject().composites;
    auto it = composites.find(index);
    return it == composites.end() ? nullptr : &it->second;
}

// Allocates a zero-cleared handle with one API_CWallComponent per skin and copies only each skin's
// flags and thickness; every other field stays zero. A composite with no skins gets a handle of
// size zero. The caller owns the handle and hands it back through one of the dispose calls.
API_CWallComponent** SkinHandle(const Composite& composite) {
    auto** skins = reinterpret_cast<API_CWallComponent**>(BMAllocateHandle(
        static_cast<Int32>(composite.skins.size() * sizeof(API_CWallComponent)), ALLCLEAR, 0));
    for (std::size_t i = 0; i < composite.skins.size(); ++i) {
        (*skins)[i].flags = composite.skins[i].flags;
        (*skins)[i].fillThick = composite.skins[i].thickness;
    }
    return skins;
}

GSErrCode GetAttribute(API_Token token, API_Attribute* attribute) {
    SIM_TOKEN_OR_FAIL(GetAttribute, token);
    if (attribute == nullptr)
        return APIERR_BADPARS;
    const Composite* composite = FindComposite(*host, attribute->header.typeID, attribute->header.index);
    if (composite == nullptr)
        return APIERR_BADINDEX;
    // A name longer than the header field is cut to the field's size less one byte.
    std::strncpy(attribute->header.name, composite->name.c_str(), sizeof attribute->header.name - 1);
    // The count comes from the same skin list that SkinHandle copies, so nComps matches the length
    // of the handle the defs calls give out.
    attribute->compWall.nComps = static_cast<Int16>(composite->skins.size());
    return NoError;
}

// Both definition records hand out the composite's skins the same way.
template <typename Defs>
GSErrCode FillSkinDefs(SimHost& host, API_AttrTypeID typeID, Int32 index, Defs* defs) {
    if (defs == nullptr)
        return APIERR_BADPARS;
    const Composite* composite = FindComposite(host, typeID, index);
    if (composite == nullptr)
        return APIERR_BADINDEX;
    // Every call allocates a new handle and overwrites the field without looking at what was there
    // before.
    defs->cwall_compItems = SkinHandle(*composite);
    return NoError;
}

// This call and GetBasicAttributeDefs differ only in the record type they fill.
GSErrCode GetAttributeDefs(API_Token token, API_AttrTypeID typeID, Int32 index, API_AttributeDef* defs) {
    SIM_TOKEN_OR_FAIL(GetAttributeDefs, token);
    return FillSkinDefs(*host, typeID, index, defs);
}

GSErrCode GetBasicAttributeDefs(API_Token token, API_AttrTypeID typeID, Int32 index,
                                API_AttributeDefExt* defs) {
    SIM_TOKEN_OR_FAIL(GetBasicAttributeDefs, token);
    return FillSkinDefs(*host, typeID, index, defs);
}

// Releases the skin handle that FillSkinDefs put into the record.
GSErrCode DisposeAttributeDefs(API_AttributeDef* defs) {
    SIM_HOST_OR_FAIL(DisposeAttributeDefs);
    if (defs == nullptr)
        return APIERR_BADPARS;
    BMKillHandle(&defs->cwall_compItems);
    return NoError;
}

GSErrCode DisposeBasicAttributeDefs(API_AttributeDefExt* defs) {
    SIM_HOST_OR_FAIL(DisposeBasicAttributeDefs);
    if (defs == nullptr)
        return APIERR_BADPARS;
    BMKillHandle(&defs->cwall_compItems);
    return NoError;
}

} // namespace

// Puts each attribute function into its host slot, which is how an add-on's calls reach it.
void InstallAttributeOperations(SimHost& host) {
    host.SetSlot(HostSlot::GetAttribute, reinterpret_cast<void*>(&GetAttribute));
    host.SetSlot(HostSlot::GetAttributeDefs, reinterpret_cast<void*>(&GetAttributeDefs));
    host.SetSlot(HostSlot::GetBasicAttributeDefs, reinterpret_cast<void*>(&GetBasicAttributeDefs));
    host.SetSlot(HostSlot::DisposeAttributeDefs, reinterpret_cast<void*>(&DisposeAttributeDefs));
    host.SetSlot(HostSlot::DisposeBasicAttributeDefs, reinterpret_cast<void*>(&DisposeBasicAttributeDefs));
}

} // namespace sim
