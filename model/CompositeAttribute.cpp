/*
 * Copying carries only the index; destruction hands a loaded skin list back to the host.
 */
#include "CompositeAttribute.hpp"

#include "api/HostFunctions.hpp"

CompositeAttribute::CompositeAttribute() = default;

CompositeAttribute::CompositeAttribute(Int32 index) : compositeIndex(index) {}

CompositeAttribute::CompositeAttribute(const CompositeAttribute& other)
    : compositeIndex(other.compositeIndex) {}

CompositeAttribute& CompositeAttribute::operator=(const CompositeAttribute& other) {
    compositeIndex = other.compositeIndex;
    return *this;
}

CompositeAttribute::~CompositeAttribute() {
    // A copy-constructed object starts unloaded, so only the object that loaded a list releases
    // it.
    if (loaded)
        HostDisposeBasicAttributeDefs(&definitions);
}
