// The interactive calls: settings dialogs, point input with its feedback, rubber lines and zooming.
// Every call is answered from the answer queue and written to the journal.

#include "sim/host/SimHost.hpp"

#include "api/APIErrors.hpp"
#include "api/HostFunctions.hpp"

#include <cstring>

namespace sim {

namespace {

// Writes a "settings" entry with the tool's type ID (0 when no tool item is passed), then takes
// the "settings" answer. A missing or not-OK answer is journalled as cancelled and returns
// APIERR_CANCEL with the project untouched. On OK it changes the project's default object itself.
// An optional part swaps in that part's library index and parameter list, and the answer's
// parameter values are applied on top.
GSErrCode SettingsDialog(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* tool = static_cast<API_ToolBoxItem*>(p1);
    JournalEntry& e = host.GetJournal().Add("settings");
    e.fields["tool"] = JsonNumber(tool != nullptr ? tool->typeID : 0);
    auto answer = host.GetAnswers().Take("settings");
    if (!answer || !answer->ok) {
        e.fields["cancelled"] = picojson::value(true);
        return APIERR_CANCEL;
    }
    Project& project = host.GetProject();
    if (!answer->part.empty()) {
        const LibraryPart* part = project.FindPartByUniqueId(answer->part);
        if (part == nullptr) {
            // An unknown unique ID is only noted; the defaults keep their current library part and
            // parameters.
            e.fields["unknownPart"] = JsonText(answer->part);
        } else {
            project.defaultObject.object.libInd = part->index;
            // The part's parameter list must replace the defaults before ApplyAnswerParams runs,
            // so the answer's values override the part's own defaults rather than being
            // overwritten by them.
            project.defaultObjectParams = part->params;
            e.fields["part"] = JsonText(part->uniqueId);
        }
    }
    ApplyAnswerParams(project.defaultObjectParams, answer->params);
    e.fields["ok"] = picojson::value(true);
    return NoError;
}

// p2 carries the caller's rubber-line feedback callback, which may be null. The prompt and the
// outcome go to a "pointInput" entry. The "point" answer must have a click and no cancel flag;
// otherwise the result is APIERR_CANCEL and pos is left unwritten.
GSErrCode GetPoint(SimHost& host, void* p1, void* p2, void*, void*, void*) {
    auto* pointInfo = static_cast<API_GetPointType*>(p1);
    auto feedback = reinterpret_cast<APIRubberLineInfoProc>(p2);
    if (pointInfo == nullptr)
        return APIERR_BADPARS;
    JournalEntry& e = host.GetJournal().Add("pointInput");
    // strnlen is bounded by the array size, so a prompt that fills the buffer without a terminator
    // is still read only within it.
    e.fields["prompt"] =
        JsonText(std::string(pointInfo->prompt, strnlen(pointInfo->prompt, sizeof pointInfo->prompt)));
    auto answer = host.GetAnswers().Take("point");
    if (!answer || answer->cancel || !answer->click) {
        e.fields["cancelled"] = picojson::value(true);
        return APIERR_CANCEL;
    }
    // Each recorded cursor position is replayed in order, as a point with z = 0, before the click
    // is stored. With no callback the positions are skipped.
    for (const auto& c : answer->cursor) {
        if (feedback != nullptr) {
            API_Coord3D cursor{c.x, c.y, 0.0};
            feedback(&cursor);
        }
    }
    pointInfo->pos = API_Coord3D{answer->click->x, answer->click->y, 0.0};
    // The feedback calls may have journalled rubber lines since; find this input's entry again.
    if (JournalEntry* input = host.GetJournal().LastOfKind("pointInput"))
        input->fields["click"] = JsonPoint(answer->click->x, answer->click->y);
    return NoError;
}

// Nothing is drawn. Only the x and y of both ends (z is dropped) and the draw mode are journalled,
// and no answer is consulted.
GSErrCode DrawRubberLine(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* line = static_cast<API_RubberLineType*>(p1);
    if (line == nullptr)
        return APIERR_BADPARS;
    JournalEntry& e = host.GetJournal().Add("rubberLine");
    e.fields["from"] = JsonPoint(line->c1.x, line->c1.y);
    e.fields["to"] = JsonPoint(line->c2.x, line->c2.y);
    e.fields["mode"] = JsonNumber(line->drawMode);
    return NoError;
}

// Journals the box as the array [xMin, yMin, xMax, yMax]; the view itself is not changed.
GSErrCode Zoom(SimHost& host, void* p1, void*, void*, void*, void*) {
    auto* box = static_cast<API_Box*>(p1);
    if (box == nullptr)
        return APIERR_BADPARS;
    JournalEntry& e = host.GetJournal().Add("zoom");
    picojson::array b{picojson::value(box->xMin), picojson::value(box->yMin), picojson::value(box->xMax),
                      picojson::value(box->yMax)};
    e.fields["box"] = picojson::value(b);
    return NoError;
}

} // namespace

// Zoom is registered as an automate selector, unlike the three interface calls.
void InstallInterfaceOperations(SimHost& host) {
    host.SetInterfaceSelector(APIIo_SettingsDialog, SettingsDialog);
    host.SetInterfaceSelector(APIIo_GetPoint, GetPoint);
    host.SetInterfaceSelector(APIIo_DrawRubberLine, DrawRubberLine);
    host.SetAutomateSelector(APIDo_Zoom, Zoom);
}

} // namespace sim
