#ifndef LUMRA_OBJECTDATA_HPP
#define LUMRA_OBJECTDATA_HPP

// An ArchiCAD object as the user set it up in the host's object settings dialog: its element record and
// its parameter list.

#include "api/HostFunctions.hpp"

#include <memory>

// Owns an object's parameter handle and disposes it when the last shared owner goes. Made only through
// Create, so that it is always shared and the handle is disposed exactly once.
class LU_AddParT {
public:
    static std::shared_ptr<LU_AddParT> Create(API_AddParType** handle);
    ~LU_AddParT();
    LU_AddParT(const LU_AddParT&) = delete;
    LU_AddParT& operator=(const LU_AddParT&) = delete;

    API_AddParType** GetHandle() const { return handle; }

private:
    explicit LU_AddParT(API_AddParType** handle);
    API_AddParType** handle;
};

class ObjectData {
public:
    // Copies the dialog's element record and takes over its parameter handle (the record's handle field is
    // cleared, so that nobody else disposes it).
    explicit ObjectData(API_ObjectSettingsPars& settings);
    // Copies the element record and shares the parameter list.
    ObjectData(const API_Element& element, std::shared_ptr<LU_AddParT> parameters);

    const API_Element& GetElement() const { return element; }
    const std::shared_ptr<LU_AddParT>& GetParameters() const { return parameters; }

private:
    API_Element element;
    std::shared_ptr<LU_AddParT> parameters;
};

// Makes the library part with that index the host's default object, with the part's own size values and
// default parameters. Answers false, changing nothing, when the object defaults cannot be read.
bool MakeLibPartDefault(Int32 libInd);

// Makes the library part with the unique-ID text the host's default object (with its own size values and
// parameters), opens the object settings dialog on it and answers what the user set up. Throws a
// std::exception without a message when the object defaults cannot be read, std::logic_error "A folyamat
// megszakadt!" when the dialog does not answer 0, and, with `checkPart`, std::logic_error "Kérem használja a
// komplex elemet!" when the user chose another library part.
std::shared_ptr<ObjectData> CreateObjectDataFromPart(const char* uniqueId, bool checkPart);

#endif
