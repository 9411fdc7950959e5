#ifndef GS_ROOT_HPP
#define GS_ROOT_HPP

// The host's root class library in one include.
#include "Array.hpp"
#include "DBPrint.hpp"
#include "GSException.hpp"
#include "GSGuid.hpp"
#include "GSTypes.hpp"
#include "HashTable.hpp"
#include "MemoryHandles.hpp"
#include "MemoryManager.hpp"
#include "UniString.hpp"

#endif
