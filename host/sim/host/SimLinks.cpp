// Directed element links with 32-bit flags, listed in creation order and found through the project's link
// index.

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"

namespace sim {

namespace {

// The checks run in order: arguments, undo scope, that both elements exist, and then that no
// from-to link exists yet. A repeat link returns APIERR_LINKEXIST and leaves the existing flags as
// they are. New links go to the end of the list, which keeps creation order.
GSErrCode LinkElements(API_Token token, const API_Guid* from, const API_Guid* to, UInt32 flags) {
    SIM_TOKEN_OR_FAIL(LinkElements, token);
    if (from == nullptr || to == nullptr)
        return APIERR_BADPARS;
    if (!host->InChangeScope())
        return APIERR_NEEDSUNDOSCOPE;
    Project& project = host->GetProject();
    if (project.Find(*from) == nullptr || project.Find(*to) == nullptr)
        return APIERR_BADID;
    if (project.FindLink(*from, *to) != nullptr)
        return APIERR_LINKEXIST;
    project.links.push_back(Link{*from, *to, flags});
    return NoError;
}

// Only the link's presence is checked, not that the elements still exist. A missing link returns
// APIERR_LINKNOTEXIST.
GSErrCode UnlinkElements(API_Token token, const API_Guid* from, const API_Guid* to) {
    SIM_TOKEN_OR_FAIL(UnlinkElements, token);
    if (from == nullptr || to == nullptr)
        return APIERR_BADPARS;
    if (!host->InChangeScope())
        return APIERR_NEEDSUNDOSCOPE;
    return host->GetProject().links.Erase(*from, *to) ? NoError : APIERR_LINKNOTEXIST;
}

// Reads only, so no undo scope is needed. Targets are appended to the caller's array without
// clearing it first.
GSErrCode GetLinks(API_Token token, const API_Guid* guid, GS::Array<API_Guid>* links) {
    SIM_TOKEN_OR_FAIL(GetLinks, token);
    if (guid == nullptr || links == nullptr)
        return APIERR_BADPARS;
    Project& project = host->GetProject();
    if (project.Find(*guid) == nullptr)
        return APIERR_BADID;
    for (const auto& link : project.LinksFrom(*guid))
        links->Push(link.to);
    return NoError;
}

// No element check is made. A missing link leaves *flags untouched.
GSErrCode GetLinkFlags(API_Token token, const API_Guid* from, const API_Guid* to, UInt32* flags) {
    SIM_TOKEN_OR_FAIL(GetLinkFlags, token);
    if (from == nullptr || to == nullptr || flags == nullptr)
        return APIERR_BADPARS;
    const Link* link = host->GetProject().FindLink(*from, *to);
    if (link == nullptr)
        return APIERR_LINKNOTEXIST;
    *flags = link->flags;
    return NoError;
}

} // namespace

void InstallLinkOperations(SimHost& host) {
    host.SetSlot(HostSlot::LinkElements, reinterpret_cast<void*>(&LinkElements));
    host.SetSlot(HostSlot::UnlinkElements, reinterpret_cast<void*>(&UnlinkElements));
    host.SetSlot(HostSlot::GetLinks, reinterpret_cast<void*>(&GetLinks));
    host.SetSlot(HostSlot::GetLinkFlags, reinterpret_cast<void*>(&GetLinkFlags));
}

} // namespace sim
