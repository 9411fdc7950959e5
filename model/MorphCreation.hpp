#ifndef LUMRA_MORPHCREATION_HPP
#define LUMRA_MORPHCREATION_HPP

// Turning the 3D body model back into host elements: one morph per body of a model, or a box morph. Each
// morph is made in an undo step of its own, or directly when an element-creating command body is already
// running (the host runs one undo step at a time).

#include "LU_Element3D.hpp"

#include "api/HostFunctions.hpp"

#include <functional>
#include <vector>

// The work of an undo step: answers a host error code.
using CommandBody = std::function<GSErrCode()>;

// 1 while an element-creating command body runs, from just before its creation call until it has taken
// the new GUID; 0 otherwise. One flag for the whole process.
Int32& InsideUndoableCommand();

// Runs the body as the undo step `name`, or calls it directly when InsideUndoableCommand is 1. Answers
// the body's answer, or the host's answer for the undo step.
GSErrCode RunUndoableCommand(GS::UniString name, const CommandBody& body);

// The command body that makes one morph of a body: creates the element from the caller's record and memo,
// reports a failure with the dialog, and appends the GUID the record holds afterwards, whatever the
// creation answered. Answers 0.
struct CreateBodyMorphCommand {
    API_Element& element;
    API_ElementMemo& memo;
    std::vector<API_Guid>& guids;
    GSErrCode& code;
    GSErrCode operator()() const;
};

// The same for the box morph: it stores the GUID in the caller's GUID.
struct CreateBoxMorphCommand {
    API_Element& element;
    API_ElementMemo& memo;
    API_Guid& guid;
    GSErrCode& code;
    GSErrCode operator()() const;
};

// One morph per body of the model, in body order, each in an undo step "cmd". A body's vertices go to
// the host as they now stand in the model; its stored matrix places the morph. Throws std::logic_error
// when the morph defaults cannot be read or the host gives no body data; morphs already made stay.
std::vector<API_Guid> CreateMorphs(const LU_Element3D& model);

// A morph shaped as an axis-parallel box of the size (sx, sy, sz) centred on `centre`, in the undo step
// "morph operator". Answers the new morph's GUID; the null GUID when the host did not run the command
// body. Throws std::logic_error as CreateMorphs does.
API_Guid CreateBoxMorph(const API_Coord3D& size, const API_Coord3D& centre);

#endif
