// Environment and utility calls: library folders, story settings, model view options, the main window,
// application info, element-type names and neig types.

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "api/HostFunctions.hpp"

#include <cstdint>

namespace sim {

namespace {

int gMainWindow = 0; // the simulated main window; only its address is handed out

// Journals an addLibrary entry first. A folder already in project.libraryFolders is answered
// NoError with already=true and is not loaded again; the match is exact string equality, so two
// spellings of one folder count as two. Otherwise the count from LoadLibraryFolder decides the
// answer: a negative count gives APIERR_BADPARS, zero gives APIERR_NOLIB, and a positive count
// such as 3 gives NoError.
GSErrCode AddLibrary(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* location = static_cast<IO::Location*>(p1);
    if (location == nullptr)
        return APIERR_BADPARS;
    std::string folder = location->ToUtf8Path();
    Project& project = host.GetProject();
    JournalEntry& e = host.GetJournal().Add("addLibrary");
    e.fields["folder"] = JsonText(folder);
    for (const auto& loaded : project.libraryFolders) {
        if (loaded == folder) {
            e.fields["already"] = picojson::value(true);
            return NoError;
        }
    }
    std::vector<std::string> problems;
    int parts = project.LoadLibraryFolder(folder, &problems);
    e.fields["parts"] = JsonNumber(parts);
    if (parts < 0)
        return APIERR_BADPARS; // no such folder
    if (parts == 0)
        return APIERR_NOLIB;
    return NoError;
}

// The range comes from the first and last entries of project.stories, taken in the order they are
// stored: stories indexed -1, 0 and 1 give firstStory -1 and lastStory 1. The per-story array is a
// zero-filled handle with one API_StoryType per story, and only index and level are set in each.
// An empty story list answers APIERR_GENERAL and leaves info untouched.
GSErrCode StorySettings(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* info = static_cast<API_StoryInfo*>(p1);
    if (info == nullptr)
        return APIERR_BADPARS;
    const auto& stories = host.GetProject().stories;
    if (stories.empty())
        return APIERR_GENERAL;
    info->firstStory = stories.front().index;
    info->lastStory = stories.back().index;
    info->skipNullFloor = 0;
    info->actStory = 0;
    auto** data = reinterpret_cast<API_StoryType**>(
        BMAllocateHandle(static_cast<Int32>(stories.size() * sizeof(API_StoryType)), ALLCLEAR, 0));
    for (std::size_t i = 0; i < stories.size(); ++i) {
        (*data)[i].index = stories[i].index;
        (*data)[i].level = stories[i].level;
    }
    info->data = data;
    return NoError;
}

GSErrCode MainWindow(SimHost&, void* p1, void*, void*, void*, void*) {
    if (p1 == nullptr)
        return APIERR_BADPARS;
    *static_cast<void**>(p1) = &gMainWindow;
    return NoError;
}

GSErrCode ApplicationInfo(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* info = static_cast<API_ServerApplicationInfo*>(p1);
    if (info == nullptr)
        return APIERR_BADPARS;
    // Integer division keeps only the thousands, so a hostVersion of 25000 or 25999 gives 25. The
    // release number is always 0.
    info->mainVersion = host.Info().hostVersion / 1000;
    info->releaseVersion = 0;
    info->language = GS::UniString(host.applicationLanguage.c_str());
    return NoError;
}

// The "On" variants of walls and slabs map to the same type as the plain ones. Any other neig
// gives API_ZombieElemID, which NeigToElemType turns into APIERR_BADPARS without writing *type.
API_ElemTypeID TypeOfNeig(API_NeigID neig) {
    switch (neig) {
    case APINeig_Wall:
    case APINeig_WallOn:
        return API_WallID;
    case APINeig_Colu:
        return API_ColumnID;
    case APINeig_Beam:
        return API_BeamID;
    case APINeig_Wind:
        return API_WindowID;
    case APINeig_Door:
        return API_DoorID;
    case APINeig_Symb:
        return API_ObjectID;
    case APINeig_Light:
        return API_LampID;
    case APINeig_Slab:
    case APINeig_SlabOn:
        return API_SlabID;
    case APINeig_Roof:
        return API_RoofID;
    case APINeig_Mesh:
        return API_MeshID;
    case APINeig_Morph:
        return API_MorphID;
    default:
        return API_ZombieElemID;
    }
}

GSErrCode NeigToElemType(SimHost&, void* p1, void* p2, void*, void*, void*) {
    auto* neig = static_cast<API_NeigID*>(p1);
    auto* type = static_cast<API_ElemTypeID*>(p2);
    if (neig == nullptr || type == nullptr)
        return APIERR_BADPARS;
    API_ElemTypeID t = TypeOfNeig(*neig);
    if (t == API_ZombieElemID)
        return APIERR_BADPARS;
    *type = t;
    return NoError;
}

// Names the same eleven types that TypeOfNeig can produce. Any other type gives nullptr, which
// ElemTypeName answers with APIERR_BADELEMENTTYPE, leaving *name unchanged.
const char* TypeName(API_ElemTypeID type) {
    switch (type) {
    case API_WallID:
        return "Wall";
    case API_ColumnID:
        return "Column";
    case API_BeamID:
        return "Beam";
    case API_WindowID:
        return "Window";
    case API_DoorID:
        return "Door";
    case API_ObjectID:
        return "Object";
    case API_LampID:
        return "Lamp";
    case API_SlabID:
        return "Slab";
    case API_RoofID:
        return "Roof";
    case API_MeshID:
        return "Mesh";
    case API_MorphID:
        return "Morph";
    default:
        return nullptr;
    }
}

GSErrCode ElemTypeName(SimHost&, void* p1, void* p2, void*, void*, void*) {
    // The type arrives by value, packed into the first pointer argument rather than pointed to, so
    // it is cast back through intptr_t.
    auto type = static_cast<API_ElemTypeID>(reinterpret_cast<std::intptr_t>(p1));
    auto* name = static_cast<GS::UniString*>(p2);
    if (name == nullptr)
        return APIERR_BADPARS;
    const char* text = TypeName(type);
    if (text == nullptr)
        return APIERR_BADELEMENTTYPE;
    *name = GS::UniString(text);
    return NoError;
}

} // namespace

// Dispatch finds these handlers by selector later. A selector that no installer registered answers
// APIERR_NOTSUPPORTED.
void InstallEnvironmentOperations(SimHost& host) {
    host.SetEnvironmentSelector(APIEnv_AddLibrary, AddLibrary);
    host.SetEnvironmentSelector(APIEnv_GetStorySettings, StorySettings);
    host.SetEnvironmentSelector(APIEnv_MainWindow, MainWindow);
    host.SetEnvironmentSelector(APIEnv_Application, ApplicationInfo);
    host.SetUtilitySelector(APIUtil_NeigToElemType, NeigToElemType);
    host.SetUtilitySelector(APIUtil_ElemTypeName, ElemTypeName);
}

} // namespace sim
