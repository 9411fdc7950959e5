#ifndef SIM_LIBRARYPART_HPP
#define SIM_LIBRARYPART_HPP

// Library parts as the simulated host reads them: small text files of this form
//
//   # comment
//   unique-id: {D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}
//   name: lumra_wall_tile
//   kind: object            (or libglobal)
//   size: 1.0 1.0           (a and b)
//   param: lt_wall_length Length 1.0
//   param: lt_angles RealNum[1x2] 1.5707963268 1.5707963268
//   param: lt_coords RealNum[0x3]
//
// Types: Integer, Length, Angle, RealNum, Boolean, String (a String's value is the rest of the line).
// The host does not interpret GDL: running a part's parameter script is only recorded.

#include "sim/project/Parameters.hpp"

#include <string>

namespace sim {

struct LibraryPart {
    Int32 index = 0;             // library index, from 1, given when the part is loaded
    std::string uniqueId;        // as written in the file; searches compare it exactly
    std::string name;
    std::string kind = "object"; // "object" or "libglobal"
    std::string file;            // where it was read from
    double a = 1.0;
    double b = 1.0;
    ParamList params;
};

// Parses a library-part file's text. On failure answers false with "line N: reason" in `error`.
bool ParseLibraryPart(const std::string& text, LibraryPart* part, std::string* error);
bool ReadLibraryPartFile(const std::string& path, LibraryPart* part, std::string* error);

} // namespace sim

#endif
