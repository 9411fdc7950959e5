// The model view options ('GDOP', 'CDOP'): one entry per library global object, each with the object's GUID
// and a parameter list.
//
// Who releases what. 'GDOP' hands out an entry block and one parameter list per entry; all of them stay
// the host's. A caller may release the list of an entry it worked on with HostDisposeAddParHandle (the
// entry then holds null) and releases nothing else. The block and the lists stay valid after 'CDOP', so
// that the caller can still reach the entry it changed; the host releases the block, and every list it
// handed out that is still in it, at the next 'GDOP' and when it closes. A caller that replaced a list
// keeps the one it put in; a caller that released the block itself broke the rule, and then the host
// releases nothing more of that record.

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "api/HostFunctions.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace sim {

namespace {

Int32 EntryCount(API_LibraryGlobalEntry** block) {
    return BMGetHandleSize(block) / static_cast<Int32>(sizeof(API_LibraryGlobalEntry));
}

// What the last 'GDOP' handed out.
class HandedOutOptions {
public:
    HandedOutOptions() = default;
    HandedOutOptions(const HandedOutOptions&) = delete;
    HandedOutOptions& operator=(const HandedOutOptions&) = delete;
    ~HandedOutOptions() { Release(); }

    API_LibraryGlobalEntry** Make(const std::vector<LibraryGlobal>& globals) {
        Release();
        if (globals.empty())
            return nullptr;
        Int32 bytes = static_cast<Int32>(globals.size() * sizeof(API_LibraryGlobalEntry));
        block = reinterpret_cast<API_LibraryGlobalEntry**>(BMAllocateHandle(bytes, ALLCLEAR, 0));
        if (block == nullptr)
            return nullptr;
        for (std::size_t i = 0; i < globals.size(); ++i) {
            lists.push_back(MakeParamHandle(globals[i].params));
            new (&(*block)[i]) API_LibraryGlobalEntry{globals[i].guid, lists.back()};
        }
        return block;
    }

    void Release() {
        if (block != nullptr && BMIsLiveHandle(reinterpret_cast<GSConstHandle>(block))) {
            Int32 count = std::min<Int32>(EntryCount(block), static_cast<Int32>(lists.size()));
            for (Int32 i = 0; i < count; ++i) {
                API_LibraryGlobalEntry& entry = (*block)[i];
                if (entry.params != nullptr && entry.params == lists[static_cast<std::size_t>(i)])
                    DisposeParamHandle(&entry.params);
            }
            BMKillHandle(&block);
        }
        block = nullptr;
        lists.clear();
    }

private:
    API_LibraryGlobalEntry** block = nullptr;
    std::vector<API_AddParType**> lists;
};

// Takes over the written value of a parameter that keeps its kind; the host decides the kinds.
void TakeValue(Param& kept, const Param& written) {
    const bool keptText = kept.type == APIParT_CString;
    const bool writtenText = written.type == APIParT_CString;
    if (kept.isArray != written.isArray || keptText != writtenText)
        return;
    if (kept.isArray) {
        if (written.dim1 == kept.dim1 && written.dim2 == kept.dim2 &&
            written.values.size() == kept.values.size())
            kept.values = written.values;
    } else if (kept.type == APIParT_CString) {
        kept.text = written.text;
    } else {
        kept.real = written.real;
    }
}

void TakeParams(LibraryGlobal& global, API_AddParType** list) {
    if (list == nullptr || !BMIsLiveHandle(reinterpret_cast<GSConstHandle>(list)))
        return;
    for (const Param& written : ReadParamHandle(list))
        if (Param* kept = FindParam(global.params, written.name))
            TakeValue(*kept, written);
}

LibraryGlobal* FindGlobal(Project& project, const GS::Guid& guid) {
    for (auto& global : project.libraryGlobals)
        if (global.guid == guid)
            return &global;
    return nullptr;
}

GSErrCode GetViewOptions(SimHost& host, HandedOutOptions& handedOut, void* p1) {
    auto* options = static_cast<API_ModelViewOptions*>(p1);
    if (options == nullptr)
        return APIERR_BADPARS;
    *options = API_ModelViewOptions{};
    options->libraryGlobals = handedOut.Make(host.GetProject().libraryGlobals);
    JournalEntry& e = host.GetJournal().Add("getViewOptions");
    e.fields["entries"] = JsonNumber(EntryCount(options->libraryGlobals));
    return NoError;
}

GSErrCode ChangeViewOptions(SimHost& host, void* p1) {
    auto* options = static_cast<API_ModelViewOptions*>(p1);
    if (options == nullptr || options->libraryGlobals == nullptr ||
        !BMIsLiveHandle(reinterpret_cast<GSConstHandle>(options->libraryGlobals)))
        return APIERR_BADPARS;
    API_LibraryGlobalEntry** block = options->libraryGlobals;
    Int32 count = EntryCount(block);
    for (Int32 i = 0; i < count; ++i)
        if (LibraryGlobal* global = FindGlobal(host.GetProject(), (*block)[i].guid))
            TakeParams(*global, (*block)[i].params);
    JournalEntry& e = host.GetJournal().Add("changeViewOptions");
    e.fields["entries"] = JsonNumber(count);
    return NoError;
}

} // namespace

void InstallViewOptionsOperations(SimHost& host) {
    // The handlers share what was handed out; it is released with them when the host closes.
    auto handedOut = std::make_shared<HandedOutOptions>();
    host.SetEnvironmentSelector(APIEnv_GetViewOptions,
                                [handedOut](SimHost& h, void* p1, void*, void*, void*, void*) {
                                    return GetViewOptions(h, *handedOut, p1);
                                });
    host.SetEnvironmentSelector(APIEnv_ChangeViewOptions, [](SimHost& h, void* p1, void*, void*, void*,
                                                             void*) { return ChangeViewOptions(h, p1); });
}

} // namespace sim
