/*
 * Finds a library part by its unique-ID text, makes it the host's default object, switches the
 * toolbox to the object tool and opens the object settings dialog, then wraps what the user set up
 * in an ObjectData. The dialog's parameter handle moves into an LU_AddParT, which is reachable
 * only through shared pointers and disposes the handle when its last owner goes. The defaults are
 * changed before the dialog opens.
 */
#include "ObjectData.hpp"

#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

// The library index of the part, 0 when the search fills in nothing. The search hands back the part's file
// location, which is ours to release.
Int32 SearchPart(const char* uniqueId, API_LibPart* libPart) {
    *libPart = API_LibPart{};
    // Copying at most one byte less than the field leaves its last byte zero from the cleared
    // record, so the text stays terminated even when uniqueId fills the field.
    std::strncpy(libPart->ownUnID, uniqueId, sizeof libPart->ownUnID - 1);
    HostSearchLibPart(libPart, false, false);
    // The location is released right after the search and nulled; callers read only the index and
    // ownUnID afterwards.
    delete libPart->location;
    libPart->location = nullptr;
    return libPart->index;
}

void SelectObjectTool() {
    API_ToolBoxItem tbi{};
    tbi.typeID = API_ObjectID;
    HostEnvironmentCall(APIEnv_Toolbox, &tbi, nullptr, nullptr);
}

} // namespace

std::shared_ptr<LU_AddParT> LU_AddParT::Create(API_AddParType** handle) {
    // The constructor is private, so std::make_shared cannot reach it and the object is built with
    // new here.
    return std::shared_ptr<LU_AddParT>(new LU_AddParT(handle));
}

bool MakeLibPartDefault(Int32 libInd) {
    API_Element element{};
    element.header.typeID = API_ObjectID;
    // On failure nothing has been changed yet in the host's defaults.
    if (ACAPI_Element_GetDefaults(&element, nullptr) != NoError)
        return false;
    double a = 0.0, b = 0.0;
    Int32 parCount = 0;
    API_AddParType** params = nullptr;
    // Gives the part's own size values and a newly allocated default parameter handle, which this
    // function disposes below.
    HostGetLibPartParams(libInd, &a, &b, &parCount, &params);
    element.object.libInd = libInd;
    element.object.a = a;
    element.object.b = b;
    // Only libInd, a and b are marked, so the defaults change just these fields of the record; the
    // parameters go through the memo.
    API_Element mask{};
    ACAPI_ELEMENT_MASK_SET(mask, object, libInd);
    ACAPI_ELEMENT_MASK_SET(mask, object, a);
    ACAPI_ELEMENT_MASK_SET(mask, object, b);
    API_ElementMemo memo{};
    memo.params = params;
    HostChangeDefaults(&element, &memo, &mask);
    HostDisposeAddParHandle(&params);
    return true;
}

LU_AddParT::LU_AddParT(API_AddParType** parHandle) : handle(parHandle) {}

LU_AddParT::~LU_AddParT() {
    HostDisposeAddParHandle(&handle);
}

ObjectData::ObjectData(API_ObjectSettingsPars& settings)
    : element(settings.elemDef), parameters(LU_AddParT::Create(settings.addPars)) {
    settings.addPars = nullptr;
}

ObjectData::ObjectData(const API_Element& elementRecord, std::shared_ptr<LU_AddParT> parameterList)
    : element(elementRecord), parameters(std::move(parameterList)) {}

std::shared_ptr<ObjectData> CreateObjectDataFromPart(const char* uniqueId, bool checkPart) {
    API_LibPart libPart{};
    const Int32 libInd = SearchPart(uniqueId, &libPart);
    if (!MakeLibPartDefault(libInd))
        throw std::exception();
    SelectObjectTool();

    API_ObjectSettingsPars settings{};
    settings.elemDef.header.typeID = API_ObjectID;
    static_assert(sizeof settings.partUnID == sizeof libPart.ownUnID, "both hold one unique-ID text");
    // The whole field is copied, terminator included: the searched text as SearchPart stored it.
    std::memcpy(settings.partUnID, libPart.ownUnID, sizeof settings.partUnID);
    if (HostInterfaceCall(APIIo_ObjectSettings, &settings, nullptr, nullptr, nullptr, nullptr) != NoError)
        throw std::logic_error("A folyamat megszakadt!");
    // The user may switch parts in the dialog: searched index 12 but dialog answers index 15, so
    // with checkPart the result is refused.
    if (checkPart && settings.elemDef.object.libInd != libInd) {
        // Nobody will own the object the user set up: its parameter list goes with it.
        HostDisposeAddParHandle(&settings.addPars);
        throw std::logic_error("Kérem használja a komplex elemet!");
    }
    return std::make_shared<ObjectData>(settings);
}
