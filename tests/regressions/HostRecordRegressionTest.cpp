// Host records are zeroed whole before use: the host reads every field of a record it is given, and a
// change mask marks a field by the first byte of that field. A union zeroes only its first member when it
// is value-initialized, so a record member initialized with `{}` kept garbage past the element header when
// built with clang (the scene fuzzer found a wall whose `flipped` flag read 216).

#include "api/APITypes.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

template <typename Record> struct Holder {
    int before = 1;
    Record record{};
};

// Builds a holder over memory full of garbage and counts the record's bytes that are not zero.
template <typename Record> int NonZeroBytesAfterValueInit() {
    alignas(Holder<Record>) static unsigned char storage[sizeof(Holder<Record>)];
    std::memset(storage, 0xA5, sizeof storage);
    const Holder<Record>* holder = new (storage) Holder<Record>;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&holder->record);
    int nonZero = 0;
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        nonZero += bytes[i] != 0 ? 1 : 0;
    return nonZero;
}

TEST(HostRecordRegression, ValueInitializedElementRecordIsZeroEverywhere) {
    EXPECT_EQ(NonZeroBytesAfterValueInit<API_Element>(), 0);
}

TEST(HostRecordRegression, ValueInitializedComponentRecordIsZeroEverywhere) {
    EXPECT_EQ(NonZeroBytesAfterValueInit<API_Component3D>(), 0);
}

TEST(HostRecordRegression, ValueInitializedAttributeRecordIsZeroEverywhere) {
    EXPECT_EQ(NonZeroBytesAfterValueInit<API_Attribute>(), 0);
}

} // namespace
